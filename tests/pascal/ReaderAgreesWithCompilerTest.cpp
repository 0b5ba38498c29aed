// Hand-written dialog calls compiled by Free Pascal against the recording Dialogs unit and run:
// Read Code must find in each the message, type, buttons, default button and captions that the
// compiled call passes.

#include "DialogCodeReader.h"
#include "DialogTables.h"
#include "NamedCase.h"
#include "RecordedCalls.h"
#include "RunProgram.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

namespace {

struct HandWrittenCall : NamedRow
{
    std::string statement;
};

const HandWrittenCall calls[] = {
    {"Plain", "MessageDlg ('Save changes?', mtConfirmation, [mbYes, mbNo, mbCancel], 0);"},
    {"UnitAndScopes", "Dialogs.MessageDlg('a'#13#10'b', TMsgDlgType.mtWarning, "
                      "[TMsgDlgBtn.mbYes, TMsgDlgBtn.mbNo], 0);"},
    {"DelphisUnitName", "Vcl.Dialogs.MessageDlg('x', mtError, mbOKCancel, 0);"},
    {"CaseCommentsAndBreaks", "messagedlg ( { a } 'It''s' (* b *) + #39 + // c\r\n  'x''' , "
                              "MTINFORMATION, MBYESNO, 0 ) ;"},
    {"LineBreakConstants", "MessageDlg('Line 1' + sLineBreak + 'Line 2' + LineEnding + 'Line 3', "
                           "mtCustom, mbAbortRetryIgnore, 0);"},
    {"CharacterCodes", "MessageDlg(#72#$69 + '!' + #9'tab'#$09, mtWarning, mbAbortIgnore, $0);"},
    {"Scripts", "MessageDlg('Grüße ' + 'שלום' + ' مرحبا e' + #$301 + ' ' + #$D83D#$DE00 + ' 😀', "
                "mtInformation, mbYesAllNoAllCancel, 0);"},
    {"InACase", "case MessageDlg('?', mtConfirmation, mbYesNoCancel, 0) of\r\n"
                "  mrYes: ;\r\n  mrNo: begin end;\r\nend;"},
    {"ComparedWithDefaultButton",
     "if MessageDlg('?', mtWarning, [mbOK, mbCancel], 0, mbCancel) <> mrCancel then ;"},
    {"AssignedWithSetArithmetic", "Answer := MessageDlg('', mtError, mbYesNo - [mbNo], 0);"},
    {"PlainFormsTheCompilersTake",
     "Dialogs.MessageDlg(('a'^M'b') + #13 + sLineBreak + ^m^j'c', TMsgDlgType.mtWarning, "
     "[mbYes..mbCancel, mbHelp] * (mbYesNoCancel + [mbOK]) + [mbAll], +(0));"},
    {"LoneReturnsAndLineFeeds",
     "MessageDlg('a' + '' + #13 + #10 + #13 + 'b' + #10 + #13#10, mtWarning, [mbHelp], 0);"},
    {"ControlAndFormatCharacters",
     "MessageDlg('x'#0'y'#26#127 + #8238'z'#$200B, mtError, [mbRetry, mbAll], 0);"},
    {"PiecesOfALongLine", "MessageDlg('" + std::string(255, 'a') + "' +\r\n'" +
                              std::string(255, 'b') + "' +\r\n'c', mtWarning, [mbOK], 0);"},
    {"FourHexDigitsAndDecimalHalves",
     "MessageDlg('caf'#$00E9#$0085 + #55357#56832 + #$00FF, mtError, [mbOK], 0);"},
    {"QuestionDlgWithCaptions",
     "case QuestionDlg ('', 'Save changes?', mtConfirmation, [mrYes, 'Save', mrNo, "
     "'Don''t'#32'Save', 'isDefault', mrCancel], 0) of\r\n  mrYes: ;\r\nend;"},
    {"QuestionDlgCaptionsBeyondAscii",
     "questiondlg('', 'a' + sLineBreak + 'b', TMsgDlgType.mtWarning, [mrOK, { ok } "
     "UTF8Encode ('Gr\u00FC\u00DFe ' + #$00E9 + ' \u05E9\u05DC\u05D5\u05DD \U0001F600'), mrAbort, "
     "'IsDefault', mrIgnore, '&Ignore'], 0);"},
    {"SixArgumentMessageDlg",
     "Answer := MessageDlg('Overwrite the file?', mtWarning, [mbYes, mbNo, mbCancel], 0, mbNo, "
     "['Over&write', 'Keep ' + 'Both', 'Cancel']);"},
    {"SixArgumentMessageDlgOfStandardCaptions",
     "if Dialogs.MessageDlg('x', mtCustom, mbOKCancel, 0, mbCancel, ['OK', 'Cancel']) = mrOK "
     "then ;"},
};

class ReaderAgreesWithCompiler : public testing::TestWithParam<PascalMode>
{
};

TEST_P(ReaderAgreesWithCompiler, OnTheMessageTypeButtonsAndCaptionsOfEveryForm)
{
    TFreePascal compiler({"CUSTOM_CAPTIONS", "QUESTION_DLG"});
    for (const char* unit : {"Dialogs.pas", "Vcl.Dialogs.pas"}) {
        const Compilation compiled =
            compiler.compileUnit(std::string(BREVANE_PASCAL_FOLDER) + unit);
        ASSERT_TRUE(compiled.succeeded) << compiled.messages;
    }
    // The last unit named is the one a call that names none reaches: the stand-in itself.
    std::string program = "program Forms;\r\n{$codepage utf8}\r\n{$H+}\r\nuses Vcl.Dialogs, "
                          "Dialogs;\r\nvar\r\n  Answer: Integer;\r\nbegin\r\n";
    for (const HandWrittenCall& call : calls)
        program += call.statement + "\r\n";
    program += "end.\r\n";

    TTemporaryFolder folder;
    const Compilation compiled =
        compiler.compileProgram("Forms", program, folder.path(), GetParam());
    ASSERT_TRUE(compiled.succeeded) << compiled.messages;
    const RunResult ran = RunProgram(QString::fromStdString(compiled.executable.string()), {});
    ASSERT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    const std::vector<Passed> passed = ParseRecordedCalls(ran.output.toStdString());
    ASSERT_EQ(passed.size(), std::size(calls));

    for (std::size_t i = 0; i < passed.size(); ++i) {
        SCOPED_TRACE(calls[i].name);
        DialogDescription read;
        try {
            read = ReadDialogCode(calls[i].statement, 0);
        } catch (const TCodeReadError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(read.MessageLines, TypedLinesOf(passed[i].message));
        EXPECT_EQ(VclTypeOrdinal[read.DialogTypeIndex], passed[i].type);
        EXPECT_EQ(ButtonOrdinals(read), passed[i].buttons);
        EXPECT_EQ(read.DefaultButton ? int(*read.DefaultButton) : -1, passed[i].defaultButton);
        EXPECT_EQ(PassedCaptions(read), passed[i].captions);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReaderAgreesWithCompiler, testing::ValuesIn(PascalModes),
                         [](const testing::TestParamInfo<PascalMode>& info) {
                             return InModeName(info.param);
                         });

} // namespace
