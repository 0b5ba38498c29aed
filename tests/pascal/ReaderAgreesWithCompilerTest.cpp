// Hand-written dialog calls compiled by Free Pascal against the recording Dialogs unit and run:
// Read Code must find in each the message, type, buttons, default button and captions that the
// compiled call passes.

#include "DialogAnswers.h"
#include "DialogCodeReader.h"
#include "DialogTables.h"
#include "NamedCase.h"
#include "RunProgram.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// One statement serves twice: pasted into the body of the compiled program, and handed unchanged
// to ReadDialogCode. It must therefore be complete with its semicolon, compile in each of
// PascalModes, and record exactly one call, because records are matched to rows by position.
struct HandWrittenCall : NamedRow
{
    std::string statement;
};

// The rows share one program, so a single row that does not compile fails the test for the whole
// table. The only variable they may assign is Answer, which the program declares.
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
    {"AssignedWithoutButtons", "Answer := MessageDlg('', mtError, [], 0);"},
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

// The VCL's ordinals, written down from its declarations.
constexpr int vclTypeOrdinal[] = {3, 4, 1, 2, 0}; // mtWarning is the first TMsgDlgType

// What a recorded call passed: its message, type, buttons, default button (-1: none) and
// captions by button.
struct Passed
{
    std::string message;
    // Stays -1 where no type line was recorded, which no entry of vclTypeOrdinal equals, so the
    // comparison fails.
    int type = -1;
    std::vector<int> buttons;
    int defaultButton = -1;
    std::map<int, std::string> captions;
};

// Two digits make one byte: "4869" gives "Hi". An odd last digit is dropped, empty input gives an
// empty string, and std::stoi throws on a pair it cannot parse.
std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// A "message" line opens a record and the default, type and buttons lines after it fill that
// record. For example "caption 0 4869", "message 41", "type 3", "buttons 0 1" gives one record
// with message "A", type 3, buttons 0 and 1, caption "Hi" for button 0 and no default button.
// Lines with other keys are skipped.
std::vector<Passed> parse(const std::string& output)
{
    std::vector<Passed> passed;
    std::map<int, std::string> captions; // recorded before the call they belong to
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Extraction by words also discards a '\r' that getline leaves at the end of a line.
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "caption") {
            int button = -1;
            std::string hex;
            words >> button >> hex;
            captions[button] = fromHex(hex);
        } else if (key == "message") {
            // Stays empty when nothing follows the key, so an empty message still opens a record.
            std::string hex;
            words >> hex;
            passed.emplace_back();
            passed.back().message = fromHex(hex);
            passed.back().captions = std::move(captions);
            // A moved-from map has no guaranteed content; clearing it keeps one call's captions
            // out of the next.
            captions.clear();
        } else if (key == "default" && !passed.empty()) {
            words >> passed.back().defaultButton;
        } else if (key == "type" && !passed.empty()) {
            words >> passed.back().type;
        } else if (key == "buttons" && !passed.empty()) {
            for (int ordinal; words >> ordinal;)
                passed.back().buttons.push_back(ordinal);
        }
    }
    return passed;
}

// The message lines the compiled value is made of, as the user types them: split at each line
// break the program holds (CR LF, CR or LF), each apostrophe doubled.
std::vector<std::string> typedLinesOf(const std::string& value)
{
    // An empty message has no lines at all, not one empty line.
    if (value.empty())
        return {};
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            // CR LF counts as one break. The LoneReturnsAndLineFeeds message, a CR LF CR b LF CR
            // LF, thus gives five lines: "a", "", "b", "", "".
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += value[i] == '\'' ? std::string("''") : std::string(1, value[i]);
        }
    }
    return lines;
}

class ReaderAgreesWithCompiler : public testing::TestWithParam<PascalMode>
{
};

// The captions the call passes, by what Read Code found: QuestionDlg's as read; the six-argument
// MessageDlg's one for every button, the standard caption where the reader found none of the
// program's own.
std::map<int, std::string> passedCaptions(const DialogDescription& read)
{
    // The target comes from the description the reader returned, not from the index passed to it.
    const bool questionDlg = IsLazarusCode(TargetOf(read));
    std::map<int, std::string> captions;
    for (std::size_t b = 0; b < DialogButtonCount; ++b) {
        // For QuestionDlg a caption that was read is enough; for MessageDlg the button must be
        // selected too, and the map stays empty when HasOwnCaptions is false.
        if (questionDlg ? !read.Captions[b].empty()
                        : read.ButtonSelected[b] && HasOwnCaptions(read))
            captions[int(b)] = ShownCaption(read, b);
    }
    return captions;
}

TEST_P(ReaderAgreesWithCompiler, OnTheMessageTypeButtonsAndCaptionsOfEveryForm)
{
    // Both defines are set because the one program calls the six-argument MessageDlg as well as
    // QuestionDlg.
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

    // Must outlive the run below, since the program is compiled into this folder.
    TTemporaryFolder folder;
    const Compilation compiled =
        compiler.compileProgram("Forms", program, folder.path(), GetParam());
    ASSERT_TRUE(compiled.succeeded) << compiled.messages;
    const RunResult ran = RunProgram(QString::fromStdString(compiled.executable.string()), {});
    ASSERT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    const std::vector<Passed> passed = parse(ran.output.toStdString());
    // Guards the pairing by index: a row that recorded no call, or two, would shift each row after
    // it.
    ASSERT_EQ(passed.size(), std::size(calls));

    for (std::size_t i = 0; i < passed.size(); ++i) {
        SCOPED_TRACE(calls[i].name);
        DialogDescription read;
        try {
            read = ReadDialogCode(calls[i].statement, 0);
        } catch (const TCodeReadError& error) {
            // A refusal fails this row alone; the rest is skipped because read holds nothing from
            // the code.
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(read.MessageLines, typedLinesOf(passed[i].message));
        // The reader's type index follows another order than the VCL: a warning is index 4, which
        // the table turns into ordinal 0.
        EXPECT_EQ(vclTypeOrdinal[read.DialogTypeIndex], passed[i].type);
        std::vector<int> buttons;
        for (std::size_t b = 0; b < DialogButtonCount; ++b) {
            if (read.ButtonSelected[b])
                buttons.push_back(int(b)); // the table's order is TMsgDlgBtn's
        }
        // Compared as vectors, so order counts: the loop yields ascending ordinals, and the
        // recorded ones must be ascending too.
        EXPECT_EQ(buttons, passed[i].buttons);
        // No default button becomes -1, the value a record keeps when none was passed; mbCancel is
        // 3 on both sides.
        EXPECT_EQ(read.DefaultButton ? int(*read.DefaultButton) : -1, passed[i].defaultButton);
        EXPECT_EQ(passedCaptions(read), passed[i].captions);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReaderAgreesWithCompiler, testing::ValuesIn(PascalModes),
                         [](const testing::TestParamInfo<PascalMode>& info) {
                             // The name becomes part of the test's name, so it must differ for
                             // each mode and hold only characters GoogleTest accepts there.
                             return InModeName(info.param);
                         });

} // namespace
