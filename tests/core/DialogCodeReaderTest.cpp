/*
 * Gives hand-written Pascal code to the dialog code reader and checks either the description it
 * returns or the error it throws. Rows of the Forms suite pass through HandWritten, which reads
 * the code with a given target chosen and compares the whole description, including the target the
 * reader settles on. Rows of the Calls suite pass through Refusal, which checks the error's text,
 * line and column. The small predicates at the top are given to newestTarget, so rows name targets
 * by what they can do and not by a fixed index. Two single tests at the end cover the note on
 * comment modes and the reading of a selection.
 */
#include "DialogCodeReader.h"
#include "NamedCase.h"
#include "ReadBack.h"

#include <gtest/gtest.h>

namespace {

// Passed to newestTarget to find the target expected when code has a fifth argument, the default
// button, and the chosen target cannot write it. These tests look at one target alone; choosing
// among those that pass is left to newestTarget.
bool takesDefaultButton(const DialogTarget& t)
{
    return t.takesDefaultButton;
}
// Gives a starting target that cannot hold a default button, so that reading a call with a fifth
// argument has to move to another target. Starting from one that takes it would show only that the
// target is kept.
bool lacksDefaultButton(const DialogTarget& t)
{
    return !t.takesDefaultButton;
}
// Names the target expected once mrHelp is a case branch or is compared with the call's result. An
// mbHelp button alone does not ask for such a target.
bool hasHelpResult(const DialogTarget& t)
{
    return t.hasHelpResult;
}
// The starting point for both sides of the mrHelp rule: with an mrHelp branch the reader must
// leave this target, and with only an mbHelp button, or an mrHelp after the case has ended, it
// must stay on it.
bool lacksHelpResult(const DialogTarget& t)
{
    return !t.hasHelpResult;
}
// True for more than one target, as LazarusQt is one beside another. A switch from Delphi to
// Lazarus is therefore expected at newestTarget(isLazarus), while a Lazarus target already chosen
// is expected to stay.
bool isLazarus(const DialogTarget& t)
{
    return IsLazarusCode(t);
}
// Defined as whatever is not Lazarus, so a target of a third kind added to the table would count
// as Delphi here and could be picked by the rows that ask for one.
bool isDelphi(const DialogTarget& t)
{
    return !IsLazarusCode(t);
}
// Captions reach the code in two forms: MessageDlg's sixth argument in Delphi and QuestionDlg's
// button list in Lazarus. The test for Delphi keeps the expectation of a six-argument MessageDlg
// from falling on a Lazarus target, whatever that target's takesCaptions says.
bool delphiWithCaptions(const DialogTarget& t)
{
    return isDelphi(t) && t.takesCaptions;
}
// A Delphi target that has what the forms below use, and that a plain call keeps.
bool oldestDelphiWithAll(const DialogTarget& t)
{
    // Each condition serves the rows: the default button and mrHelp must be available so that code
    // using them gives no cause to switch, and a target that takes captions is left out, which
    // sets this one apart from those delphiWithCaptions finds. When several targets pass,
    // newestTarget decides between them.
    return isDelphi(t) && t.takesDefaultButton && t.hasHelpResult && !t.takesCaptions;
}

// One accepted piece of code and what must come back. It is an aggregate with a base, so the row's
// name comes first in the braces and the fields follow in the order declared here; reordering them
// means reordering every row.
struct HandWrittenCase : NamedRow
{
    // May hold more than the call: the first real call is read, and look-alikes in strings and
    // comments, or longer names such as MessageDlgPos, are passed over. Text after the call may
    // even break off inside a string or a comment, as in CodeCutShortAfterTheCall, without the
    // reading being refused.
    std::string code;
    // The target chosen before reading. It is kept when it can write what the code shows, and
    // otherwise gives way to the newest that can: QuestionDlg leads from Delphi to Lazarus, a
    // caption list in MessageDlg from Lazarus to Delphi, and an mrHelp branch to a target that has
    // mrHelp.
    std::size_t currentTarget;
    // The last argument of describe says whether the result is tested. It is true where the call
    // stands in a case or in a comparison, on either side of the operator, and false where the
    // call stands alone or is only assigned, as in Answer := MessageDlg(...).
    DialogDescription expected; // its TargetIndex is the target chosen
};

// Takes the description by value and returns the changed copy, so it can wrap describe and
// withCaptions inside a row. The target has to be set in every expected description, since the
// comparison covers the target the reader chose.
DialogDescription withTarget(DialogDescription description, std::size_t target,
                             std::optional<Button> defaultButton = std::nullopt)
{
    description.TargetIndex = target;
    // Without a fourth argument the field stays as the description brought it, so a row that names
    // no default button also checks that the reader does not invent one.
    if (defaultButton)
        description.DefaultButton = *defaultButton;
    return description;
}

// Holds no state; it only ties the row type to the test. INSTANTIATE_TEST_SUITE_P attaches rows by
// this class name, so the Forms rows run through the tests declared for HandWritten and no others.
class HandWritten : public testing::TestWithParam<HandWrittenCase>
{
};

// Line breaks are where the code and the expected lines differ most. A #13 and a line feed after
// it make one break even when they come from separate pieces, and sLineBreak and LineEnding count
// as that line feed: 'a'#13 + sLineBreak + 'b' gives a and b with no empty line between. The other
// way round, #13 + #10 + sLineBreak is two breaks.
TEST_P(HandWritten, ReadsAsTheDialogItShows)
{
    // Declared outside the try block so that the comparison after it can use the result.
    DialogDescription read;
    try {
        // Reads the whole text, as no selection is given. The second argument is only where the
        // search for a target starts; the one settled on comes back in the description's
        // TargetIndex.
        read = ReadDialogCode(GetParam().code, GetParam().currentTarget);
    } catch (const TCodeReadError& error) {
        // FAIL leaves the test at once, so a refusal is reported by its own message and the
        // untouched description is not compared, which would bury the cause under a list of
        // differences.
        FAIL() << error.what();
    }
    // Apostrophes are held in two ways, and the expected values follow that. Message lines keep
    // them doubled as in the Pascal literal, so 'It''s' is expected as It''s and #39 becomes two,
    // while captions are held as plain text, so 'Don''t Save' is expected as Don't Save. An empty
    // literal gives no message lines at all, but two empty literals around a break give two empty
    // lines.
    expectSameDescription(read, GetParam().expected);
}

// The target most rows start from. A row with keeps both as the current target and in withTarget
// claims that the code gives no reason to switch; a row that starts from it and expects another
// claims a switch. The index is looked up in the table, so adding targets does not require
// renumbering the rows.
const std::size_t keeps = newestTarget(oldestDelphiWithAll);

// A message line of many kinds of script, as typed.
const std::string scripts = "שלום, عالم! mixed עברית and English e\u0301 \U0001F600\t|";

// Button sets are worked out as Pascal does, with * before + and -. In SetsIntersectedBeforeAdded,
// Yes, No, Cancel intersected with OK, Cancel, No leaves No and Cancel, and then Help is added.
// Ranges follow the order of TMsgDlgBtn: mbYes..mbCancel is Yes, No, OK, Cancel, and
// mbHelp..mbAbort runs backwards and so is empty. Two character codes that are surrogate halves
// join into one character, in hexadecimal or decimal: #55357#56832 is the same as #$D83D#$DE00,
// U+1F600.
INSTANTIATE_TEST_SUITE_P(
    Forms, HandWritten,
    testing::Values(
        HandWrittenCase{"QualifiedNamesInAnyLetterCase",
                        "vcl.dialogs.messagedlg('Hi', TMsgDlgType.MTWARNING, "
                        "[TMsgDlgBtn.mbYes, Dialogs.MBNO], 0);",
                        keeps, withTarget(describe({"Hi"}, Warning, {Yes, No}, false), keeps)},
        HandWrittenCase{"CommentsAndLineBreaksBetweenTheParts",
                        "Dialogs . MessageDlg { a } ( (* b *) 'x' // c ) ,\r\n+ 'y' , mtError "
                        "{d},\n[ mbOK (*,mbNo*)] , 0 { 5 } ) ;",
                        keeps, withTarget(describe({"xy"}, Error, {OK}, false), keeps)},
        HandWrittenCase{"LiteralsAndLineBreaks",
                        "MessageDlg ('It''s'#13#10'a'#9'b' + #$41 + sLineBreak + 'c' + "
                        "LineEnding + 'd'#13'e'#10'f'#39 + #13 + #10 + System.sLineBreak, "
                        "mtCustom, [mbOK], 0);",
                        keeps,
                        withTarget(describe({"It''s", "a\tbA", "c", "d", "e", "f''", "", ""},
                                            Custom, {OK}, false),
                                   keeps)},
        HandWrittenCase{
            "PiecesSplitAnywhere",
            "MessageDlg ('Sa' + 've' + '' + ' ch' + 'anges?' + #13#10 + 'Sure', "
            "mtConfirmation, [mbYes], 0)",
            keeps,
            withTarget(describe({"Save changes?", "Sure"}, Confirmation, {Yes}, false), keeps)},
        HandWrittenCase{
            "EveryScript",
            "MessageDlg ('" + scripts +
                "' + #8238 + #$D83D#$DE00, "
                "mtInformation, [mbOK], 0);",
            keeps,
            withTarget(describe({scripts + "\u202E\U0001F600"}, Information, {OK}, false), keeps)},
        HandWrittenCase{
            "FourHexDigitsAndDecimalHalves",
            "MessageDlg ('caf'#$00E9#$0085'x'#55357#56832#$00ff, mtInformation, "
            "[mbOK], 0);",
            keeps,
            withTarget(describe({"caf\u00E9\u0085x\U0001F600\u00FF"}, Information, {OK}, false),
                       keeps)},
        HandWrittenCase{"QuestionDlgCaptionInUTF8Encode",
                        "QuestionDlg ('', 'x', mtWarning, [mrYes, UTF8Encode ( 'Sí' + #$00A0 ), "
                        "mrNo, utf8encode('Nein'), 'IsDefault'], 0);",
                        keeps,
                        withTarget(withCaptions(describe({"x"}, Warning, {Yes, No}, false),
                                                {{Yes, "Sí\u00A0"}, {No, "Nein"}}),
                                   newestTarget(isLazarus), No)},
        HandWrittenCase{"EmptyMessage", "MessageDlg ('', mtInformation, [mbOK], 0);", keeps,
                        withTarget(describe({}, Information, {OK}, false), keeps)},
        HandWrittenCase{"ControlCharactersBracketsAndSignedHelpContexts",
                        "MessageDlg (('a'^M'b') + (#13 + ('')) + sLineBreak + ^m^j'c', mtWarning, "
                        "[mbOK], +(-0));",
                        keeps,
                        withTarget(describe({"a", "b", "", "c"}, Warning, {OK}, false), keeps)},
        HandWrittenCase{"ReturnThenLineFeedIsOneBreakAcrossPieces",
                        "MessageDlg ('a'#13 + sLineBreak + 'b'#13 + #10'c'#13 + LineEnding + #10, "
                        "mtWarning, [mbOK], $00);",
                        keeps,
                        withTarget(describe({"a", "b", "c", "", ""}, Warning, {OK}, false), keeps)},
        HandWrittenCase{"SetsAddedAndSubtracted",
                        "MessageDlg ('?', mtWarning, mbYesNo + [mbCancel] - [mbNo] + [mbOK], (0));",
                        keeps,
                        withTarget(describe({"?"}, Warning, {Yes, OK, Cancel}, false), keeps)},
        HandWrittenCase{"SetsIntersectedBeforeAdded",
                        "MessageDlg ('?', mtWarning, [mbHelp] + mbYesNoCancel * (mbOKCancel + "
                        "[mbNo]), 0);",
                        keeps,
                        withTarget(describe({"?"}, Warning, {No, Cancel, Help}, false), keeps)},
        HandWrittenCase{"RangesInTheOrderOfTMsgDlgBtn",
                        "MessageDlg ('?', mtWarning, [mbYes..mbCancel, mbAll..Dialogs.mbYesToAll, "
                        "mbHelp..mbAbort], 0);",
                        keeps,
                        withTarget(describe({"?"}, Warning,
                                            {Yes, No, OK, Cancel, All, NoToAll, YesToAll}, false),
                                   keeps)},
        HandWrittenCase{
            "UnitsOfTheTypesAndResults",
            "Dialogs.QuestionDlg ('', 'x', System.UITypes.TMsgDlgType.mtWarning, "
            "[UITypes.mrOK, Dialogs.mrNo, 'Nein'], 0)",
            keeps,
            withTarget(withCaptions(describe({"x"}, Warning, {No, OK}, false), {{No, "Nein"}}),
                       newestTarget(isLazarus))},
        HandWrittenCase{
            "NestedCommentsForLazarus",
            "{ { TODO } MessageDlg ('commented out', mtError, [mbOK], 0); }\n"
            "(* (* *) MessageDlg ('nor', mtError, [mbOK], 0); *)\n"
            "MessageDlg ('live', mtWarning, [mbOK], 0);",
            newestTarget(isLazarus),
            withTarget(describe({"live"}, Warning, {OK}, false), newestTarget(isLazarus))},
        HandWrittenCase{"FlatCommentsForDelphi",
                        "{ { TODO } MessageDlg ('live in Delphi', mtError, [mbOK], 0); }", keeps,
                        withTarget(describe({"live in Delphi"}, Error, {OK}, false), keeps)},
        HandWrittenCase{"ModeDirectiveInTheCode",
                        "{$MODE ObjFPC}{$H+}\n{ { } MessageDlg ('no', mtError, [mbOK], 0); }\n"
                        "MessageDlg ('yes', mtWarning, [mbOK], 0);",
                        keeps, withTarget(describe({"yes"}, Warning, {OK}, false), keeps)},
        HandWrittenCase{
            "QuestionDlgStaysLazarusWhateverFollows",
            "if QuestionDlg ('', 'x', mtWarning, [mrOK, mrCancel], 0) = mrHelp then", keeps,
            withTarget(describe({"x"}, Warning, {OK, Cancel}, true), newestTarget(isLazarus))},
        HandWrittenCase{"TwoEmptyLines", "MessageDlg ('' + #13#10 + '', mtWarning, [mbOK], 0);",
                        keeps, withTarget(describe({"", ""}, Warning, {OK}, false), keeps)},
        HandWrittenCase{
            "LongMessage", "MessageDlg ('" + repeated(100000, "ab''") + "', mtWarning, [mbOK], 0);",
            keeps, withTarget(describe({repeated(100000, "ab''")}, Warning, {OK}, false), keeps)},
        HandWrittenCase{"FirstCallOnlyAndNotInStringsOrComments",
                        "ShowMessage ('MessageDlg (''no'')'); { MessageDlg ('nor', mtError, "
                        "[mbOK], 0) } MessageDlgPos ('x', mtError, [mbOK], 0, 1, 2);\n"
                        "MessageDlg ('first', mtError, [mbOK], 0);\n"
                        "MessageDlg ('second', mtWarning, [mbOK], 0);",
                        keeps, withTarget(describe({"first"}, Error, {OK}, false), keeps)},
        HandWrittenCase{"YesNo", "MessageDlg ('?', mtConfirmation, mbYesNo, 0)", keeps,
                        withTarget(describe({"?"}, Confirmation, {Yes, No}, false), keeps)},
        HandWrittenCase{"YesNoCancel", "MessageDlg ('?', mtConfirmation, Dialogs.mbYesNoCancel, 0)",
                        keeps,
                        withTarget(describe({"?"}, Confirmation, {Yes, No, Cancel}, false), keeps)},
        HandWrittenCase{"OKCancel", "MessageDlg ('?', mtConfirmation, MBOKCANCEL, 0)", keeps,
                        withTarget(describe({"?"}, Confirmation, {OK, Cancel}, false), keeps)},
        HandWrittenCase{"AbortRetryIgnore", "MessageDlg ('?', mtError, mbAbortRetryIgnore, 0)",
                        keeps,
                        withTarget(describe({"?"}, Error, {Abort, Retry, Ignore}, false), keeps)},
        HandWrittenCase{"AbortIgnore", "MessageDlg ('?', mtError, mbAbortIgnore, 0)", keeps,
                        withTarget(describe({"?"}, Error, {Abort, Ignore}, false), keeps)},
        HandWrittenCase{
            "YesAllNoAllCancel", "MessageDlg ('?', mtWarning, mbYesAllNoAllCancel, $0)", keeps,
            withTarget(describe({"?"}, Warning, {Yes, No, Cancel, YesToAll, NoToAll}, false),
                       keeps)},
        HandWrittenCase{"InACase",
                        "case MessageDlg('?', mtConfirmation, [mbYes, mbNo], 0) of\n"
                        "  mrYes: Save;\n  mrNo: begin end;\nend;",
                        keeps, withTarget(describe({"?"}, Confirmation, {Yes, No}, true), keeps)},
        HandWrittenCase{"ComparedEqual",
                        "if MessageDlg('?', mtConfirmation, mbYesNo, 0) = mrYes then Close;", keeps,
                        withTarget(describe({"?"}, Confirmation, {Yes, No}, true), keeps)},
        HandWrittenCase{"ComparedUnequal",
                        "if MessageDlg('?', mtConfirmation, mbYesNo, 0)<>mrNo then Close;", keeps,
                        withTarget(describe({"?"}, Confirmation, {Yes, No}, true), keeps)},
        HandWrittenCase{"Assigned", "Answer := MessageDlg('?', mtConfirmation, mbYesNo, 0);", keeps,
                        withTarget(describe({"?"}, Confirmation, {Yes, No}, false), keeps)},
        HandWrittenCase{"DefaultButtonKeepsATargetThatTakesIt",
                        "MessageDlg ('?', mtWarning, [mbYes, mbNo], 0, TMsgDlgBtn.mbNo);", keeps,
                        withTarget(describe({"?"}, Warning, {Yes, No}, false), keeps, No)},
        HandWrittenCase{"DefaultButtonChoosesTheNewestTargetThatTakesIt",
                        "MessageDlg ('?', mtWarning, [mbYes, mbNo], 0, mbNo);",
                        newestTarget(lacksDefaultButton),
                        withTarget(describe({"?"}, Warning, {Yes, No}, false),
                                   newestTarget(takesDefaultButton), No)},
        HandWrittenCase{
            "HelpBranchChoosesTheNewestTargetWithMrHelp",
            "case MessageDlg ('?', mtWarning, [mbOK, mbHelp], 0) of\n"
            "  mrOK: case X of 1: begin end; end;\n  mrHelp: ShowHelp;\nend;",
            newestTarget(lacksHelpResult),
            withTarget(describe({"?"}, Warning, {OK, Help}, true), newestTarget(hasHelpResult))},
        HandWrittenCase{
            "ComparisonWithMrHelpChoosesATargetWithIt",
            "if mrHelp = MessageDlg ('?', mtWarning, [mbOK, mbHelp], 0) then",
            newestTarget(lacksHelpResult),
            withTarget(describe({"?"}, Warning, {OK, Help}, true), newestTarget(hasHelpResult))},
        HandWrittenCase{
            "HelpButtonWithoutItsResultKeepsTheTarget",
            "case MessageDlg ('?', mtWarning, [mbOK, mbHelp], 0) of\n"
            "  mrOK: begin end;\nend; x := mrHelp;",
            newestTarget(lacksHelpResult),
            withTarget(describe({"?"}, Warning, {OK, Help}, true), newestTarget(lacksHelpResult))},
        HandWrittenCase{
            "CodeCutShortAfterTheCall",
            "case MessageDlg ('?', mtWarning, [mbOK, mbHelp], 0) of\n"
            "  mrHelp: ShowMessage ('not closed\n  mrOK: { nor this",
            newestTarget(lacksHelpResult),
            withTarget(describe({"?"}, Warning, {OK, Help}, true), newestTarget(hasHelpResult))},
        HandWrittenCase{"QuestionDlgIsLazarus",
                        "case QuestionDlg ('', 'Save changes?', mtConfirmation, [mrYes, 'Save', "
                        "mrNo, 'Don''t Save', mrCancel, 'IsDefault'], 0) of",
                        keeps,
                        withTarget(withCaptions(describe({"Save changes?"}, Confirmation,
                                                         {Yes, No, Cancel}, true),
                                                {{Yes, "Save"}, {No, "Don't Save"}}),
                                   newestTarget(isLazarus), Cancel)},
        // Both Lazarus targets write it; the chosen one stays.
        HandWrittenCase{
            "QuestionDlgKeepsTheQtTarget",
            "QuestionDlg ('', 'x', mtWarning, [mrOK, 'Go', mrCancel], 0)", LazarusQt,
            withTarget(withCaptions(describe({"x"}, Warning, {OK, Cancel}, false), {{OK, "Go"}}),
                       LazarusQt)},
        HandWrittenCase{"QuestionDlgCaptionsAsWrittenOrDefaultFirst",
                        "QuestionDlg ('', 'x', mtWarning, [mrOK, 'IsDefault', '&OK', mrAbort, "
                        "'Stop' + ' now'], 0)",
                        keeps,
                        withTarget(withCaptions(describe({"x"}, Warning, {OK, Abort}, false),
                                                {{OK, "&OK"}, {Abort, "Stop now"}}),
                                   newestTarget(isLazarus), OK)},
        HandWrittenCase{
            "SixArgumentsNeedADelphiThatTakesCaptions",
            "MessageDlg ('Save?', mtConfirmation, mbYesNoCancel, 0, mbCancel, "
            "['Save', 'Don''t Save', 'Cancel'])",
            newestTarget(isLazarus),
            withTarget(withCaptions(describe({"Save?"}, Confirmation, {Yes, No, Cancel}, false),
                                    {{Yes, "Save"}, {No, "Don't Save"}}),
                       newestTarget(delphiWithCaptions), Cancel)},
        HandWrittenCase{"FewerCaptionsThanButtons",
                        "MessageDlg ('?', mtWarning, [mbAbort, mbIgnore], 0, mbAbort, ['Stop'])",
                        newestTarget(delphiWithCaptions),
                        withTarget(withCaptions(describe({"?"}, Warning, {Abort, Ignore}, false),
                                                {{Abort, "Stop"}}),
                                   newestTarget(delphiWithCaptions), Abort)}),
    NamedCase());

// One piece of code the reader must refuse, with the exact complaint. As in HandWrittenCase, the
// name from the base comes first in the braces.
struct RefusalCase : NamedRow
{
    // Need not lack a call altogether to count as having none: in NoCall the name MessageDlg
    // stands only in a string and in a line comment, and neither is taken for a call.
    std::string code;
    // The place stands at the end of the complaint, unless the way comments were read mattered;
    // then the note on the mode follows it, as in CommentsReadInTheTargetsMode. Rewording a
    // message in the reader means changing it here too.
    std::string error; // the whole message, with where it is
    std::size_t line;
    // Counted from 1 in characters, not in UTF-8 bytes: in QualifiedConstant the é before
    // Texts.Greeting counts once, which puts the name at column 19 and not 20. Where the code ends
    // too early the column is one past the last character, 27 for the 26 characters of
    // CallCutShort.
    std::size_t column;
};

// Separate from HandWritten because the row type is part of the fixture: a refusal has a message
// and a place to check where an accepted call has a description.
class Refusal : public testing::TestWithParam<RefusalCase>
{
};

// The text and the numbers are checked apart, because the error carries the line and column twice:
// written out in its message and as values of their own.
TEST_P(Refusal, NamesWhatAndWhere)
{
    try {
        // Target 0 is used for every row. It matters for CommentsReadInTheTargetsMode, which
        // expects this target to end a comment at its first closer: a target that nests comments
        // would take that whole row for one comment and find no call in it.
        ReadDialogCode(GetParam().code, 0);
        // Reached only when nothing was thrown. Catching by hand, in place of EXPECT_THROW, leaves
        // the error at hand for the three checks below.
        ADD_FAILURE() << "read without an error";
    } catch (const TCodeReadError& error) {
        // One side is a std::string, so this compares the characters and not two pointers.
        EXPECT_EQ(error.what(), GetParam().error);
        EXPECT_EQ(error.line(), GetParam().line);
        EXPECT_EQ(error.column(), GetParam().column);
    }
}

// The place is that of the part at fault, not of the call. A button given twice is reported where
// it stands the second time: mbYes..mbCancel already covers mbNo, so the mbNo after that range is
// named at column 47. An empty set is reported where the set begins, even when a subtraction
// empties it. Character codes from 128 to 255 are refused unless written with four hexadecimal
// digits, so #233, #$e9 and #$085 fail here, while #$00E9 is accepted in the Forms suite.
INSTANTIATE_TEST_SUITE_P(
    Calls, Refusal,
    testing::Values(
        RefusalCase{"NoCall", "ShowMessage ('MessageDlg');\n// MessageDlg ('x', mtError, [], 0)",
                    "There is no MessageDlg or QuestionDlg call in the code", 0, 0},
        RefusalCase{"EmptyCode", "", "There is no MessageDlg or QuestionDlg call in the code", 0,
                    0},
        RefusalCase{"ResourceString", "MessageDlg (rsSaveChanges, mtWarning, [mbOK], 0);",
                    "The message uses rsSaveChanges, whose text is not in the code (line 1, "
                    "column 13)",
                    1, 13},
        RefusalCase{"FunctionCall",
                    "if MessageDlg (Format ('%d files', [N]), mtWarning, [mbOK], 0) = mrOK",
                    "The message calls Format, whose result is not in the code (line 1, column "
                    "16)",
                    1, 16},
        RefusalCase{"ConstantBetweenLiterals",
                    "\n\n  MessageDlg ('a' +\n    CRLF + 'b', mtWarning, [mbOK], 0);",
                    "The message uses CRLF, whose text is not in the code (line 4, column 5)", 4,
                    5},
        RefusalCase{"QualifiedConstant", "MessageDlg ('é' + Texts.Greeting, mtError, [mbOK], 0)",
                    "The message uses Texts.Greeting, whose text is not in the code (line 1, "
                    "column 19)",
                    1, 19},
        RefusalCase{"HelpContext", "MessageDlg ('x', mtWarning, [mbOK], 42);",
                    "The help context is \"42\"; Brevane writes 0 and reads no other (line 1, "
                    "column 37)",
                    1, 37},
        RefusalCase{"HelpContextName", "MessageDlg ('x', mtWarning, [mbOK], HelpCtx);",
                    "The help context is \"HelpCtx\"; Brevane writes 0 and reads no other (line 1, "
                    "column 37)",
                    1, 37},
        RefusalCase{"CodeAbove127", "MessageDlg ('caf' + #233, mtWarning, [mbOK], 0);",
                    "#233 stands for another character in each code page and compiler; write the "
                    "character itself or #$00E9 (line 1, column 21)",
                    1, 21},
        RefusalCase{"TwoHexDigitsAbove127", "MessageDlg ('caf'#$e9, mtWarning, [mbOK], 0);",
                    "#$e9 stands for another character in each code page and compiler; write the "
                    "character itself or #$00E9 (line 1, column 18)",
                    1, 18},
        RefusalCase{"ThreeHexDigitsAbove127", "MessageDlg (#$085, mtWarning, [mbOK], 0);",
                    "#$085 stands for another character in each code page and compiler; write "
                    "the character itself or #$0085 (line 1, column 13)",
                    1, 13},
        RefusalCase{"CodeBeyondOneUnit", "MessageDlg (#$1F600, mtWarning, [mbOK], 0);",
                    "#$1F600 is more than one character code can hold; write the character "
                    "itself (line 1, column 13)",
                    1, 13},
        RefusalCase{"HalfACharacter", "MessageDlg ('a'#$D83D'b', mtWarning, [mbOK], 0);",
                    "This character code is half of a character whose other half does not follow "
                    "it (line 1, column 16)",
                    1, 16},
        RefusalCase{"StringNotClosed", "MessageDlg ('abc, mtWarning, [mbOK], 0);\nx := 'y';",
                    "Read Code cannot read a string that is not closed on its line (line 1, "
                    "column 13)",
                    1, 13},
        RefusalCase{"CommentNotClosed", "MessageDlg ('abc', { mtWarning, [mbOK], 0);",
                    "Read Code cannot read a comment that is never closed (line 1, column 20)", 1,
                    20},
        RefusalCase{"TypeFromAVariable", "MessageDlg ('x', DlgType, [mbOK], 0);",
                    "\"DlgType\" is not one of the five dialog types (line 1, column 18)", 1, 18},
        RefusalCase{"ButtonNotInTheTable", "MessageDlg ('x', mtWarning, [mbOK, mbClose], 0);",
                    "\"mbClose\" is not one of the eleven buttons (line 1, column 36)", 1, 36},
        RefusalCase{"ButtonsFromAVariable", "MessageDlg ('x', mtWarning, Buttons, 0);",
                    "\"Buttons\" is not a button set whose buttons are known (line 1, column 29)",
                    1, 29},
        RefusalCase{"ButtonTwice", "MessageDlg ('x', mtWarning, [mbOK, mbNo, mbOK], 0);",
                    "mbOK stands twice in the button set, which the compilers refuse (line 1, "
                    "column 42)",
                    1, 42},
        RefusalCase{"ButtonTwiceInARange",
                    "MessageDlg ('x', mtWarning, [mbYes..mbCancel, mbNo], 0);",
                    "mbNo stands twice in the button set, which the compilers refuse (line 1, "
                    "column 47)",
                    1, 47},
        RefusalCase{"NoButtons", "MessageDlg ('x', mtWarning, [], 0);",
                    "The call has no buttons: the dialog Brevane describes always has one (line 1, "
                    "column 29)",
                    1, 29},
        RefusalCase{"NoButtonsLeft", "MessageDlg ('x', mtWarning, mbYesNo - [mbYes, mbNo], 0);",
                    "The call has no buttons: the dialog Brevane describes always has one (line 1, "
                    "column 29)",
                    1, 29},
        RefusalCase{"OneButtonForASet", "MessageDlg ('x', mtWarning, mbOK, 0);",
                    "mbOK is one button where a set belongs: write [mbOK] (line 1, column 29)", 1,
                    29},
        RefusalCase{"DigitsApart", "MessageDlg ('x', mtWarning, [mbOK], 0_0);",
                    "Read Code expected \")\" to close the call, but found \"_0\" (line 1, "
                    "column 38)",
                    1, 38},
        RefusalCase{"DirectiveInTheMessage",
                    "MessageDlg ({$IFDEF DEBUG}'Debug build: ' + {$ENDIF}'Save?', mtWarning, "
                    "[mbOK], 0);",
                    "A compiler directive stands inside the call: which code it compiles depends "
                    "on what is defined when it is compiled, which the code does not say (line 1, "
                    "column 13)",
                    1, 13},
        RefusalCase{"DirectiveInTheButtons",
                    "MessageDlg ('x', mtWarning, [mbYes, mbNo{$IFDEF WITHCANCEL}, "
                    "mbCancel{$ENDIF}], 0);",
                    "A compiler directive stands inside the call: which code it compiles depends "
                    "on what is defined when it is compiled, which the code does not say (line 1, "
                    "column 41)",
                    1, 41},
        RefusalCase{"MethodOfTheSameName", "Self.MessageDlg ('x', mtWarning, [mbOK], 0);",
                    "Self.MessageDlg is not the MessageDlg of the Dialogs unit, which Read Code "
                    "reads: write it alone or after Dialogs. or Vcl.Dialogs. (line 1, column 1)",
                    1, 1},
        RefusalCase{"FieldsUnit", "Form1.Dialogs.MessageDlg ('x', mtWarning, [mbOK], 0);",
                    "Form1.Dialogs.MessageDlg is not the MessageDlg of the Dialogs unit, which "
                    "Read Code reads: write it alone or after Dialogs. or Vcl.Dialogs. (line 1, "
                    "column 1)",
                    1, 1},
        RefusalCase{"TypeOfAnotherUnit", "MessageDlg ('x', Forms.mtWarning, [mbOK], 0);",
                    "\"Forms.mtWarning\" is not one of the five dialog types (line 1, column 18)",
                    1, 18},
        RefusalCase{"QuestionDlgOfTheVcl",
                    "Vcl.Dialogs.QuestionDlg ('', 'x', mtWarning, [mrOK], 0);",
                    "Vcl.Dialogs has no QuestionDlg: it is the LCL's (line 1, column 1)", 1, 1},
        RefusalCase{"QuestionDlgTwoDefaults",
                    "QuestionDlg ('', 'x', mtWarning, [mrOK, 'IsDefault', mrCancel, 'IsDefault'], "
                    "0);",
                    "A second \"IsDefault\" stops the LCL's QuestionDlg with an error (line 1, "
                    "column 64)",
                    1, 64},
        RefusalCase{
            "QuestionDlgEmptyCaption", "QuestionDlg ('', 'x', mtWarning, [mrOK, '' + ''], 0);",
            "An empty caption stops the LCL's QuestionDlg with an error (line 1, column 41)", 1,
            41},
        RefusalCase{"QuestionDlgHelp", "QuestionDlg ('', 'x', mtWarning, [mrOK, mrHelp], 0);",
                    "mrHelp is declared by no LCL unit: QuestionDlg has no Help button (line 1, "
                    "column 41)",
                    1, 41},
        RefusalCase{"QuestionDlgResultTwice",
                    "QuestionDlg ('', 'x', mtWarning, [mrYes, 'One', mrYes, 'Two'], 0);",
                    "mrYes stands twice in the buttons, and the description holds each button once "
                    "(line 1, column 49)",
                    1, 49},
        RefusalCase{"QuestionDlgNoButtons", "QuestionDlg ('', 'x', mtWarning, [], 0);",
                    "The call has no buttons: the dialog Brevane describes always has one (line 1, "
                    "column 34)",
                    1, 34},
        RefusalCase{
            "CommentsReadInTheTargetsMode", "{ { } MessageDlg ('x', mtWarning, [mbOK], 1); }",
            "The help context is \"1\"; Brevane writes 0 and reads no other (line 1, column "
            "43). Comments were read as Free Pascal reads them in Delphi mode (the mode "
            "of the chosen target): a comment ends at its first closer, whatever it holds.",
            1, 43},
        RefusalCase{"DefaultButtonNotChosen", "MessageDlg ('x', mtWarning, [mbOK], 0, mbNo);",
                    "The default button mbNo is not one of the call's buttons (line 1, column 40)",
                    1, 40},
        RefusalCase{"MoreCaptionsThanButtons",
                    "MessageDlg ('x', mtWarning, [mbOK], 0, mbOK, ['Fine', 'Extra']);",
                    "This caption has no button: the call has fewer buttons than captions (line "
                    "1, column 55)",
                    1, 55},
        RefusalCase{"QuestionDlgTitle", "QuestionDlg ('Save', 'x', mtWarning, [mrOK], 0);",
                    "The dialog's own title \"Save\" cannot be kept: Brevane writes QuestionDlg "
                    "with the standard title (line 1, column 14)",
                    1, 14},
        RefusalCase{"QuestionDlgCancelButton",
                    "QuestionDlg ('', 'x', mtWarning, [mrOK, mrCancel, 'IsCancel'], 0);",
                    "\"IsCancel\" names the button that Escape presses, which the description "
                    "cannot hold (line 1, column 51)",
                    1, 51},
        RefusalCase{"QuestionDlgCaptionFirst", "QuestionDlg ('', 'x', mtWarning, ['Go', mrOK], 0);",
                    "A caption or \"IsDefault\" must follow the result of its button (line 1, "
                    "column 35)",
                    1, 35},
        RefusalCase{
            "QuestionDlgResultNotInTheTable",
            "QuestionDlg ('', 'x', mtWarning, [mrOK, mrClose], 0);",
            "\"mrClose\" is not the result of one of the eleven buttons (line 1, column 41)", 1,
            41},
        RefusalCase{"CallCutShort", "MessageDlg ('x', mtWarning",
                    "Read Code expected \",\" after the dialog type, but found the end of the code "
                    "(line 1, column 27)",
                    1, 27},
        RefusalCase{"LiteralsApartWithoutPlus", "MessageDlg ('a' #13#10 'b', mtWarning, [mbOK], 0)",
                    "Read Code expected \",\" after the message, but found \"#13#10\" (line 1, "
                    "column 17)",
                    1, 17},
        RefusalCase{"MoreArguments", "MessageDlg ('x', mtWarning, [mbOK], 0, mbOK, [], 1)",
                    "Read Code expected \")\" to close the call, but found \",\" (line 1, column "
                    "48)",
                    1, 48}),
    NamedCase());

// Where the two modes read the comments differently, the reading says which mode it followed.
TEST(ReadDialogCall, SaysWhichModeReadTheCommentsWhenItMattered)
{
    // A target whose mode nests comments, which the second case relies on and the third overrides
    // with a directive in the code.
    const std::size_t lazarus = newestTarget(isLazarus);
    // In the first case no comment holds another opener, so both modes agree and no note is due.
    // In the second the outer comment runs to the second closer only if comments nest. In the
    // third the {$mode} directive outweighs the target: the inner brace does not nest, so the
    // comment ends at the one closer there is and the call after it is read.
    const struct
    {
        std::string code;
        std::size_t target;
        // Empty when the mode made no difference. Otherwise it names the mode, where the mode came
        // from (the chosen target or the code's own directive), and the rule that follows from it.
        std::string note;
    } cases[] = {
        {"MessageDlg ('x' { a } (* b *), mtWarning, [mbOK], 0);", lazarus, ""},
        {"(* (* *) *) MessageDlg ('x', mtWarning, [mbOK], 0);", lazarus,
         "Comments were read as Free Pascal reads them in objfpc mode (the mode of the chosen "
         "target): a comment inside another of its kind nests."},
        {"{$mode delphi}{ { } MessageDlg ('x', mtWarning, [mbOK], 0);", lazarus,
         "Comments were read as Free Pascal reads them in Delphi mode (the code's {$mode} "
         "directive): a comment ends at its first closer, whatever it holds."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The note comes with the result of ReadDialogCall, so a successful reading has it too;
        // ReadDialogCode returns the description alone, and there the note shows only in the text
        // of an error.
        EXPECT_EQ(ReadDialogCall(c.code, c.target).note, c.note);
    }
}

// A selection is read alone, and what it holds is placed in the whole code.
TEST(ReadDialogCode, ReadsTheSelectionAndPlacesErrorsInTheWholeCode)
{
    // Only the second call is faulty: its help context is X where 0 is required. An error thus
    // shows that the second call was read, and a clean reading that the first one was.
    const std::string code = "MessageDlg ('First', mtError, [mbOK], 0);\n"
                             "MessageDlg ('Second', mtWarning, [mbOK], X);\n";
    const std::size_t second = code.find("MessageDlg ('Second'");
    // The last two arguments are offsets into the whole code, the start and the end of the
    // selection, with the end itself left out.
    EXPECT_EQ(ReadDialogCode(code, 0, 0, second).MessageLines, Lines{"First"});
    try {
        // If the start of the selection were ignored, the first call would be read without
        // complaint and the failure below would be reported.
        ReadDialogCode(code, 0, second, code.size());
        ADD_FAILURE() << "read without an error";
    } catch (const TCodeReadError& error) {
        EXPECT_EQ(error.line(), 2u);
        // The column of X. The selection starts at the beginning of a line, so the column is the
        // same in the selection and in the whole code, and only the line shows the shift.
        EXPECT_EQ(error.column(), 42u);
    }
    try {
        // The text searched for occurs only in the second call, as the first has mtError, so the
        // selection stops right after the closing quote of 'Second'. The reader must treat that as
        // the end of the code although the rest of the call follows it.
        ReadDialogCode(code, 0, second, code.find(", mtWarning"));
        ADD_FAILURE() << "read without an error";
    } catch (const TCodeReadError& error) {
        // Both sides are C strings here, so EXPECT_STREQ is needed: EXPECT_EQ would compare their
        // addresses. The end is placed at column 21, where the comma stands in the whole code: 12
        // characters up to the bracket and 8 for the quoted word come before it.
        EXPECT_STREQ(error.what(), "Read Code expected \",\" after the message, but found the end "
                                   "of the code (line 2, column 21)");
    }
}

} // namespace
