// The check of Pascal units: which dialog calls it reports, on which targets, and where.

#include "SourceCheck.h"
#include "CheckMessages.h"
#include "DescribeDialog.h"
#include "NamedCase.h"
#include "PathFormUnits.h"
#include "TargetFamilies.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Counts every Lazarus target as lacking the captions argument, whatever its takesCaptions flag
// says; for the others the flag decides.
bool withoutCaptions(const DialogTarget& t)
{
    return IsLazarusTarget(t) || !t.takesCaptions;
}
// Has no special case for Lazarus, unlike withoutCaptions. The two filters can therefore give
// different rows for the same call, which is why DelphiCaptions expects two findings.
bool withoutDefaultButton(const DialogTarget& t)
{
    return !t.takesDefaultButton;
}
bool withoutHelpResult(const DialogTarget& t)
{
    return !t.hasHelpResult;
}

// Turns a filter into the form in which the check reports targets: row numbers, rising, each once.
// The results are compared as whole vectors, so a finding that names the right rows in another
// order fails as well.
std::vector<std::size_t> rowsWhere(TargetFilter filter)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < DialogTargets.size(); ++i) {
        if (filter(DialogTargets[i]))
            rows.push_back(i);
    }
    return rows;
}

// Stands in this file's unnamed namespace, so it does not clash with the function of the same name
// in the robustness test.
std::vector<std::size_t> everyTarget()
{
    std::vector<std::size_t> rows(DialogTargets.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Holds no state; it ties the test below to rows of CheckCase. Both lists of rows further down are
// run through the same test body.
class Check : public testing::TestWithParam<CheckCase>
{
};

TEST_P(Check, ReportsExactlyTheExpectedFindings)
{
    const CheckCase& c = GetParam();
    const SourceCheck check = CheckPascalSource(unitWith(c.body), everyTarget(), c.utf8);
    // Has to be an ASSERT: the loop below indexes the check's findings by the expected count, and
    // a shorter list would be read past its end. The first message is printed on failure, with the
    // empty list handled so that it is not indexed either.
    ASSERT_EQ(check.findings.size(), c.findings.size())
        << (check.findings.empty() ? "" : check.findings[0].message);
    // Pairs findings by position, so the check's order is tested too. When two rules report on one
    // line, the row must list them in the order the check gives.
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        EXPECT_EQ(check.findings[i].ruleId, c.findings[i].rule) << check.findings[i].message;
        EXPECT_EQ(check.findings[i].line, c.findings[i].line);
        EXPECT_EQ(check.findings[i].targets, rowsWhere(c.findings[i].targets))
            << check.findings[i].message;
    }
    // Keeps silence from passing as a verdict: a row without findings still fails if the check set
    // a call aside that it was expected to judge.
    EXPECT_EQ(check.skipped.size(), c.skipped);
    // Where a finding is expected, a call must have been counted. Rows without findings ask for
    // nothing here, because one such as TextInCommentsAndStrings holds its calls only inside
    // comments and a string.
    EXPECT_GE(check.calls, c.findings.empty() ? 0 : 1);
}

using namespace RuleId;

// The last argument makes the test names, which GoogleTest wants unique within a suite and made of
// letters, digits and underscores. Names of new rows in the shared list must keep to that.
INSTANTIATE_TEST_SUITE_P(PathsOfTheResult, Check, testing::ValuesIn(PathFormUnits()), NamedCase());

// Calls whose form some targets do not accept. Where the result is dropped, as in DelphiCaptions,
// only the form is reported; where it is tested, a form finding and a path finding can stand side
// by side for different targets. With two captions IsDefault and isdefault the second is still
// found, so case does not matter. QuestionDlgIsCancelNotJudged expects the missing form to be
// reported and the call to be skipped all the same. The caption with bytes beyond ASCII is
// reported when plain or joined, but not inside UTF8Encode or when utf8 is false.
INSTANTIATE_TEST_SUITE_P(
    FormsTargetsLack, Check,
    testing::Values(
        CheckCase{"DelphiCaptions",
                  "  MessageDlg ('a', mtWarning, [mbYes, mbNo], 0, mbYes, ['Ja', 'Nein']);",
                  {{CaptionsArgumentMissing, 5, withoutCaptions},
                   {DefaultButtonArgumentMissing, 5, withoutDefaultButton}}},
        CheckCase{"DefaultButton",
                  "  MessageDlg ('a', mtWarning, [mbYes, mbNo], 0, mbNo);",
                  {{DefaultButtonArgumentMissing, 5, withoutDefaultButton}}},
        CheckCase{"LclCaptionFirstWithDefault",
                  "  MessageDlg ('Title', 'a', mtWarning, [mbYes, mbNo], 0, mbNo);",
                  {}},
        CheckCase{"QuestionDlgOutsideLazarus",
                  "  QuestionDlg ('', 'a', mtWarning, [mrYes, 'Go', mrNo, 'Stay'], 0);",
                  {{QuestionDlgMissing, 5, notLazarus}}},
        CheckCase{"TaskMessageDlgInTheLcl",
                  "  TaskMessageDlg ('T', 'a', mtWarning, [mbOK], 0);",
                  {{TaskMessageDlgMissing, 5, lazarusOnly}}},
        CheckCase{"TaskMessageDlgPosInTheLcl",
                  "  TaskMessageDlgPos ('T', 'a', mtWarning, [mbOK], 0, 10, 10);",
                  {{TaskMessageDlgMissing, 5, lazarusOnly}}},
        CheckCase{
            "TaskMessageDlgPosJudgedWhereItExists",
            "  if TaskMessageDlgPos ('T', 'a', mtWarning, [mbYes, mbNo], 0, 10, 10) = mrNo "
            "then\n    Exit;\n  Overwrite;",
            {{EscapeTakesButtonPath, 5, notLazarus}, {TaskMessageDlgMissing, 5, lazarusOnly}}},
        CheckCase{
            "TaskMessageDlgPosHelpJudgedWhereItExists",
            "  case Vcl.Dialogs.TaskMessageDlgPosHelp ('T', 'a', mtWarning, mbYesNoCancel, 0, "
            "10, 10, 'h.chm') of\n    mrYes: Save;\n    mrNo: Discard;\n  else\n"
            "    Overwrite;\n  end;",
            {{TaskMessageDlgMissing, 5, lazarusOnly}}},
        CheckCase{
            "TaskMessageDlgPosHelpWithoutCancel",
            "  if TaskMessageDlgPosHelp ('T', 'a', mtWarning, [mbYes, mbNo], 0, 1, 1, 'h') <> "
            "mrNo then\n    Overwrite;",
            {{EscapeTakesButtonPath, 5, notLazarus}, {TaskMessageDlgMissing, 5, lazarusOnly}}},
        CheckCase{"HelpResultTested",
                  "  if MessageDlg ('a', mtInformation, [mbOK, mbHelp], 0) = mrHelp then\n"
                  "    ShowHelp;",
                  {{HelpResultUndeclared, 5, withoutHelpResult}}},
        CheckCase{"HelpResultAsCaseLabel",
                  "  case MessageDlg ('a', mtInformation, [mbOK, mbHelp], 0) of\n"
                  "    mrHelp: ShowHelp;\n  end;",
                  {{HelpResultUndeclared, 5, withoutHelpResult}}},
        CheckCase{
            "QuestionDlgTwoDefaults",
            "  QuestionDlg ('', 'a', mtWarning, [mrYes, 'IsDefault', mrNo, 'isdefault'], 0);",
            {{QuestionDlgMissing, 5, notLazarus}, {QuestionDlgSecondDefault, 5, lazarusOnly}}},
        CheckCase{"QuestionDlgEmptyCaption",
                  "  QuestionDlg ('', 'a', mtWarning, [mrYes, '', mrNo], 0);",
                  {{QuestionDlgMissing, 5, notLazarus}, {QuestionDlgEmptyCaption, 5, lazarusOnly}}},
        CheckCase{
            "QuestionDlgPlainCaptionBeyondAscii",
            "  QuestionDlg ('', 'a', mtWarning, [mrYes, 'S\xC3\xAD', mrOK], 0);",
            {{QuestionDlgMissing, 5, notLazarus}, {QuestionDlgCaptionNotUtf8, 5, lazarusOnly}}},
        CheckCase{
            "QuestionDlgPlainCaptionJoined",
            "  QuestionDlg ('', 'a', mtWarning, [mrYes, 'Ja ' + 'S\xC3\xAD', mrOK], 0);",
            {{QuestionDlgMissing, 5, notLazarus}, {QuestionDlgCaptionNotUtf8, 5, lazarusOnly}}},
        CheckCase{"QuestionDlgPlainCaptionInACodePage",
                  "  QuestionDlg ('', 'a', mtWarning, [mrYes, 'S\xC3\xAD', mrOK], 0);",
                  {{QuestionDlgMissing, 5, notLazarus}},
                  0,
                  false},
        CheckCase{"QuestionDlgCaptionInUtf8Encode",
                  "  QuestionDlg ('', 'a', mtWarning, [mrYes, UTF8Encode ('S\xC3\xAD'), mrOK], 0);",
                  {{QuestionDlgMissing, 5, notLazarus}}},
        CheckCase{"DirectiveAroundAnArgument",
                  "  MessageDlg ('a', mtWarning, [mbYes, mbNo], 0 {$IFDEF D2007}, mbNo{$ENDIF});",
                  {},
                  1},
        CheckCase{
            "QuestionDlgIsCancelNotJudged",
            "  if QuestionDlg ('', 'a', mtWarning, [mrYes, mrNo, 'IsCancel'], 0) = mrNo then\n"
            "    Exit;\n  Overwrite;",
            {{QuestionDlgMissing, 5, notLazarus}},
            1}),
    NamedCase());

// A whole unit: declarations, a nested routine between a routine's variables and its body, a
// function whose result is returned, and a program block.
TEST(CheckUnit, FollowsLocalsPastNestedRoutines)
{
    const std::string unit = "unit Files;\n"
                             "{$mode objfpc}{$H+}\n"
                             "interface\n"
                             "uses Dialogs, Controls;\n"
                             "type\n"
                             "  TSaver = class\n"
                             "    procedure Save;\n"
                             "    function Ask: TModalResult;\n"
                             "  end;\n"
                             "  TAsk = function: TModalResult of object;\n"
                             "implementation\n"
                             "procedure TSaver.Save;\n"
                             "var\n"
                             "  Reply: TModalResult;\n"
                             "  procedure Inner;\n"
                             "  var\n"
                             "    Other: TModalResult;\n"
                             "  begin\n"
                             "    Other := mrNone;\n"
                             "  end;\n"
                             "begin\n"
                             "  Reply := " +
                             YesNo +
                             ";\n"
                             "  Inner;\n"
                             "  if Reply = mrNo then\n"
                             "    Exit;\n"
                             "  Overwrite;\n"
                             "end;\n"
                             "function TSaver.Ask: TModalResult;\n"
                             "begin\n"
                             "  Result := " +
                             YesNo +
                             ";\n"
                             "end;\n"
                             "end.\n";
    const SourceCheck check = CheckPascalSource(unit, everyTarget());
    EXPECT_EQ(check.calls, 2u);
    // Of the two calls only the first is reported. The one in Ask is merely returned, so there is
    // no path in this unit to judge it by.
    ASSERT_EQ(check.findings.size(), 1u);
    // The place is that of the call, not of the if two lines further down that tests the variable.
    EXPECT_EQ(check.findings[0].line, 22u);
    // Two spaces, Reply, a space, the assignment sign and a space make 11 bytes, so the call
    // begins in column 12.
    EXPECT_EQ(check.findings[0].column, 12u);
}

TEST(CheckMessage, NamesTheKeysTargetsAndPaths)
{
    const SourceCheck check = CheckPascalSource(
        unitWith("  if " + YesNo + " = mrNo then Exit;\n  Overwrite;"), everyTarget());
    ASSERT_EQ(check.findings.size(), 1u);
    // The text is compared whole, so any change of wording or punctuation has to be made here too.
    // The targets fall into one bracket, with those where only the close box does this set apart
    // after the semicolon. The last part names the path taken: mrCancel is not mrNo, so the code
    // goes on to Overwrite as it does for mrYes.
    EXPECT_EQ(check.findings[0].message,
              "Escape and the close box return mrCancel (Delphi 2007 and later, Lazarus; only the "
              "close box on the classic form), which this code treats as mrYes, not as mrNo");
}

TEST(CheckMessage, NamesOnlyTheTargetsAsked)
{
    // A single row from the group that the message above sets apart. With no target left where
    // Escape does the same, the sentence must begin with the close box alone and drop the
    // semicolon part.
    const std::vector<std::size_t> asked{DelphiBefore2007};
    const SourceCheck check =
        CheckPascalSource(unitWith("  if " + YesNo + " = mrNo then Exit;\n  Overwrite;"), asked);
    ASSERT_EQ(check.findings.size(), 1u);
    // The finding must carry just the row that was asked for, not every target on which the same
    // code would be reported.
    EXPECT_EQ(check.findings[0].targets, asked);
    EXPECT_EQ(check.findings[0].message,
              "The close box returns mrCancel (Delphi before 2007), which this code treats as "
              "mrYes, not as mrNo");
}

// The LCL shows MessageDlgPos in its own form, whose Escape presses No where there is no Cancel;
// its close box still cancels.
TEST(CheckMessage, EscapeOfTheLclsOwnFormPressesNo)
{
    // Asks for both Lazarus rows and one Delphi row together, so that one finding has to cover
    // targets on which the keys differ. The message must then say for which of them Escape counts
    // and for which only the close box does.
    const SourceCheck check = CheckPascalSource(
        unitWith("  if MessageDlgPos ('a', mtWarning, [mbYes, mbNo], 0, 10, 10) = mrNo then Exit;\n"
                 "  Overwrite;"),
        std::vector<std::size_t>{Lazarus, LazarusQt, Delphi12});
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].message,
              "Escape and the close box return mrCancel (Delphi 12 and later; only the close box "
              "on Lazarus), which this code treats as mrYes, not as mrNo");
}

// The counterpart of the test above: with Retry and Ignore alone there is no No for Escape to
// press, so Escape and the close box both give mrCancel and the message makes no exception.
TEST(CheckMessage, EscapeOfTheLclsOwnFormCancelsWithoutAWayOut)
{
    const SourceCheck check = CheckPascalSource(
        unitWith("  if MessageDlgPosHelp ('a', mtError, [mbRetry, mbIgnore], 0, 1, 1, 'h') = "
                 "mrRetry then Exit;\n  Skip;"),
        std::vector<std::size_t>{Lazarus});
    ASSERT_EQ(check.findings.size(), 1u);
    // Since mrCancel is not mrRetry, Skip runs, which is the path left for mrIgnore. No button
    // here is a way out, so the sentence ends without a "not as" part. With one Lazarus row asked
    // the target is named more closely than in the tests that ask for both.
    EXPECT_EQ(check.findings[0].message,
              "Escape and the close box return mrCancel (Lazarus, GTK2), "
              "which this code treats as mrIgnore");
}

// The advice must keep the rest of the name: the call with position and help file is answered with
// MessageDlgPosHelp, not with plain MessageDlg.
TEST(CheckMessage, NamesTheTaskDialogsFormToWriteInstead)
{
    const SourceCheck check = CheckPascalSource(
        unitWith("  TaskMessageDlgPosHelp ('T', 'a', mtWarning, [mbOK], 0, 1, 1, 'h');"),
        std::vector<std::size_t>{Lazarus, LazarusQt});
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].message,
              "TaskMessageDlgPosHelp is not declared on Lazarus: write MessageDlgPosHelp there");
}

// The same buttons and the same test of the result as in the MessageDlgPosHelp case, written with
// MessageDlg; on this target both must lead to the same sentence.
TEST(CheckMessage, SaysWhichButtonWithoutAWayOut)
{
    const SourceCheck check = CheckPascalSource(
        unitWith("  if MessageDlg ('a', mtError, [mbRetry, mbIgnore], 0) = mrRetry then Exit;\n"
                 "  Skip;"),
        std::vector<std::size_t>{Lazarus});
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].message,
              "Escape and the close box return mrCancel (Lazarus, GTK2), "
              "which this code treats as mrIgnore");
}

// A set of targets and the words that must name it. The name of the row comes first, as in
// CheckCase, because it fills the base.
struct FamilyCase : NamedRow
{
    // Row numbers of the target table, written with the names that DialogTargets gives them.
    std::vector<std::size_t> targets;
    const char* names;
};

// A fixture of its own, because GoogleTest ties each parameterized fixture to one type of
// parameter.
class Families : public testing::TestWithParam<FamilyCase>
{
};

TEST_P(Families, NameTheTargetsAsFewAsTheTableAllows)
{
    EXPECT_EQ(TargetFamilies(GetParam().targets), GetParam().names);
}

// A row of the table stands for a range that ends just before the next newer row. Delphi104 with
// DelphiXE2 therefore reads XE2 to 11.2, since 11.3 has its own row. Delphi113 and Delphi2007 have
// other rows between them, so they must stay two names, the second ending at XE. The two styled
// rows need a qualifier while alone; together with DelphiBefore2007 they make up the classic form
// and take its short name.
INSTANTIATE_TEST_SUITE_P(
    Table, Families,
    testing::Values(FamilyCase{"Every", everyTarget(), "Delphi, Lazarus"},
                    FamilyCase{"TaskDialogRange",
                               {Delphi12, Delphi113, Delphi104, DelphiXE2, Delphi2007},
                               "Delphi 2007 and later"},
                    FamilyCase{"ClosedRange", {Delphi104, DelphiXE2}, "Delphi XE2 to 11.2"},
                    FamilyCase{"Gap", {Delphi113, Delphi2007}, "Delphi 11.3, Delphi 2007 to XE"},
                    FamilyCase{"WholeLook",
                               {DelphiBefore2007, DelphiStyled104, DelphiStyled},
                               "the classic form"},
                    FamilyCase{"QualifiedRange",
                               {DelphiStyled104, DelphiStyled},
                               "Delphi XE2 and later, VCL style"},
                    FamilyCase{"One", {DelphiBefore2007}, "Delphi before 2007"}),
    NamedCase());

// Columns count bytes of the UTF-8 line, a tab counting one, and point at the call's name.
struct PositionCase : NamedRow
{
    // The whole line with its own indentation and without a line break, which the test adds.
    std::string line;
    // Counted from 1.
    std::size_t column;
};

class Positions : public testing::TestWithParam<PositionCase>
{
};

TEST_P(Positions, PointAtTheCallsName)
{
    const SourceCheck check = CheckPascalSource(
        unitWith("  Prepare;\n" + GetParam().line + "\n  Overwrite;"), everyTarget());
    // Each line must hold exactly one reported call; a second finding would leave open which place
    // is meant.
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].line, 6u);
    EXPECT_EQ(check.findings[0].column, GetParam().column);
}

// Two tabs and "if " are 5 bytes, so the call is in column 6. In BeyondAsciiBefore the accented
// letter takes 2 bytes and the emoji 4, so 15 bytes come before the call and the column is 16;
// counted in characters it would be 12. In Qualified the place is the start of the qualifier, Vcl,
// and not of MessageDlg itself.
INSTANTIATE_TEST_SUITE_P(
    Lines, Positions,
    testing::Values(
        PositionCase{"Tabs", "\t\tif " + YesNo + " = mrNo then Exit;", 6},
        PositionCase{"BeyondAsciiBefore",
                     "{ \xC3\xA9 \xF0\x9F\x98\x80 } if " + YesNo + " = mrNo then Exit;", 16},
        PositionCase{"Qualified",
                     "  if Vcl.Dialogs.MessageDlg ('a', mtWarning, [mbYes, mbNo], 0) = mrNo then "
                     "Exit;",
                     6}),
    NamedCase());

} // namespace
