// Generated calls compiled by Free Pascal against a recording Dialogs unit and run: the message,
// type, buttons and help context that arrive, and the branch a result leads to, are checked
// against what the description itself says.

#include "DescribeDialog.h"
#include "DialogCodeGenerator.h"
#include "DialogTargets.h"
#include "NamedCase.h"
#include "ReadBack.h"
#include "RecordedCalls.h"
#include "RoundTripCases.h"
#include "RunProgram.h"
#include "StringConstants.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

// The VCL's side of the call, written down from its declarations.
constexpr int vclTypeOrdinal[] = {3, 4, 1, 2, 0}; // mtWarning is the first TMsgDlgType
constexpr int vclButtonOrdinal[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int vclResult[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 9};
constexpr int mrNone = 0;
constexpr int mrClose = 8;

// What a line's characters become once compiled: in each run of apostrophes, two make one, and
// the odd one the escaping completed is one as well.
std::string arrivingText(const std::string& line)
{
    std::string text;
    std::size_t run = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '\'') {
            ++run;
            continue;
        }
        text.append((run + 1) / 2, '\'');
        run = 0;
        if (i < line.size())
            text += line[i];
    }
    return text;
}

std::string expectedMessage(const Lines& lines)
{
    std::string message;
    for (std::size_t i = 0; i < lines.size(); ++i)
        message += (i ? "\r\n" : "") + arrivingText(lines[i]);
    return message;
}

std::vector<int> expectedButtons(const DialogDescription& description)
{
    std::vector<int> ordinals;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (description.ButtonSelected[i])
            ordinals.push_back(vclButtonOrdinal[i]);
    }
    return ordinals;
}

struct DialogRun
{
    int result; // what the dialog returns
    Lines branches;
};

const DialogTarget& targetOf(const DialogDescription& description)
{
    return DialogTargets[description.TargetIndex];
}

// The results that have a branch: each chosen button's, but Help's where the target does not
// declare mrHelp.
std::vector<bool> branchesFor(const DialogDescription& description)
{
    std::vector<bool> branched(DialogButtonCount);
    if (!description.IncludeResultTest)
        return branched;
    for (std::size_t i = 0; i < DialogButtonCount; ++i)
        branched[i] =
            description.ButtonSelected[i] && (i != Help || targetOf(description).hasHelpResult);
    return branched;
}

// Every branched result leads to its own branch; any other result to none.
std::vector<DialogRun> runsFor(const DialogDescription& description)
{
    const std::vector<bool> branched = branchesFor(description);
    std::vector<DialogRun> runs{{mrNone, {}}, {mrClose, {}}};
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        runs.push_back(
            {vclResult[i],
             branched[i] ? Lines{"branch " + std::string(DialogButtons[i].resultName)} : Lines{}});
    }
    return runs;
}

// The call carries captions of the program's own: its library takes them and a chosen button has
// one. The LCL's through QuestionDlg, the VCL's as MessageDlg's sixth argument.
bool questionDlg(const DialogDescription& description)
{
    return FamilyOfTarget[description.TargetIndex] == CodeFamily::Lcl &&
           captionOnChosenButton(description);
}
bool sixArguments(const DialogDescription& description)
{
    return FamilyOfTarget[description.TargetIndex] == CodeFamily::VclCaptions &&
           captionOnChosenButton(description);
}

// The six-argument MessageDlg always names its default: the one chosen, or the case's.
int expectedDefaultButton(const RoundTripCase& row)
{
    const DialogDescription& description = row.description;
    if (sixArguments(description)) {
        const std::optional<Button> named =
            description.DefaultButton ? Button(*description.DefaultButton) : row.namedDefault;
        return named ? vclButtonOrdinal[*named] : -1;
    }
    if (!description.DefaultButton || !targetOf(description).takesDefaultButton)
        return -1;
    return vclButtonOrdinal[*description.DefaultButton];
}

// The caption each button gets: MessageDlg gives every button one, the VCL's own where the user
// gave none; QuestionDlg only those the user gave.
std::map<int, std::string> expectedCaptions(const DialogDescription& description)
{
    std::map<int, std::string> captions;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        if (sixArguments(description))
            captions[vclButtonOrdinal[i]] =
                description.Captions[i].empty() ? VclCaption[i] : description.Captions[i];
        else if (questionDlg(description) && !description.Captions[i].empty())
            captions[vclButtonOrdinal[i]] = description.Captions[i];
    }
    return captions;
}

// Wraps the generated lines in a program, with a line naming the branch inside each empty
// branch, so that the run shows which one the result chose. The call itself is left as it is.
std::string programText(const Lines& code, int& markers)
{
    std::string text = "program RoundTrip;\r\n{$codepage utf8}\r\n{$H+}\r\nuses Dialogs;\r\n"
                       "begin\r\n";
    markers = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        text += code[i] + "\r\n";
        if (i > 0 && code[i] == "    begin" && i + 1 < code.size() && code[i + 1] == "    end;") {
            std::string label = code[i - 1];
            label.erase(0, label.find_first_not_of(' '));
            label.erase(label.find_last_not_of(':') + 1);
            text += "      WriteLn('branch " + label + "');\r\n";
            ++markers;
        }
    }
    return text + "end.\r\n";
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What the stand-in MessageDlg printed, and what the program printed after it.
struct RecordedCall
{
    int calls = 0;
    std::string message;
    int type = -1;
    std::vector<int> buttons;
    int helpContext = -1;
    int defaultButton = -2;
    std::map<int, std::string> captions;
    int captionCount = -1; // as MessageDlg received them
    std::optional<std::string> title;
    Lines branches;
    Lines unexpected;
};

RecordedCall parse(const std::string& output)
{
    RecordedCall call;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "message") {
            ++call.calls;
            std::string hex;
            words >> hex;
            call.message = fromHex(hex);
        } else if (key == "type") {
            words >> call.type;
        } else if (key == "buttons") {
            for (int ordinal; words >> ordinal;)
                call.buttons.push_back(ordinal);
        } else if (key == "help") {
            words >> call.helpContext;
        } else if (key == "default") {
            words >> call.defaultButton;
        } else if (key == "caption") {
            int button = -1;
            std::string hex;
            words >> button >> hex;
            call.captions[button] = fromHex(hex);
        } else if (key == "captions") {
            words >> call.captionCount;
        } else if (key == "title") {
            std::string hex;
            words >> hex;
            call.title = fromHex(hex);
        } else if (key == "branch") {
            call.branches.push_back(line);
        } else {
            call.unexpected.push_back(line);
        }
    }
    return call;
}

// Each case is compiled in Delphi's mode and in Lazarus's own, against a Dialogs unit that
// declares just what its target's library declares.
class RoundTrip : public testing::TestWithParam<std::tuple<RoundTripCase, PascalMode>>
{
protected:
    const DialogDescription& description() const { return std::get<0>(GetParam()).description; }
    PascalMode mode() const { return std::get<1>(GetParam()); }

    // A compiler whose Dialogs unit declares what the target does; one per kind of library.
    static const TFreePascal& compilerFor(const DialogTarget& target, Compilation& dialogs)
    {
        std::vector<std::string> defines;
        if (!target.hasHelpResult)
            defines.push_back("NO_MRHELP");
        if (!target.takesDefaultButton)
            defines.push_back("NO_DEFAULT_BUTTON");
        if (target.takesCaptions)
            defines.push_back(IsLazarusCode(target) ? "QUESTION_DLG" : "CUSTOM_CAPTIONS");
        auto compiler = compilers_.find(defines);
        if (compiler == compilers_.end()) {
            auto made = std::make_unique<TFreePascal>(defines);
            const Compilation unit = made->compileUnit(BREVANE_DIALOGS_UNIT);
            compiler = compilers_.emplace(defines, std::make_pair(std::move(made), unit)).first;
        }
        dialogs = compiler->second.second;
        return *compiler->second.first;
    }
    static void TearDownTestSuite() { compilers_.clear(); }

    static std::map<std::vector<std::string>, std::pair<std::unique_ptr<TFreePascal>, Compilation>>
        compilers_;
};

std::map<std::vector<std::string>, std::pair<std::unique_ptr<TFreePascal>, Compilation>>
    RoundTrip::compilers_;

TEST_P(RoundTrip, CallArrivesAsDescribedAndResultPicksItsBranch)
{
    const DialogDescription& described = description();
    Compilation dialogs;
    const TFreePascal& compiler = compilerFor(targetOf(described), dialogs);
    ASSERT_TRUE(dialogs.succeeded) << "The Dialogs unit did not compile:\n" << dialogs.messages;

    const Lines code = generate(described);
    int markers = 0;
    const std::string program = programText(code, markers);
    const std::vector<bool> branched = branchesFor(described);
    ASSERT_EQ(markers, std::count(branched.begin(), branched.end(), true));

    TTemporaryFolder folder;
    const Compilation compiled =
        compiler.compileProgram("RoundTrip", program, folder.path(), mode());
    ASSERT_TRUE(compiled.succeeded) << "The generated code did not compile:\n" << compiled.messages;

    for (const DialogRun& run : runsFor(described)) {
        SCOPED_TRACE("dialog result " + std::to_string(run.result));
        const RunResult ran = RunProgram(QString::fromStdString(compiled.executable.string()),
                                         {QString::number(run.result)});
        ASSERT_EQ(ran.exitCode, 0) << ran.output.toStdString();

        const RecordedCall call = parse(ran.output.toStdString());
        EXPECT_EQ(call.calls, 1);
        EXPECT_EQ(call.message, expectedMessage(described.MessageLines));
        EXPECT_EQ(call.message, DisplayedMessage(described.MessageLines)); // what a preview shows
        EXPECT_EQ(call.type, vclTypeOrdinal[described.DialogTypeIndex]);
        EXPECT_EQ(call.buttons, expectedButtons(described));
        EXPECT_EQ(call.helpContext, 0);
        EXPECT_EQ(call.defaultButton, expectedDefaultButton(std::get<0>(GetParam())));
        EXPECT_EQ(call.captions, expectedCaptions(described));
        EXPECT_EQ(call.captionCount,
                  sixArguments(described) ? int(expectedCaptions(described).size()) : -1);
        EXPECT_EQ(call.title,
                  questionDlg(described) ? std::optional<std::string>("") : std::nullopt);
        EXPECT_EQ(call.branches, run.branches);
        EXPECT_EQ(call.unexpected, Lines{});
    }
}

// Every Delphi compiles the code: no string constant is too long, and no line. Lines are measured
// in bytes, which are never fewer than the characters.
TEST_P(RoundTrip, CodeStaysWithinDelphiLimits)
{
    for (const std::string& line : generate(description())) {
        EXPECT_LE(line.size(), DelphiLineLimit) << line;
        for (std::size_t length : stringConstantLengths(line))
            EXPECT_LE(length, DelphiLiteralLimit) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         testing::Combine(testing::ValuesIn(RoundTripCases),
                                          testing::ValuesIn(PascalModes)),
                         [](const testing::TestParamInfo<RoundTrip::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    InModeName(std::get<1>(info.param));
                         });

} // namespace
