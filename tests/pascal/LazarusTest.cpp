// The code written for Lazarus compiled against the LCL itself, as Debian installs it: what the
// target table says of the LCL is what its units declare.

#include "DescribeDialog.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The lines must need no declarations of their own, as nothing stands between the uses clause and
// begin.
std::string lclProgram(const Lines& code)
{
    // Interfaces links in the LCL's widget set. The language mode is not written here but goes to
    // the compiler check, so one text serves every mode.
    std::string text =
        "program Checked;\n{$H+}\nuses Interfaces, Forms, Controls, Dialogs;\nbegin\n";
    for (const std::string& line : code)
        text += line + "\n";
    return text + "end.\n";
}

class LclCompiles : public testing::TestWithParam<
                        std::tuple<std::pair<const char*, DialogDescription>, PascalMode>>
{
protected:
    // Looks the folders up once for all cases. If none are found, the assertion in the test body
    // reports it and says what to install.
    static void SetUpTestSuite() { units_ = LclUnitFolders("gtk2"); }

    Compilation check(const std::string& program) const
    {
        // Each check has a folder of its own, since every program here bears the same name,
        // Checked.
        TTemporaryFolder folder;
        return compiler_.checkProgram(program, folder.path(), std::get<1>(GetParam()), units_);
    }

    static std::vector<fs::path> units_;
    TFreePascal compiler_;
};

std::vector<fs::path> LclCompiles::units_;

TEST_P(LclCompiles, TheCodeWrittenForLazarus)
{
    ASSERT_FALSE(units_.empty()) << "no LCL units under /usr/lib/lazarus; scripts/install-deps "
                                    "installs lcl-units-2.2 and lcl-gtk2-2.2";
    const Compilation compiled = check(lclProgram(generate(std::get<0>(GetParam()).second)));
    EXPECT_TRUE(compiled.succeeded) << compiled.messages;
}

// The test above proves something only if the LCL refuses what Lazarus lacks.
TEST(LclRefuses, AHelpBranch)
{
    const std::vector<fs::path> units = LclUnitFolders("gtk2");
    ASSERT_FALSE(units.empty());
    TFreePascal compiler;
    TTemporaryFolder folder;
    const Compilation compiled =
        compiler.checkProgram(lclProgram({"case MessageDlg ('x', mtWarning, [mbHelp], 0) of",
                                          "  mrHelp:", "    begin", "    end;", "end;"}),
                              folder.path(), PascalMode::ObjFpc, units);
    // A failure alone could also come from a missing unit or a slip in the wrapping, so the
    // messages must name mrHelp too. The button mbHelp is not what is refused: rows below expect
    // it to compile.
    EXPECT_FALSE(compiled.succeeded);
    EXPECT_NE(compiled.messages.find("mrHelp"), std::string::npos) << compiled.messages;
}

// Each row runs once for each mode in PascalModes. A button given after the target is the default
// asked for. The last caption is 300 characters of three UTF-8 bytes each and a three-byte
// direction mark, 903 bytes in all, far past the 255 that a short Pascal string holds.
const std::pair<const char*, DialogDescription> lazarusCode[] = {
    {"WithoutDefault",
     forTarget(describe({"Save?"}, Confirmation, {Yes, No, Cancel}, true), Lazarus)},
    {"WithDefault",
     forTarget(describe({"Delete the file?", "Sure?"}, Warning, {Yes, No}, true), Lazarus, No)},
    {"HelpAmongTheButtons", forTarget(describe({}, Information, {OK, Help}, true), Lazarus, Help)},
    {"HelpAlone", forTarget(describe({"x"}, Custom, {Help}, true), Lazarus)},
    {"AllEleven",
     forTarget(describe({"x"}, Error,
                        {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help},
                        true),
               Lazarus, YesToAll)},
    {"Captions",
     withCaptions(
         forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true), Lazarus, No),
         {{Yes, "&Save"}, {No, "Don't Save"}})},
    {"CaptionsBeyondAscii",
     withCaptions(forTarget(describe({"x"}, Warning, {OK, Cancel}, false), Lazarus),
                  {{OK, "Grüße 😀"}, {Cancel, repeated(300, "日") + "\u202E"}})},
};

INSTANTIATE_TEST_SUITE_P(Cases, LclCompiles,
                         testing::Combine(testing::ValuesIn(lazarusCode),
                                          testing::ValuesIn(PascalModes)),
                         [](const testing::TestParamInfo<LclCompiles::ParamType>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so a new row needs a plain name that no other
                             // row has.
                             return std::string(std::get<0>(info.param).first) +
                                    InModeName(std::get<1>(info.param));
                         });

} // namespace
