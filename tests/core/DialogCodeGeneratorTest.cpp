/*
 * Checks the Pascal code written for a dialog description line by line, along with the helpers
 * that prepare its text. Tables of descriptions go through the generator and must give exactly the
 * expected lines, trailing blanks included, for plain messages, long lines, the different targets
 * and captions. Descriptions that cannot be written must be refused with a fixed message. The
 * remaining tests cover the shared rule for apostrophes from both sides, the doubling in the code
 * and the text the user finally sees, as well as the fallback button and the reuse of a work
 * buffer.
 */
#include "DialogCodeGenerator.h"
#include "DescribeDialog.h"
#include "EscapeApostrophes.h"
#include "GeneratorTable.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Serves every instantiation of GeneratorTable below, so a new group of rows needs no test body of
// its own.
TEST_P(GeneratorTable, ProducesExactLines)
{
    // The comparison covers the number of lines as well as their text, so a line too many or a
    // blank lost at the end of one fails the row.
    EXPECT_EQ(generate(GetParam().description), GetParam().expected);
}

// Long enough to pass 4096 characters and, at 255 characters a literal, to need twenty pieces.
const std::string longLine(5000, 'x');

// Nothing is lost past the 4096 characters an editor line gives: 19 pieces of 255 and the rest.
Lines longLineCode()
{
    const std::string piece(255, 'x');
    // The first piece shares its line with the start of the call. Its closing " +" joins the next
    // piece without a line break in the message.
    Lines code{"MessageDlg ('" + piece + "' +"};
    // Starts at 1 because the first piece is already written above: 1 + 18 makes 19 full pieces,
    // or 4845 characters.
    for (int i = 1; i < 19; ++i)
        code.push_back("'" + piece + "' +");
    // The rest is 5000 - 4845 = 155 characters. It has no " +" after it, because the next code
    // line begins with its own.
    code.push_back("'" + std::string(5000 - 19 * 255, 'x') + "'");
    // Only here does the message itself break: #13#10 stands before the second message line, and
    // the type and buttons follow the last literal.
    code.push_back(" + #13#10 + 'end', mtInformation, [mbOK], 0);");
    return code;
}

// The rows fix the layout. A message without lines keeps the call on one code line; a single line,
// even an empty one, puts the type and buttons on a code line of their own; from two lines on they
// follow the last literal. That is why describe({}) and describe({""}) expect different code.
// Buttons and branches come in table order whatever order they were chosen in, as the row that
// lists all eleven backwards shows. An empty set of buttons is written as [] when there is no
// result test.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorTable,
    testing::Values(
        GeneratorCase{"OneLineWithResultTest",
                      describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true),
                      {"Case MessageDlg ('Save changes?', ",
                       "mtConfirmation, [mbYes, mbNo, mbCancel], 0) of ", "  mrYes:", "    begin",
                       "    end;", "  mrNo:", "    begin", "    end;", "  mrCancel:", "    begin",
                       "    end;", "end;"}},
        GeneratorCase{
            "TwoLinesWithoutResultTest",
            describe({"First line", "Second line"}, Warning, {OK}, false),
            {"MessageDlg ('First line'", " + #13#10 + 'Second line', mtWarning, [mbOK], 0);"}},
        GeneratorCase{"EmptyMessageIsOneLine",
                      describe({}, Information, {OK}, false),
                      {"MessageDlg ('', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"NoButtonsWithoutResultTestGiveAnEmptySet",
                      describe({}, Information, {}, false),
                      {"MessageDlg ('', mtInformation, [], 0);"}},
        GeneratorCase{"EmptyMessageWithResultTest",
                      describe({}, Error, {Yes, No}, true),
                      {"Case MessageDlg ('', mtError, [mbYes, mbNo], 0) of ", "  mrYes:",
                       "    begin", "    end;", "  mrNo:", "    begin", "    end;", "end;"}},
        GeneratorCase{"OneEmptyLineIsTheTwoLineForm",
                      describe({""}, Information, {OK}, false),
                      {"MessageDlg ('', ", "mtInformation, [mbOK], 0);"}},
        GeneratorCase{
            "LastLineEmptyEndsWithTheEmptyLiteral",
            describe({"a", "b", ""}, Information, {OK}, false),
            {"MessageDlg ('a'", " + #13#10 + 'b'", " + #13#10 + '', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"CustomType",
                      describe({"x"}, Custom, {OK}, false),
                      {"MessageDlg ('x', ", "mtCustom, [mbOK], 0);"}},
        GeneratorCase{"OnlyHelp",
                      describe({"x"}, Confirmation, {Help}, false),
                      {"MessageDlg ('x', ", "mtConfirmation, [mbHelp], 0);"}},
        GeneratorCase{
            "AllElevenButtons",
            describe({}, Warning,
                     {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help},
                     false),
            {"MessageDlg ('', mtWarning, [mbYes, mbNo, mbOK, mbCancel, mbAbort, "
             "mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp], 0);"}},
        GeneratorCase{
            "EveryChosenButtonGetsABranchInTableOrder",
            describe({"1", "2", "3", "4", "5"}, Warning,
                     {Help, YesToAll, NoToAll, All, Ignore, Retry, Abort, Cancel, OK, No, Yes},
                     true),
            {"Case MessageDlg ('1'",
             " + #13#10 + '2'",
             " + #13#10 + '3'",
             " + #13#10 + '4'",
             " + #13#10 + '5', mtWarning, [mbYes, mbNo, mbOK, mbCancel, mbAbort, "
             "mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp], 0) of ",
             "  mrYes:",
             "    begin",
             "    end;",
             "  mrNo:",
             "    begin",
             "    end;",
             "  mrOK:",
             "    begin",
             "    end;",
             "  mrCancel:",
             "    begin",
             "    end;",
             "  mrAbort:",
             "    begin",
             "    end;",
             "  mrRetry:",
             "    begin",
             "    end;",
             "  mrIgnore:",
             "    begin",
             "    end;",
             "  mrAll:",
             "    begin",
             "    end;",
             "  mrNoToAll:",
             "    begin",
             "    end;",
             "  mrYesToAll:",
             "    begin",
             "    end;",
             "  mrHelp:",
             "    begin",
             "    end;",
             "end;"}},
        GeneratorCase{
            "JoiningTextAndTabsAreCopied",
            describe({"a + #13#10 + 'b", "\tc"}, Information, {OK}, false),
            {"MessageDlg ('a + #13#10 + ''b'", " + #13#10 + '\tc', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"EscapedApostrophesStayLoneOnesAreDoubled",
                      describe({"Don't", "It''s", "'''"}, Information, {OK}, false),
                      {"MessageDlg ('Don''t'", " + #13#10 + 'It''s'",
                       " + #13#10 + '''''', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"LineLongerThan4096IsKeptWhole",
                      describe({longLine, "end"}, Information, {OK}, false), longLineCode()}),
    NamedCase());

// A line longer than a literal may be is split into pieces; the type and buttons follow the last
// piece as they would follow the line.
const std::string long300 = repeated(300, "l");
// The longest piece that is written as one literal.
const std::string long255 = repeated(255, "l");
// What is left of the 300 characters after the first piece: 300 - 255 = 45.
const std::string long45 = repeated(45, "l");

// Each 300-character line becomes two code lines. #13#10 stands before the first piece only, since
// one before the second would put a line break into the message that the user did not type. When
// the long line is the last of several, the type and buttons follow its 45-character piece
// directly; when it is the only one, they still get a code line of their own.
INSTANTIATE_TEST_SUITE_P(
    LongLines, GeneratorTable,
    testing::Values(
        GeneratorCase{"LongFirstLine",
                      describe({long300, "b", "c"}, Information, {OK}, false),
                      {"MessageDlg ('" + long255 + "' +", "'" + long45 + "'", " + #13#10 + 'b'",
                       " + #13#10 + 'c', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"LongMiddleLine",
                      describe({"a", long300, "c"}, Information, {OK}, false),
                      {"MessageDlg ('a'", " + #13#10 + '" + long255 + "' +", "'" + long45 + "'",
                       " + #13#10 + 'c', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"LongLastLine",
                      describe({"a", "b", long300}, Information, {OK}, false),
                      {"MessageDlg ('a'", " + #13#10 + 'b'", " + #13#10 + '" + long255 + "' +",
                       "'" + long45 + "', mtInformation, [mbOK], 0);"}},
        GeneratorCase{"LongOneLineWithResultTest",
                      describe({long300}, Information, {OK}, true),
                      {"Case MessageDlg ('" + long255 + "' +", "'" + long45 + "', ",
                       "mtInformation, [mbOK], 0) of ", "  mrOK:", "    begin", "    end;",
                       "end;"}},
        GeneratorCase{"LongOneLineWithoutResultTest",
                      describe({long300}, Information, {OK}, false),
                      {"MessageDlg ('" + long255 + "' +", "'" + long45 + "', ",
                       "mtInformation, [mbOK], 0);"}}),
    NamedCase());

// What each target changes: the default button's argument where it exists, the Help branch where
// mrHelp is declared.
INSTANTIATE_TEST_SUITE_P(
    Targets, GeneratorTable,
    testing::Values(
        GeneratorCase{
            "DefaultButtonIsTheFifthArgument",
            forTarget(describe({"Delete the file?"}, Confirmation, {Yes, No}, false), Delphi12, No),
            {"MessageDlg ('Delete the file?', ", "mtConfirmation, [mbYes, mbNo], 0, mbNo);"}},
        GeneratorCase{"DefaultButtonBeforeTheCaseList",
                      forTarget(describe({"a", "b"}, Warning, {OK, Cancel}, true), Lazarus, Cancel),
                      {"Case MessageDlg ('a'",
                       " + #13#10 + 'b', mtWarning, [mbOK, mbCancel], 0, mbCancel) of ", "  mrOK:",
                       "    begin", "    end;", "  mrCancel:", "    begin", "    end;", "end;"}},
        GeneratorCase{
            "NoDefaultArgumentBeforeDelphi2007",
            forTarget(describe({}, Error, {Abort, Retry}, false), DelphiBefore2007, Retry),
            {"MessageDlg ('', mtError, [mbAbort, mbRetry], 0);"}},
        GeneratorCase{"HelpBranchWhereMrHelpIsDeclared",
                      forTarget(describe({}, Information, {OK, Help}, true), DelphiXE2),
                      {"Case MessageDlg ('', mtInformation, [mbOK, mbHelp], 0) of ", "  mrOK:",
                       "    begin", "    end;", "  mrHelp:", "    begin", "    end;", "end;"}},
        GeneratorCase{"NoHelpBranchWithoutMrHelp",
                      forTarget(describe({}, Information, {OK, Help}, true), Delphi2007),
                      {"Case MessageDlg ('', mtInformation, [mbOK, mbHelp], 0) of ",
                       "  mrOK:", "    begin", "    end;", "end;"}},
        GeneratorCase{"HelpAloneWithoutMrHelpIsThePlainCall",
                      forTarget(describe({"x"}, Custom, {Help}, true), Lazarus, Help),
                      {"MessageDlg ('x', ", "mtCustom, [mbHelp], 0, mbHelp);"}},
        GeneratorCase{"StyledDelphiAsDelphi12",
                      forTarget(describe({"x"}, Warning, {Yes, Help}, true), DelphiStyled, Yes),
                      {"Case MessageDlg ('x', ", "mtWarning, [mbYes, mbHelp], 0, mbYes) of ",
                       "  mrYes:", "    begin", "    end;", "  mrHelp:", "    begin", "    end;",
                       "end;"}}),
    NamedCase());

// Over the length of one literal, so a caption has to be split as a message line is, into 255 and
// 45 characters.
const std::string caption300(300, 'c');

// Captions of the program's own: QuestionDlg for Lazarus, MessageDlg's sixth argument from
// Delphi 10.4 on, and the plain call where no chosen button has one or the target takes none.
INSTANTIATE_TEST_SUITE_P(
    Captions, GeneratorTable,
    testing::Values(
        GeneratorCase{"QuestionDlgWithACaptionAfterEachResult",
                      withCaptions(forTarget(describe({"Save changes?"}, Confirmation,
                                                      {Yes, No, Cancel}, false),
                                             Lazarus),
                                   {{Yes, "Save"}, {No, "Don't Save"}}),
                      {"QuestionDlg ('', 'Save changes?', ",
                       "mtConfirmation, [mrYes, 'Save', mrNo, 'Don''t Save', mrCancel], 0);"}},
        GeneratorCase{
            "QuestionDlgCaseWithIsDefaultAfterTheCaption",
            withCaptions(forTarget(describe({"a", "b"}, Warning, {Yes, No}, true), Lazarus, No),
                         {{No, "&Keep"}}),
            {"Case QuestionDlg ('', 'a'",
             " + #13#10 + 'b', mtWarning, [mrYes, mrNo, '&Keep', 'IsDefault'], 0) of ",
             "  mrYes:", "    begin", "    end;", "  mrNo:", "    begin", "    end;", "end;"}},
        GeneratorCase{
            "QuestionDlgDefaultWithoutCaption",
            withCaptions(forTarget(describe({}, Error, {Abort, Retry}, false), Lazarus, Abort),
                         {{Retry, "Try again"}}),
            {"QuestionDlg ('', '', mtError, [mrAbort, 'IsDefault', mrRetry, 'Try again'], 0);"}},
        GeneratorCase{"DelphiCaptionsForEveryButtonWithTheDialogsOwnDefault",
                      withCaptions(forTarget(describe({"Overwrite the file?"}, Warning,
                                                      {Yes, No, Cancel}, false),
                                             Delphi12),
                                   {{Yes, "Overwrite"}, {No, "Keep Both"}}),
                      {"MessageDlg ('Overwrite the file?', ",
                       "mtWarning, [mbYes, mbNo, mbCancel], 0, mbYes, ['Overwrite', 'Keep Both', "
                       "'Cancel']);"}},
        GeneratorCase{
            "DelphiDefaultIsTheFirstWhenTheDialogPicksNone",
            withCaptions(forTarget(describe({}, Custom, {No, Cancel, Help}, false), Delphi104),
                         {{Cancel, "Stop"}}),
            {"MessageDlg ('', mtCustom, [mbNo, mbCancel, mbHelp], 0, mbNo, ['&No', "
             "'Stop', '&Help']);"}},
        GeneratorCase{"DelphiNamedDefaultWithResultTest",
                      withCaptions(forTarget(describe({"x"}, Confirmation, {OK, Cancel}, true),
                                             DelphiStyled104, Cancel),
                                   {{OK, "It's fine"}}),
                      {"Case MessageDlg ('x', ",
                       "mtConfirmation, [mbOK, mbCancel], 0, mbCancel, ['It''s fine', 'Cancel']) "
                       "of ",
                       "  mrOK:", "    begin", "    end;", "  mrCancel:", "    begin", "    end;",
                       "end;"}},
        GeneratorCase{
            "CaptionLiteralsAsMessageLiterals",
            withCaptions(forTarget(describe({"x"}, Information, {OK, Cancel}, false), Lazarus),
                         {{OK, caption300}, {Cancel, "a\x1a\tb\u200B"}}),
            {"QuestionDlg ('', 'x', ", "mtInformation, [mrOK, '" + std::string(255, 'c') + "' +",
             "'" + std::string(45, 'c') + "', mrCancel, UTF8Encode('a'#26'\tb'#8203)], 0);"}},
        GeneratorCase{"NoCaptionsWhereTheTargetTakesNone",
                      withCaptions(forTarget(describe({"x"}, Information, {OK}, false), DelphiXE2),
                                   {{OK, "Fine"}}),
                      {"MessageDlg ('x', ", "mtInformation, [mbOK], 0);"}},
        GeneratorCase{"CaptionsOfButtonsNotChosenAreLeftOut",
                      withCaptions(forTarget(describe({"x"}, Information, {OK}, false), Lazarus),
                                   {{Cancel, "Stop"}}),
                      {"MessageDlg ('x', ", "mtInformation, [mbOK], 0);"}}),
    NamedCase());

// A description the generator must refuse, with the message it has to give.
struct UnwritableCase : NamedRow
{
    DialogDescription description;
    // Compared in full, so a change of wording in the generator has to be made here too.
    const char* error;
};

class UnwritableDescription : public testing::TestWithParam<UnwritableCase>
{
};

// Refusal is an std::invalid_argument. An exception of another type is not caught here and fails
// the test by itself.
TEST_P(UnwritableDescription, IsRejectedWithItsReason)
{
    TWorkBuffer buffer;
    // Written as a try block and not as EXPECT_THROW because the text of the exception has to be
    // compared, not just its type.
    try {
        GenerateDialogCode(GetParam().description, buffer);
        // Reached only when the call returns; without it a description that was accepted would
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

// Several rows have a neighbour that is allowed. No buttons at all is an error only together with
// a result test, because the case list would have no branch. OK and Help for Lazarus are refused
// once a chosen button has a caption, since that turns the call into a QuestionDlg. The caption
// "iscancel" is written in small letters to show that the option is recognised whatever its case.
// Type numbers are refused both above the table and below zero.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, UnwritableDescription,
    testing::Values(
        UnwritableCase{"TypePastTheTable", describe({}, 5, {OK}, false),
                       "There is no dialog type number 5"},
        UnwritableCase{"NegativeType", describe({"x"}, -1, {OK}, true),
                       "There is no dialog type number -1"},
        UnwritableCase{"ResultTestWithoutButtons", describe({}, Information, {}, true),
                       "A result test needs at least one button"},
        UnwritableCase{"TargetPastTheTable",
                       forTarget(describe({}, Information, {OK}, false), Target(99)),
                       "There is no target 99 to write code for"},
        UnwritableCase{"DefaultButtonNotChosen",
                       forTarget(describe({}, Information, {OK}, false), Delphi12, No),
                       "The default button is not one of the chosen buttons"},
        UnwritableCase{
            "HelpInQuestionDlg",
            withCaptions(forTarget(describe({"x"}, Information, {OK, Help}, false), Lazarus),
                         {{OK, "Fine"}}),
            "The LCL's QuestionDlg, which gives buttons their own captions, "
            "has no Help button: leave out Help or the captions"},
        UnwritableCase{
            "CaptionQuestionDlgTakesForAnOption",
            withCaptions(forTarget(describe({"x"}, Information, {OK, Cancel}, false), Lazarus),
                         {{OK, "Go"}, {Cancel, "iscancel"}}),
            "QuestionDlg reads the caption \"iscancel\" as an option, not "
            "as a caption"}),
    NamedCase());

TEST(GenerateDialogCode, EveryRunStartsFromAnEmptyBuffer)
{
    // One buffer serves both calls, which is the point of the test; a fresh one for each would
    // hide leftovers.
    TWorkBuffer buffer;
    // Leaves ten lines behind: three for the message, three for each of the two branches and the
    // closing "end;".
    GenerateDialogCode(describe({"a", "b", "c"}, Error, {Yes, No}, true), buffer);
    // The second result is a single line, so anything kept from the first run would show as extra
    // lines.
    EXPECT_EQ(GenerateDialogCode(describe({}, Information, {OK}, false), buffer),
              Lines{"MessageDlg ('', mtInformation, [mbOK], 0);"});
}

// Has no name of its own, unlike the other rows here, so its tests are told apart by their index.
struct ApostropheCase
{
    // A message line as the user typed it, where an apostrophe may or may not be doubled already.
    const char* text;
    // The same line as it stands between the quotes of a Pascal literal, where every run of
    // apostrophes must have an even length.
    const char* escaped;
};

class EscapeApostrophesTable : public testing::TestWithParam<ApostropheCase>
{
};

// A run of even length counts as already escaped and stays; an odd one grows by one. So ' becomes
// '', '' stays as it is and ''' becomes ''''.
TEST_P(EscapeApostrophesTable, OddRunsGetOneMore)
{
    EXPECT_EQ(EscapeApostrophes(GetParam().text), GetParam().escaped);
}

// In a'b''c'''d the runs of 1, 2 and 3 become 2, 2 and 4, each judged by itself. The rows also
// have runs at the very start and end of a line, and one right after a control character, which
// must neither end the search nor be changed.
INSTANTIATE_TEST_SUITE_P(Runs, EscapeApostrophesTable,
                         testing::Values(ApostropheCase{"", ""}, ApostropheCase{"plain", "plain"},
                                         ApostropheCase{"'", "''"}, ApostropheCase{"''", "''"},
                                         ApostropheCase{"'''", "''''"},
                                         ApostropheCase{"a'b''c'''d", "a''b''c''''d"},
                                         ApostropheCase{"'x'", "''x''"},
                                         ApostropheCase{"a\x1a'\tb", "a\x1a''\tb"}));

TEST(ButtonControl, ChecksOkOnlyWhenNothingIsChosen)
{
    // The empty braces set every element to false, so no button is chosen.
    std::array<bool, DialogButtonCount> none{};
    // Works on the array it is given: the button it adds is read back from the same variable.
    ButtonControl(none);
    // Looks at every button and not just the fallback, so that checking a second one would fail as
    // well.
    for (std::size_t i = 0; i < DialogButtonCount; ++i)
        EXPECT_EQ(none[i], i == FallbackButtonIndex) << i;

    std::array<bool, DialogButtonCount> helpOnly{};
    // Help alone already counts as a choice, so OK must not be added beside it.
    helpOnly[Help] = true;
    ButtonControl(helpOnly);
    EXPECT_FALSE(helpOnly[OK]);
    EXPECT_TRUE(helpOnly[Help]);
}

TEST(EscapeApostrophes, FindsRunsAtEveryPlaceInALongLine)
{
    // Runs at every offset, across the blocks of sixteen bytes that the search reads at a time.
    for (std::size_t offset = 0; offset < 140; ++offset) {
        // Lengths 1 to 3 cover a lone apostrophe, a run that is already even and an odd run longer
        // than one.
        for (std::size_t run = 1; run <= 3; ++run) {
            const std::string before(offset, 'x');
            // Keeps the line at 150 characters plus the run, so that only the place of the run
            // changes. At the last offset, 139, there are still 11 characters after it.
            const std::string after(150 - offset, 'y');
            // Different letters before and after the run make a shifted or repeated stretch of
            // text show in the comparison.
            const std::string line = before + std::string(run, '\'') + after;
            // run + run % 2 rounds up to the next even number: 1 gives 2, 2 stays 2 and 3 gives 4.
            EXPECT_EQ(EscapeApostrophes(line), before + std::string(run + run % 2, '\'') + after)
                << "offset " << offset << ", run " << run;
        }
    }
}

// A message as typed and the text the dialog shows for it once Pascal has read the literals.
struct DisplayedCase : NamedRow
{
    Lines message;
    // Lines are joined by CR LF, the value of the #13#10 in the generated code.
    std::string shown;
};

class DisplayedMessageTable : public testing::TestWithParam<DisplayedCase>
{
};

// The shown text must agree with what the generator writes: escaping makes a run even, and Pascal
// then reads each pair as one apostrophe.
TEST_P(DisplayedMessageTable, ShowsEachLinesLiteralValueJoinedByLineBreaks)
{
    EXPECT_EQ(DisplayedMessage(GetParam().message), GetParam().shown);
}

// The single apostrophe stands at index 100 and the run of four at 171, so two separate runs have
// to be found far into one line. They are shown as one and two apostrophes.
const std::string farApart = std::string(100, 'x') + "'" + std::string(70, 'y') + "''''z";

// A run of n apostrophes is shown as n / 2 rounded up: 1 gives 1, 3 gives 2 and 5 gives 3, because
// an odd run is first made even and then halved. Breaks stand between lines only, so four lines
// have three of them, and an empty last line leaves the text ending in CR LF. No lines and one
// empty line both show nothing. The split of a long line into literals leaves no trace in the
// shown text.
INSTANTIATE_TEST_SUITE_P(
    Messages, DisplayedMessageTable,
    testing::Values(
        DisplayedCase{"Empty", {}, ""}, DisplayedCase{"OneEmptyLine", {""}, ""},
        DisplayedCase{
            "SeveralLines", {"First", "", "Third\tline", ""}, "First\r\n\r\nThird\tline\r\n"},
        DisplayedCase{"TypedApostrophesShowOnce", {"It''s", "''''"}, "It's\r\n''"},
        DisplayedCase{"OddRunsShowHalfRoundedUp", {"'", "a'''b", "'''''"}, "'\r\na''b\r\n'''"},
        DisplayedCase{"RunsFarIntoALine",
                      {farApart},
                      std::string(100, 'x') + "'" + std::string(70, 'y') + "''z"},
        DisplayedCase{"ControlCharactersAreThemselves",
                      {"a\x1a"
                       "b\x7f"},
                      "a\x1a"
                      "b\x7f"},
        DisplayedCase{"FormatCharactersAreThemselves",
                      {"a\u202Eb\u200B\uFEFF\u2066"},
                      "a\u202Eb\u200B\uFEFF\u2066"},
        DisplayedCase{"LongLineIsWholeWhateverItsPieces",
                      {std::string(300, 'x') + "'" + std::string(300, 'y')},
                      std::string(300, 'x') + "'" + std::string(300, 'y')},
        DisplayedCase{"JoiningTextIsPlainText", {"a' + #13#10 + 'b"}, "a' + #13#10 + 'b"}),
    NamedCase());
