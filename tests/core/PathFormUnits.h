/*
 * Writes small Pascal units as text and states, for each, which rule must report, on which line
 * and for which rows of the target table. A row of the list holds just the statements under test;
 * unitWith wraps them in a procedure, and the expected line numbers count from the top of that
 * wrapped text. Expected targets are given as filter functions, not as row numbers, so whoever
 * reads a row applies the filter to DialogTargets. Many rows share one dialog call, YesNo, and
 * differ in the code around it, which is what decides whether a finding is due.
 */
#pragma once

// The units that show each form of code the check follows a dialog's result through, with the
// findings expected on each target family. The check's own test reads them, and the live test
// runs them as real LCL programs, so that one list is proven both ways.

#include "CheckMessages.h"
#include "DialogTargets.h"
#include "NamedCase.h"
#include "TargetFamilies.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using TargetFilter = bool (*)(const DialogTarget&);

// Leaves its parameter unnamed because the answer does not depend on it; the parameter is there so
// that the function fits TargetFilter and can stand in a row beside the real filters.
inline bool allTargets(const DialogTarget&)
{
    return true;
}
inline bool lazarusOnly(const DialogTarget& t)
{
    return IsLazarusTarget(t);
}
// The exact complement of lazarusOnly. Rows that expect one finding with each of the two filters
// therefore place every target in one finding or the other and none in both, as the QuestionDlg
// rows do.
inline bool notLazarus(const DialogTarget& t)
{
    return !IsLazarusTarget(t);
}

// One finding a row must produce. Message and column are not part of it: they depend on the
// targets asked and on the layout of the line, and have tests of their own.
struct Expected
{
    // A view that owns no text, so it must be given a constant that lives as long as the list, as
    // the RuleId names are used here, and not a temporary string.
    std::string_view rule;
    std::size_t line;
    // A plain function pointer, so a lambda fits only if it captures nothing. It is called once
    // per row of the table when the expected target list is built.
    TargetFilter targets;
};

// One row of a test table, filled by position: the first text goes to the NamedRow base, then come
// body, findings, skipped and utf8. A row that sets utf8 must therefore write skipped as well,
// even when it is 0. New fields belong at the end, with a default, or existing rows would shift.
struct CheckCase : NamedRow
{
    std::string body; // the statements of a procedure with the local variable Answer
    std::vector<Expected> findings;
    // How many calls the check must set aside without judging their result, as when the buttons
    // come from a variable or a directive splits the test. It can be above 0 beside a finding,
    // since a call's form may be reported while its paths are not.
    std::size_t skipped = 0;
    // Handed to the check as its third argument. It changes the outcome: a plain QuestionDlg
    // caption with bytes beyond ASCII is reported when this is true and passes when it is false.
    bool utf8 = true;
};

// The body stands from line 5 on.
inline std::string unitWith(const std::string& body)
{
    return "procedure TForm1.Save(var CanClose: Boolean);\nvar\n  Answer: TModalResult;\nbegin\n" +
           body + "\nend;\n";
}

// Offers Yes and No but no Cancel, so a result of mrCancel matches neither button, and the code
// around the call decides where it goes. It has no semicolon, so it fits in a condition, a case
// selector, an assignment or an argument. It is a std::string because two literals cannot be
// joined with + on their own.
inline const std::string YesNo = "MessageDlg ('Overwrite?', mtWarning, [mbYes, mbNo], 0)";

// One unit per form of code that tests, stores or hands on a dialog's result.
inline const std::vector<CheckCase>& PathFormUnits()
{
    using namespace RuleId;
    static const std::vector<CheckCase> units{

        CheckCase{"ExitOnNoThenOverwrite",
                  "  if " + YesNo + " = mrNo then Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"ExitUnlessYes", "  if " + YesNo + " <> mrYes then Exit;\n  Overwrite;", {}},
        CheckCase{"SaveOnYesElseDiscard", "  if " + YesNo + " = mrYes then Save else Discard;", {}},
        CheckCase{"CaseWithoutElse",
                  "  case " + YesNo + " of\n    mrYes: Save;\n    mrNo: Discard;\n  end;",
                  {}},
        CheckCase{"CaseElseOverwrites",
                  "  case " + YesNo + " of\n    mrNo: Keep;\n  else\n    Overwrite;\n  end;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"CaseOtherwiseOverwrites",
                  "  case " + YesNo + " of\n    mrNo: Keep;\n  otherwise Overwrite;\n  end;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"CaseElseDoesWhatNoDoes",
                  "  case " + YesNo +
                      " of\n    mrYes: Result := 1;\n    mrNo: Result := 0;\n  else\n"
                      "    Result:=0\n  end;",
                  {}},
        CheckCase{"CaseElseSameAsWayOut",
                  "  case " + YesNo + " of\n    mrYes: Overwrite;\n  else\n    Keep;\n  end;",
                  {}},
        CheckCase{"KeepOnNoElseOverwrite",
                  "  if " + YesNo + " = mrNo then Keep else Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"OverwriteUnlessNo",
                  "  if " + YesNo + " <> mrNo then Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"NotEqualsNo",
                  "  if not (" + YesNo + " = mrNo) then Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"InSetOfYes", "  if " + YesNo + " in [mrYes, mrAll] then Overwrite;", {}},
        CheckCase{"NotInSetOfNo",
                  "  if not (" + YesNo + " in [mrNo]) then Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"AndWithOtherCondition",
                  "  if (" + YesNo + " = mrNo) and Modified then\n    Exit;\n  Save;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{
            "OrWithOtherCondition", "  if (" + YesNo + " = mrYes) or Force then Overwrite;", {}},
        CheckCase{"NothingDoneForEscape", "  if " + YesNo + " = mrNo then DeleteFile (Name);", {}},
        CheckCase{"ComparisonAssigned",
                  "  CanClose := " + YesNo + " <> mrNo;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"ComparisonWithYesAssigned", "  CanClose := " + YesNo + " = mrYes;", {}},
        CheckCase{"LocalVariableTestedLater",
                  "  Answer := " + YesNo +
                      ";\n  Prepare;\n  if Answer = mrNo then\n    Exit;\n"
                      "  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"LocalVariableAssignedAgain",
                  "  Answer := " + YesNo +
                      ";\n  Answer := Other;\n  if Answer = mrNo then Exit;\n"
                      "  Overwrite;",
                  {}},
        CheckCase{"ResultTestedLater",
                  "  Result := " + YesNo + ";\n  if Result = mrNo then Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"ResultReturned", "  Result := " + YesNo + ";", {}},
        CheckCase{"ResultHandedToACall", "  Process (" + YesNo + ");", {}},
        CheckCase{"FieldIsNotFollowed",
                  "  FAnswer := " + YesNo + ";\n  if FAnswer = mrNo then Exit;\n  Overwrite;",
                  {}},
        CheckCase{"AbortOnNo",
                  "  if " + YesNo + " = mrNo then Abort;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"RaiseOnNo",
                  "  if " + YesNo +
                      " = mrNo then\n    raise Exception.Create ('no');\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"BreakOnNo",
                  "  for I := 0 to 9 do begin\n    if " + YesNo +
                      " = mrNo then Break;\n    Overwrite (I);\n  end;",
                  {{EscapeTakesButtonPath, 6, allTargets}}},
        CheckCase{"ContinueOnNo",
                  "  while More do begin\n    Next;\n    if " + YesNo +
                      " = mrNo then Continue;\n    Overwrite;\n  end;",
                  {{EscapeTakesButtonPath, 7, allTargets}}},
        CheckCase{"ExitInsideTryFinally",
                  "  try\n    if " + YesNo +
                      " = mrNo then Exit;\n    Overwrite;\n  finally\n"
                      "    Close;\n  end;",
                  {{EscapeTakesButtonPath, 6, allTargets}}},
        CheckCase{"RepeatUntilNo",
                  "  repeat\n    Step;\n  until " + YesNo + " = mrNo;",
                  {{EscapeTakesButtonPath, 7, allTargets}}},
        CheckCase{"RepeatUntilNotYes", "  repeat\n    Step;\n  until " + YesNo + " <> mrYes;", {}},
        CheckCase{"WhileNotNo",
                  "  while " + YesNo + " <> mrNo do\n    Step;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"CancelIsAButton",
                  "  if MessageDlg ('Save?', mtWarning, mbYesNoCancel, 0) = mrNo then Exit;\n"
                  "  Overwrite;",
                  {}},
        CheckCase{"ButtonSetConstant",
                  "  if MessageDlg ('Save?', mtWarning, mbYesNo, 0) = mrNo then Exit;\n"
                  "  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"QualifiedNames",
                  "  if Vcl.Dialogs.MessageDlg ('a', mtWarning, [mbYes, mbNo], 0) = mrNo then\n"
                  "    Exit;\n  if Dialogs.MessageDlgPos ('b', mtWarning, [mbYes, mbNo], 0, 1, 1) ="
                  " mrNo then\n    Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}, {EscapeTakesButtonPath, 7, allTargets}}},
        CheckCase{"AnyLetterCase",
                  "  IF messagedlg ('a', MTWARNING, [MBYES, MBNO], 0) = MRNO THEN EXIT;\n"
                  "  if QUESTIONDLG ('', 'b', mtWarning, [mrYes, mrNo], 0) = mrNo then Exit;\n"
                  "  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets},
                   {EscapeTakesButtonPath, 6, lazarusOnly},
                   {QuestionDlgMissing, 6, notLazarus}}},
        CheckCase{"AnotherObjectsMessageDlg",
                  "  if Helper.MessageDlg ('a', mtWarning, [mbYes, mbNo], 0) = mrNo then Exit;\n"
                  "  Overwrite;",
                  {}},
        CheckCase{"LclCaptionFirst",
                  "  if MessageDlg ('Title', 'a', mtWarning, [mbYes, mbNo], 0) = mrNo then Exit;\n"
                  "  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"LclHelpKeyword",
                  "  if MessageDlg ('Title', 'a', mtWarning, [mbYes, mbNo], 'topic') = mrNo then\n"
                  "    Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"MessageDlgPosHelp",
                  "  if MessageDlgPosHelp (Format ('%d', [N]), mtWarning, [mbYes, mbNo], 0, 10, 10,"
                  " 'help.chm') = mrNo then\n    Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{
            "TaskMessageDlgJudgedWhereItExists",
            "  if TaskMessageDlg ('T', 'a', mtWarning, [mbYes, mbNo], 0) = mrNo then\n"
            "    Exit;\n  Overwrite;",
            {{EscapeTakesButtonPath, 5, notLazarus}, {TaskMessageDlgMissing, 5, lazarusOnly}}},
        CheckCase{"NoWayOutTakesIgnoresPath",
                  "  if MessageDlg ('a', mtError, [mbRetry, mbIgnore], 0) = mrRetry then Exit;\n"
                  "  Skip;",
                  {{EscapeTakesButtonPath, 5, allTargets}}},
        CheckCase{"NoWayOutNothingDone",
                  "  case MessageDlg ('a', mtError, [mbRetry, mbIgnore], 0) of\n"
                  "    mrRetry: Again;\n    mrIgnore: Skip;\n  end;",
                  {}},
        CheckCase{"OkAloneIsTheWayOut",
                  "  if MessageDlg ('Done', mtInformation, [mbOK], 0) = mrOK then Next;",
                  {}},
        CheckCase{"TextInCommentsAndStrings",
                  "  // if " + YesNo + " = mrNo then Exit;\n  { if " + YesNo +
                      " = mrNo then Exit; }\n  S := 'if MessageDlg (''a'', mtWarning, [mbYes, "
                      "mbNo], 0) = mrNo then Exit;';\n  Overwrite;",
                  {}},
        CheckCase{"ButtonsInAVariable",
                  "  if MessageDlg ('a', mtWarning, Buttons, 0) = mrNo then Exit;\n  Overwrite;",
                  {},
                  1},
        CheckCase{"DirectiveInTheTest",
                  "  if " + YesNo +
                      " = {$IFDEF A} mrNo {$ELSE} mrYes {$ENDIF} then Exit;\n  Overwrite;",
                  {},
                  1},
        CheckCase{"DirectiveInTheCall",
                  "  if MessageDlg ('a', mtWarning, [mbYes, {$IFDEF A} mbNo {$ELSE} mbCancel "
                  "{$ENDIF}], 0) = mrNo then Exit;\n  Overwrite;",
                  {},
                  1},
        CheckCase{"BothBranchesOfADirectiveRead",
                  "  {$IFDEF A}\n  if " + YesNo + " = mrNo then Exit;\n  {$ELSE}\n  if " + YesNo +
                      " = mrYes then Exit;\n  {$ENDIF}\n  Overwrite;",
                  {{EscapeTakesButtonPath, 6, allTargets}}},
        CheckCase{"EveryScriptInTheMessage",
                  "  // \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x98\x80 e\xCC\x81\n"
                  "  if MessageDlg ('\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9"
                  "\x85 \xF0\x9F\x98\x80 e\xCC\x81?', mtWarning, [mbYes, mbNo], 0) = mrNo then "
                  "Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 6, allTargets}}},
        CheckCase{"QuestionDlgEscapeOnLazarusOnly",
                  "  if QuestionDlg ('', 'a', mtWarning, [mrYes, 'Overwrite', mrNo, 'Keep'], 0) = "
                  "mrNo then\n    Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, lazarusOnly}, {QuestionDlgMissing, 5, notLazarus}}},
        CheckCase{"QuestionDlgCaptionsFromResourceStrings",
                  "  if QuestionDlg (rsTitle, rsMessage, mtWarning, [mrYes, rsOverwrite, mrNo, "
                  "rsKeep], '') = mrNo then\n    Exit;\n  Overwrite;",
                  {{EscapeTakesButtonPath, 5, lazarusOnly}, {QuestionDlgMissing, 5, notLazarus}}}};
    // The list is built on the first call and lives until the program ends, so the reference, and
    // views into the bodies, stay valid for the callers. It is const because they all share the
    // one object.
    return units;
}
