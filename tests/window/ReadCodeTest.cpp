#include "TWindowFixture.h"

#include "ButtonCaptions.h"
#include "DialogTargets.h"
#include "NamedCase.h"
#include "TModalAnswerer.h"
#include "TestTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Code pasted into the code view and read back into the Input Zone with "Read Code".
class ReadCode : public TWindowFixture
{
protected:
    void pasteCode(const QString& code)
    {
        QPlainTextEdit* view = memo("Memo2");
        view->setFocus();
        QTest::keySequence(view, QKeySequence::SelectAll);
        QApplication::clipboard()->setText(code);
        QTest::keySequence(view, QKeySequence::Paste);
        ASSERT_EQ(view->toPlainText(), code);
    }

    QString generated()
    {
        click("Button2");
        return memo("Memo2")->toPlainText();
    }

    // What the Input Zone shows, as one text to compare before and after.
    QString inputZone() const
    {
        QStringList shown{messageEditor()->toPlainText()};
        for (QRadioButton* item : form->findChildren<QRadioButton*>()) {
            if (item->isChecked())
                shown += item->text();
        }
        for (int i = 1; i <= 14; ++i) {
            if (button(QStringLiteral("CheckBox%1").arg(i).toLatin1())->isChecked())
                shown += QStringLiteral("CheckBox%1").arg(i);
        }
        shown += control<QComboBox>("ComboBox1")->currentText();
        shown += control<QComboBox>("ComboBox2")->currentText();
        return shown.join(u'|');
    }
};

TEST_F(ReadCode, ADelphiCallSetsTheInputZoneAndIsWrittenForLazarus)
{
    pasteCode("procedure TForm1.CloseQuery;\n"
              "begin\n"
              "  case Vcl.Dialogs.MessageDlg('Save changes to ''' + FileName + '''?'#13#10 +\n");
    // FileName is the user's variable: refused until the message is text only.
    EXPECT_NE(errorShownBy("Button13").indexOf("FileName"), -1);

    pasteCode("procedure TForm1.CloseQuery;\n"
              "begin\n"
              "  case Vcl.Dialogs.MessageDlg('Save changes to ''notes.txt''?'#13#10 +\n"
              "    'They are lost otherwise.', mtConfirmation, mbYesNoCancel, 0, mbCancel) of\n"
              "    mrYes: Save;\n    mrHelp: ShowHelp;\n  end;\nend;\n");
    EXPECT_EQ(errorShownBy("Button13"), QString());

    EXPECT_EQ(messageEditor()->toPlainText(),
              "Save changes to ''notes.txt''?\nThey are lost otherwise.");
    EXPECT_TRUE(control<QRadioButton>("RadioGroup1Item0")->isChecked()); // Confirmation
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(button(QStringLiteral("CheckBox%1").arg(i).toLatin1())->isChecked(),
                  i == 1 || i == 2 || i == 4)
            << i;
    EXPECT_TRUE(button("CheckBox14")->isChecked());
    EXPECT_EQ(control<QComboBox>("ComboBox2")->currentText(), "Cancel");
    // The chosen target declares mrHelp and takes the default button, so it stays.
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentIndex(), 0);

    // The walk down the list passes a target without default buttons, which drops the choice.
    ChooseInList(control<QComboBox>("ComboBox1"), "Lazarus, GTK2");
    ChooseInList(control<QComboBox>("ComboBox2"), "Cancel");
    EXPECT_EQ(generated(), "Case MessageDlg ('Save changes to ''notes.txt''?'\n"
                           " + #13#10 + 'They are lost otherwise.', mtConfirmation, "
                           "[mbYes, mbNo, mbCancel], 0, mbCancel) of \n"
                           "  mrYes:\n    begin\n    end;\n"
                           "  mrNo:\n    begin\n    end;\n"
                           "  mrCancel:\n    begin\n    end;\n"
                           "end;\n");
}

// Comments that nest in objfpc mode and not in Delphi's: the code is read in the chosen target's
// mode, and the window says which.
TEST_F(ReadCode, SaysInWhichModeTheCommentsWereRead)
{
    const QString code = "{ { TODO } MessageDlg ('Delphi', mtError, [mbOK], 0); }\n"
                         "MessageDlg ('Lazarus', mtWarning, [mbOK], 0);";
    const struct
    {
        bool lazarus;
        QString message;
        QString mode;
    } cases[] = {{true, "Lazarus", "objfpc mode"}, {false, "Delphi", "Delphi mode"}};
    for (const auto& c : cases) {
        const auto target =
            std::find_if(DialogTargets.begin(), DialogTargets.end(), [&c](const DialogTarget& t) {
                return (t.look == DialogLook::LazarusForm) == c.lazarus;
            });
        control<QComboBox>("ComboBox1")->setCurrentIndex(int(target - DialogTargets.begin()));
        pasteCode(code);
        EXPECT_NE(errorShownBy("Button13").indexOf(c.mode), -1) << c.mode.toStdString();
        EXPECT_EQ(messageEditor()->toPlainText(), c.message);
    }
}

TEST_F(ReadCode, CtrlRReadsTheSelectedCall)
{
    pasteCode("MessageDlg ('First', mtError, [mbOK], 0);\n"
              "if MessageDlg ('Second', mtWarning, [mbAbort, mbIgnore], 0) = mrAbort then");
    QPlainTextEdit* view = memo("Memo2");
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier);

    EXPECT_EQ(messageEditor()->toPlainText(), "Second");
    EXPECT_TRUE(control<QRadioButton>("RadioGroup1Item4")->isChecked()); // Warning
    EXPECT_TRUE(button("CheckBox5")->isChecked());
    EXPECT_TRUE(button("CheckBox7")->isChecked());
    EXPECT_FALSE(button("CheckBox3")->isChecked());
    EXPECT_TRUE(button("CheckBox14")->isChecked());
}

TEST_F(ReadCode, AnErrorInTheSelectionIsPlacedInTheWholeCode)
{
    pasteCode("MessageDlg ('First', mtError, [mbOK], 0);\n"
              "MessageDlg ('Second', mtWarning, [mbOK], HelpContext);");
    QPlainTextEdit* view = memo("Memo2");
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(errorShownBy("Button13"), "The help context is \"HelpContext\"; Brevane writes 0 and "
                                        "reads no other (line 2, column 42).");
    EXPECT_TRUE(messageEditor()->toPlainText().isEmpty());
}

// Half a surrogate pair, pasted from another program, reads as U+FFFD, as Generate Code and the
// saved files write it.
TEST_F(ReadCode, LoneSurrogateHalvesReadAsReplacementCharacters)
{
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    memo("Memo2")->setPlainText(QString("MessageDlg ('a") + high + "b" + low + "c" + high + low +
                                "', mtInformation, [mbOK], 0);");
    EXPECT_EQ(errorShownBy("Button13"), QString());
    const QString replaced(QChar::ReplacementCharacter);
    EXPECT_EQ(messageEditor()->toPlainText(), "a" + replaced + "b" + replaced + "c" + high + low);
}

struct RefusedCall : NamedRow
{
    const char* code;
    const char* shown; // the error box's text, which ends every message with a full stop
};

class ReadCodeRefuses : public ReadCode, public testing::WithParamInterface<RefusedCall>
{
};

TEST_P(ReadCodeRefuses, AndTheInputZoneKeepsWhatItHeld)
{
    messageEditor()->setFocus();
    QTest::keyClicks(messageEditor(), "Don't lose me");
    click("CheckBox1");
    click("CheckBox14");
    ChooseInList(control<QComboBox>("ComboBox1"), "Lazarus, GTK2");
    const QString before = inputZone();

    pasteCode(GetParam().code);
    EXPECT_EQ(errorShownBy("Button13"), GetParam().shown);
    EXPECT_EQ(inputZone(), before);
    EXPECT_EQ(messageEditor()->toPlainText(), "Don''t lose me");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ReadCodeRefuses,
    testing::Values(
        RefusedCall{"ResourceString",
                    "x := 1;\n  MessageDlg(rsSaveChanges, mtWarning, mbYesNo, 0);",
                    "The message uses rsSaveChanges, whose text is not in the code (line 2, "
                    "column 14)."},
        RefusedCall{"NoCall", "ShowMessage('Hi');",
                    "There is no MessageDlg or QuestionDlg call in the code."}),
    NamedCase());

// The captions a call gives are read into the Captions... dialog, and Generate Code writes the
// call again; the Escape line follows the buttons and target read.
class ReadCodeCaptions : public ReadCode
{
protected:
    // Each shown field's accessible name and text, as the Captions... command shows them.
    QStringList captionFields()
    {
        QStringList fields;
        TModalAnswerer<TButtonCaptionsDialog> answerer([&fields](TButtonCaptionsDialog* shown) {
            for (QLineEdit* field : shown->findChildren<QLineEdit*>()) {
                if (field->isVisible())
                    fields +=
                        QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name) +
                        ": " + field->text();
            }
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        button("Button12")->setFocus();
        QTest::keyClick(button("Button12"), Qt::Key_Space);
        EXPECT_TRUE(answerer.wasAnswered());
        return fields;
    }

    QString escapeLine() const { return control<QLabel>("Label10")->text(); }

    // Reads the call, which is written as Generate Code writes it.
    void readCall(const QString& code)
    {
        pasteCode(code);
        EXPECT_EQ(errorShownBy("Button13"), QString());
    }
};

TEST_F(ReadCodeCaptions, SixArgumentMessageDlgThenQuestionDlg)
{
    ChooseInList(control<QComboBox>("ComboBox1"), "Delphi 10.4 and later, VCL style");
    const QString sixArguments = "MessageDlg ('Overwrite?', \nmtWarning, [mbYes, mbNo], 0, mbNo, "
                                 "['Over&write', '&No']);\n";
    readCall(sixArguments);
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentText(), "Delphi 10.4 and later, VCL style");
    EXPECT_EQ(control<QComboBox>("ComboBox2")->currentText(), "No");
    // The classic form's Escape presses No.
    EXPECT_EQ(escapeLine(), "Escape: mrNo, close: mrCancel");
    // The standard caption written for No is none of the program's own.
    EXPECT_EQ(captionFields(), (QStringList{"Yes caption: Over&write", "No caption: "}));
    EXPECT_EQ(generated(), sixArguments);

    const QString questionDlg =
        "QuestionDlg ('', 'Save changes?', \nmtConfirmation, [mrYes, 'Save', mrNo, "
        "UTF8Encode('Don''t savé שלום 😀'), 'IsDefault', "
        "mrCancel], 0);\n";
    readCall(questionDlg);
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentText(), "Lazarus, GTK2");
    EXPECT_EQ(control<QComboBox>("ComboBox2")->currentText(), "No");
    EXPECT_EQ(escapeLine(), "Escape and close: mrCancel");
    EXPECT_EQ(captionFields(), (QStringList{"Yes caption: Save", "No caption: Don't savé שלום 😀",
                                            "Cancel caption: "}));
    EXPECT_EQ(generated(), questionDlg);
}

// A byte-order mark is a character of the caption like any other, also at its start.
TEST_F(ReadCodeCaptions, ByteOrderMarkStartingACaptionIsKept)
{
    const QString call = "QuestionDlg ('', 'Save?', \nmtConfirmation, [mrYes, "
                         "UTF8Encode(#65279'Save'), mrNo, UTF8Encode(#65279), 'IsDefault'], 0);\n";
    readCall(call);
    EXPECT_EQ(captionFields(), (QStringList{"Yes caption: \uFEFFSave", "No caption: \uFEFF"}));
    EXPECT_EQ(generated(), call);
}

// What Generate Code wrote reads back, and generating again writes it once more; the message
// editor shows the lines as they were typed.
struct WrittenMessage : NamedRow
{
    QString typed;
};

class ReadCodeRoundTrip : public ReadCode, public testing::WithParamInterface<WrittenMessage>
{
};

TEST_P(ReadCodeRoundTrip, GenerateReadGenerateGivesTheSameCode)
{
    click("CheckBox12"); // the lines are the paragraphs, however wide
    messageEditor()->setPlainText(GetParam().typed);
    click("CheckBox1");
    click("CheckBox11");
    click("CheckBox14");
    const QString code = generated();
    click("Button7");
    click("CheckBox1");
    click("Button13");

    EXPECT_EQ(messageEditor()->toPlainText(), GetParam().typed);
    EXPECT_EQ(generated(), code);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ReadCodeRoundTrip,
    testing::Values(WrittenMessage{"OneLine", "Save changes?"},
                    WrittenMessage{"Apostrophes", "It''s ''quoted''\n''''"},
                    WrittenMessage{"EmptyLines", "a\n\nb\n\n"},
                    WrittenMessage{"OneEmptyLineThenText", "\nx"},
                    WrittenMessage{"Scripts",
                                   "שלום עולם, and English\nمرحبا 123 بالعالم\ne\u0301\u0301 "
                                   "\U0001F600\U0001F468\u200D\U0001F469\n\tTabbed\t"},
                    WrittenMessage{"Controls", "a\u202Eb\u0007c"},
                    WrittenMessage{"ByteOrderMarksStartingLines", "\uFEFFfirst\n\uFEFF\n\uFEFF"},
                    WrittenMessage{"LongLine", QString(3000, u'w') + "\nend"}),
    NamedCase());

TEST_F(ReadCode, ALongLineSwitchesWordWrapOff)
{
    pasteCode("MessageDlg ('" + QString(2000, u'x') + "', mtWarning, [mbOK], 0);");
    ASSERT_TRUE(button("CheckBox12")->isChecked());
    click("Button13");
    EXPECT_FALSE(button("CheckBox12")->isChecked());
    EXPECT_EQ(messageEditor()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(messageEditor()->toPlainText(), QString(2000, u'x'));
}

} // namespace
