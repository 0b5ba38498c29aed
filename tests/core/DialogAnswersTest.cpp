// What a dialog answers to Escape and which button is its default, as the window's line and the
// preview read them.

#include "DialogAnswers.h"
#include "DescribeDialog.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

// One dialog with the two answers expected for it. The description carries the target, so the same
// buttons can appear in several rows with different answers.
struct AnswerCase : NamedRow
{
    DialogDescription description;
    // Empty where the look makes none of the chosen buttons the default, as for No and Cancel with
    // Delphi113.
    std::optional<std::size_t> defaultButton;
    // The whole sentence: Escape and close are named together when both give the same result, and
    // apart when they differ.
    const char* escape;
};

class Answers : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(Answers, DefaultButtonAndEscape)
{
    // Both functions get the same description, so a row also shows that the default button and the
    // Escape answer are settled separately: with Yes and No for Delphi12 the default is Yes, yet
    // Escape gives mrCancel.
    EXPECT_EQ(DefaultButtonOf(GetParam().description), GetParam().defaultButton);
    EXPECT_EQ(EscapeSummary(GetParam().description), GetParam().escape);
}

// In the classic rows Escape goes to Cancel if it is chosen, else to No, else to OK: Yes, No,
// Cancel gives mrCancel, Yes and No give mrNo, OK and Help give mrOK, and Abort, Retry, Ignore
// leave it without effect. Closing the window gives mrCancel in every row. A default named in the
// description wins for Delphi104 but is passed over for DelphiBefore2007, where Yes stays the
// default.
INSTANTIATE_TEST_SUITE_P(
    Looks, Answers,
    testing::Values(
        AnswerCase{"TaskDialogCancelsWhereCodeExpectsNo",
                   forTarget(describe({}, Confirmation, {Yes, No}, false), Delphi12), Yes,
                   "Escape and close: mrCancel"},
        AnswerCase{"TaskDialogPicksNoneOfItsOrder",
                   forTarget(describe({}, Confirmation, {No, Cancel}, false), Delphi113),
                   std::nullopt, "Escape and close: mrCancel"},
        AnswerCase{"NamedDefaultWins",
                   forTarget(describe({}, Confirmation, {Yes, No, OK}, false), Delphi104, No), No,
                   "Escape and close: mrCancel"},
        AnswerCase{"ClassicFormEscapeIsNo",
                   forTarget(describe({}, Warning, {Yes, No}, false), DelphiBefore2007), Yes,
                   "Escape: mrNo, close: mrCancel"},
        AnswerCase{"ClassicFormIgnoresANamedDefaultItCannotTake",
                   forTarget(describe({}, Warning, {Yes, No}, false), DelphiBefore2007, No), Yes,
                   "Escape: mrNo, close: mrCancel"},
        AnswerCase{"ClassicFormCancelBeforeNo",
                   forTarget(describe({}, Warning, {Yes, No, Cancel}, false), DelphiStyled), Yes,
                   "Escape and close: mrCancel"},
        AnswerCase{"ClassicFormOkAnswersEscape",
                   forTarget(describe({}, Warning, {OK, Help}, false), DelphiStyled104), OK,
                   "Escape: mrOK, close: mrCancel"},
        AnswerCase{"ClassicFormEscapeDoesNothing",
                   forTarget(describe({}, Error, {Abort, Retry, Ignore}, false), DelphiStyled),
                   Retry, "Escape: nothing, close: mrCancel"},
        AnswerCase{"LazarusCancelsWhereCodeExpectsNo",
                   forTarget(describe({}, Warning, {No, Cancel}, false), Lazarus), Cancel,
                   "Escape and close: mrCancel"},
        AnswerCase{"LazarusAddsOkToALoneHelp",
                   forTarget(describe({}, Information, {Help}, false), Lazarus), OK,
                   "Escape and close: mrCancel"},
        // Qt would press a lone OK on Escape; the LCL's filter cancels first.
        AnswerCase{"LazarusQtCancelsALoneOk",
                   forTarget(describe({}, Information, {OK}, false), LazarusQt), OK,
                   "Escape and close: mrCancel"},
        AnswerCase{"LazarusQtRetryBeforeAbort",
                   forTarget(describe({}, Error, {Abort, Retry, Ignore}, false), LazarusQt), Retry,
                   "Escape and close: mrCancel"},
        AnswerCase{"LazarusQtAddsOkToALoneHelp",
                   forTarget(describe({}, Information, {Help}, false), LazarusQt), OK,
                   "Escape and close: mrCancel"}),
    NamedCase());

TEST(ShownCaption, OwnCaptionWhereTheTargetTakesItOtherwiseTheLooksOwn)
{
    // Only Yes gets a caption, so No shows what a button falls back to within the same dialog.
    const DialogDescription described =
        withCaptions(describe({}, Information, {Yes, No}, false), {{Yes, "&Save"}});
    EXPECT_EQ(ShownCaption(forTarget(described, Delphi12), Yes), "&Save");
    EXPECT_EQ(ShownCaption(forTarget(described, Delphi12), No), "&No");
    EXPECT_EQ(ShownCaption(forTarget(described, Lazarus), Yes), "&Save");
    // This target takes no captions, so "&Save" is ignored and the look's own "&Yes" is shown.
    EXPECT_EQ(ShownCaption(forTarget(described, DelphiXE2), Yes), "&Yes");
    EXPECT_EQ(ShownCaption(forTarget(described, DelphiStyled104), Yes), "&Save");
    EXPECT_EQ(ShownCaption(forTarget(described, LazarusQt), Yes), "&Save");
}

// A QuestionDlg's Cancel without a caption of its own is the LCL's "Cancel" under GTK2 too, where
// MessageDlg's is GTK's stock "_Cancel".
TEST(ShownCaption, QuestionDlgGivesTheLclsCaptionWhereTheCallGivesNone)
{
    const DialogDescription plain = describe({}, Information, {Yes, Cancel}, false);
    EXPECT_EQ(ShownCaption(forTarget(plain, Lazarus), Cancel), "&Cancel");
    // The caption belongs to Yes, yet it is Cancel that changes from "&Cancel" to "Cancel": one
    // captioned button is enough to change the call, and with it the captions of the others.
    EXPECT_EQ(ShownCaption(forTarget(withCaptions(plain, {{Yes, "&Save"}}), Lazarus), Cancel),
              "Cancel");
    EXPECT_EQ(ShownCaption(forTarget(withCaptions(plain, {{Yes, "&Save"}}), LazarusQt), Cancel),
              "Cancel");
}

// GTK2 shows its own stock caption for Cancel; the Qt widget set shows the LCL's.
TEST(ShownCaption, EachLazarusLookItsOwnCancel)
{
    const DialogDescription described = describe({}, Information, {OK, Cancel}, false);
    EXPECT_EQ(ShownCaption(forTarget(described, Lazarus), Cancel), "&Cancel");
    EXPECT_EQ(ShownCaption(forTarget(described, LazarusQt), Cancel), "Cancel");
    // OK keeps its ampersand in the same look that shows Cancel without one, so the ampersand
    // cannot be added or removed for a whole look at once.
    EXPECT_EQ(ShownCaption(forTarget(described, LazarusQt), OK), "&OK");
}

TEST(Answers, TargetPastTheTableIsRejected)
{
    // 99 is no target of the table; it must end in an exception and not in the answer of some
    // other look.
    EXPECT_THROW(EscapeSummary(forTarget(describe({}, Information, {OK}, false), Target(99))),
                 std::invalid_argument);
}
