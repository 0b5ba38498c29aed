// Generated calls compiled by Free Pascal against a recording Dialogs unit and run: the message,
// type, buttons and help context that arrive, and the branch a result leads to, are checked
// against what the description itself says.

#include "Command.h"
#include "DescribeDialog.h"
#include "DialogCodeGenerator.h"
#include "StringConstants.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// The VCL's side of the call, written down from its declarations.
constexpr int vclTypeOrdinal[] = {3, 4, 1, 2, 0}; // mtWarning is the first TMsgDlgType
constexpr int vclButtonOrdinal[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int vclResult[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 9};
constexpr const char* resultName[] = {"mrYes",     "mrNo",       "mrOK",     "mrCancel",
                                      "mrAbort",   "mrRetry",    "mrIgnore", "mrAll",
                                      "mrNoToAll", "mrYesToAll", "mrHelp"};
constexpr int mrNone = 0;
constexpr int mrOk = 1;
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

// Every chosen button's result leads to its own branch; any other result to none.
std::vector<DialogRun> runsFor(const DialogDescription& description)
{
    if (!description.IncludeResultTest)
        return {{mrOk, {}}};
    std::vector<DialogRun> runs{{mrNone, {}}, {mrClose, {}}};
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (description.ButtonSelected[i])
            runs.push_back({vclResult[i], {std::string("branch ") + resultName[i]}});
        else
            runs.push_back({vclResult[i], {}});
    }
    return runs;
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
        } else if (key == "branch") {
            call.branches.push_back(line);
        } else {
            call.unexpected.push_back(line);
        }
    }
    return call;
}

struct RoundTripCase
{
    const char* name;
    DialogDescription description;

    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class RoundTrip : public testing::TestWithParam<RoundTripCase>
{
protected:
    // Every case uses the same Dialogs unit, so it is compiled once.
    static void SetUpTestSuite()
    {
        compiler_ = std::make_unique<TFreePascal>();
        dialogs_ = compiler_->compileUnit(BREVANE_DIALOGS_UNIT);
    }
    static void TearDownTestSuite() { compiler_.reset(); }

    static std::unique_ptr<TFreePascal> compiler_;
    static Compilation dialogs_;
};

std::unique_ptr<TFreePascal> RoundTrip::compiler_;
Compilation RoundTrip::dialogs_;

TEST_P(RoundTrip, CallArrivesAsDescribedAndResultPicksItsBranch)
{
    ASSERT_TRUE(dialogs_.succeeded) << "The Dialogs unit did not compile:\n" << dialogs_.messages;

    const DialogDescription& description = GetParam().description;
    TWorkBuffer buffer;
    const Lines code = GenerateDialogCode(description, buffer);
    int markers = 0;
    const std::string program = programText(code, markers);
    const std::size_t chosen = expectedButtons(description).size();
    ASSERT_EQ(markers, description.IncludeResultTest ? static_cast<int>(chosen) : 0);

    TTemporaryFolder folder;
    const Compilation compiled = compiler_->compileProgram("RoundTrip", program, folder.path());
    ASSERT_TRUE(compiled.succeeded) << "The generated code did not compile:\n" << compiled.messages;

    for (const DialogRun& run : runsFor(description)) {
        SCOPED_TRACE("dialog result " + std::to_string(run.result));
        const CommandResult ran = runCommand(shellQuoted(compiled.executable.string()) + " " +
                                             std::to_string(run.result));
        ASSERT_EQ(ran.exitStatus, 0) << ran.output;

        const RecordedCall call = parse(ran.output);
        EXPECT_EQ(call.calls, 1);
        EXPECT_EQ(call.message, expectedMessage(description.MessageLines));
        EXPECT_EQ(call.message, DisplayedMessage(description.MessageLines)); // what a preview shows
        EXPECT_EQ(call.type, vclTypeOrdinal[description.DialogTypeIndex]);
        EXPECT_EQ(call.buttons, expectedButtons(description));
        EXPECT_EQ(call.helpContext, 0);
        EXPECT_EQ(call.branches, run.branches);
        EXPECT_EQ(call.unexpected, Lines{});
    }
}

// Every Delphi compiles the code: no string constant is too long, and no line. Lines are measured
// in bytes, which are never fewer than the characters.
TEST_P(RoundTrip, CodeStaysWithinDelphiLimits)
{
    TWorkBuffer buffer;
    for (const std::string& line : GenerateDialogCode(GetParam().description, buffer)) {
        EXPECT_LE(line.size(), DelphiLineLimit) << line;
        for (std::size_t length : stringConstantLengths(line))
            EXPECT_LE(length, DelphiLiteralLimit) << line;
    }
}

Lines numberedLines(int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("Line " + std::to_string(i) + " of the message");
    return lines;
}

// Longer than the 4096 characters an editor line gives, with escaping spread through it.
std::string longLine()
{
    std::string line;
    while (line.size() < 5000)
        line += "It's a long line, isn''t it? ";
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    testing::Values(
        RoundTripCase{"OneLineWithResultTest",
                      describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true)},
        RoundTripCase{"TwoLinesWithoutResultTest",
                      describe({"First line", "Second line"}, Warning, {OK}, false)},
        RoundTripCase{"EmptyMessage", describe({}, Information, {OK}, false)},
        RoundTripCase{"EmptyMessageWithResultTest",
                      describe({}, Error, {Abort, Retry, Ignore}, true)},
        RoundTripCase{"OneEmptyLine", describe({""}, Custom, {OK}, false)},
        RoundTripCase{"EmptyLinesInsideAndAtTheEnd",
                      describe({"First", "", "", "Fourth", ""}, Information, {OK, Cancel}, true)},
        RoundTripCase{"ManyLines",
                      describe(numberedLines(500), Custom, {All, NoToAll, YesToAll}, true)},
        RoundTripCase{"LoneApostrophes",
                      describe({"Don't", "'", "'quoted'", "end'"}, Warning, {Yes, No}, true)},
        RoundTripCase{"DoubledApostrophesFromTheEditor",
                      describe({"It''s", "''", "''''", "a''b''"}, Confirmation, {Yes}, false)},
        RoundTripCase{"OddRunsOfApostrophes",
                      describe({"'''", "x'''''y", "'' ' '''"}, Error, {Retry, Cancel}, true)},
        RoundTripCase{"Tabs", describe({"\tName:\tValue\t", "\t"}, Information, {OK}, false)},
        RoundTripCase{"NonAsciiText", describe({"Grüße, Ärger über Öl", "€ 100 — naïve café",
                                                "日本語のテキスト", "😀 outside the basic plane"},
                                               Warning, {Yes, No}, true)},
        RoundTripCase{"PascalSyntaxInsideTheMessage",
                      describe({"a' + #13#10 + 'b", "{ not a comment } (* nor this *) // nor this",
                                "end; begin"},
                               Information, {OK}, false)},
        RoundTripCase{"LineLongerThan4096Characters", describe({longLine()}, Error, {OK}, true)},
        RoundTripCase{"LongLineBetweenShortOnes",
                      describe({"before", longLine(), "after"}, Information, {OK, Help}, false)},
        RoundTripCase{"AllElevenButtons", describe({"Choose"}, Confirmation,
                                                   {Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
                                                    NoToAll, YesToAll, Help},
                                                   true)},
        RoundTripCase{"OnlyHelp", describe({"Help?"}, Custom, {Help}, true)},
        RoundTripCase{"ControlCharacters",
                      describe({"x\x1ay", "\x1ay", "x\x1a", "\x01\x02", std::string("a\0b", 3),
                                std::string(1, '\0'), "a\x7f", "'\x1a'", "It's\x1a''\x1b'",
                                "\x1f\r\n\x1b", "a\tb\x1a\t"},
                               Warning, {OK}, false)},
        RoundTripCase{
            "FormatCharacters",
            describe({"abc\u202Edef", "\u202A\u202B\u202C\u202D", "\u2066\u2067\u2068\u2069'",
                      "\u200B\u200C\u200D\u200E\u200F", "\uFEFF", repeated(300, "\u202E")},
                     Information, {OK}, false)},
        RoundTripCase{"LengthsAroundTheLimit",
                      describe({repeated(255, "a"), repeated(256, "b"), repeated(510, "c"),
                                repeated(511, "d"), repeated(6000, "e"), repeated(300, "\x1a")},
                               Information, {OK}, false)},
        RoundTripCase{"CutsBetweenElements",
                      describe({repeated(254, "a") + "'b", repeated(253, "a") + "'''",
                                repeated(254, "a") + "''b", repeated(254, "a") + "\U0001F600",
                                repeated(256, "é"), repeated(254, "a") + "日本",
                                repeated(253, "a") + "\x1a", repeated(252, "a") + "\x7f",
                                repeated(253, "a") + "\x01", repeated(2000, "'\x1a\U0001F600é")},
                               Confirmation, {Yes, No}, true)},
        RoundTripCase{"LongFirstLine",
                      describe({repeated(300, "f"), "b", "c"}, Information, {OK}, false)},
        RoundTripCase{"LongMiddleLine",
                      describe({"a", repeated(300, "m"), "c"}, Information, {OK}, false)},
        RoundTripCase{"LongLastLine",
                      describe({"a", "b", repeated(300, "l")}, Information, {OK}, false)},
        RoundTripCase{"LongOneLineWithResultTest",
                      describe({repeated(300, "r")}, Information, {OK, Cancel}, true)},
        RoundTripCase{"LongOneLineWithoutResultTest",
                      describe({repeated(300, "w")}, Information, {OK}, false)},
        // The longest code lines there can be: full pieces of characters three bytes long, the
        // last one followed by the longest type and every button.
        RoundTripCase{
            "WidestCodeLines",
            describe({"a", repeated(600, "日"), repeated(765, "日")}, Confirmation,
                     {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help},
                     true)}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace
