/*
 * Drives the real window to check the Pascal code it generates and the ways that code leaves the
 * program. Button2 turns the message and settings into text in Memo2; tests then compare that
 * text, edit it, copy it or save it, while the TextLeaving cases put a prepared text straight into
 * an editor. A modal dialog holds up the click that opens it, so its answerer must be in place
 * before the click and does its work inside the dialog. Where one dialog leads to another, the
 * second answerer is created within the first one's handler. The parametrised suites run a single
 * test body over a table of cases.
 */
#include "TWindowFixture.h"

#include "CodeFile.h"
#include "NamedCase.h"
#include "TModalAnswerer.h"
#include "TMount.h"
#include "TestFiles.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>

#include <functional>
#include <optional>

namespace {

// Commands that need text in Memo2: they copy, save, clear or otherwise pass on the code, and are
// expected to be disabled while it is empty.
const char* const outputCommands[] = {"Button3", "Button4", "Button5", "Button9", "Button10"};

// Picks a file type the way a user does, with the keyboard in the type list.
void chooseFileType(QFileDialog* dialog, const QString& fileType)
{
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // Stopping at the last entry keeps a missing type from looping for ever. The search only goes
    // down, so a type above the current one is not found and fails the check below.
    while (types->currentText() != fileType && types->currentIndex() < types->count() - 1)
        QTest::keyClick(types, Qt::Key_Down);
    // A failed assertion leaves only this helper; saveAs still types the name and presses Return,
    // so the dialog is not left waiting.
    ASSERT_EQ(types->currentText(), fileType);
}

// Puts the file name where the user types it, replacing what the dialog proposes. Setting the
// text rather than typing keeps the file-name completer's pop-up from taking the keys.
void typeFileName(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

} // namespace

class OutputZone : public TWindowFixture
{
protected:
    // Saves through the real save dialog, typing `name` into it and picking the file type.
    void saveAs(const QString& name, const QString& fileType = QString())
    {
        // Set up before the click on Button4, which does not return until the dialog has closed.
        TModalAnswerer<QFileDialog> answerer([&](QFileDialog* dialog) {
            // Read before anything is chosen or typed, so these hold the dialog's own proposal.
            // With no file selected, value(0) gives an empty string.
            proposedName = dialog->selectedFiles().value(0);
            proposedType = dialog->selectedNameFilter();
            if (!fileType.isEmpty())
                chooseFileType(dialog, fileType);
            // The name goes in after the type, so whatever a change of type does to the name field
            // is overwritten.
            typeFileName(dialog, name);
            QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
        });
        click("Button4");
        // Without this check, a click that opened no dialog would leave the proposals of an
        // earlier save in place and a test could pass on them.
        ASSERT_TRUE(answerer.wasAnswered());
    }

    // What the latest dialog offered, replaced at each saveAs; after a second save they show what
    // the program remembered of the first.
    QString proposedName;
    QString proposedType;
    // Made anew for each test and deleted with its contents when the fixture goes.
    QTemporaryDir folder;
};

// With every button unchecked there would be nothing to put in the set, so generating checks
// CheckBox3 itself and writes [mbOK].
TEST_F(OutputZone, GenerateWithNoButtonCheckedChecksOk)
{
    button("CheckBox3")->setChecked(false);
    click("Button2");
    EXPECT_TRUE(button("CheckBox3")->isChecked());
    EXPECT_EQ(memo("Memo2")->toPlainText(), "MessageDlg ('', mtInformation, [mbOK], 0);\n");
}

// Each typed apostrophe comes out doubled, the Return key becomes #13#10 between two literals, and
// CheckBox14 wraps the call in a Case with one branch for each chosen button.
TEST_F(OutputZone, TypedMessageGeneratesTheCallWithItsSettings)
{
    QPlainTextEdit* editor = messageEditor();
    editor->setFocus();
    QTest::keyClicks(editor, "Don't go");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "Save 'all'?");
    click("RadioGroup1Item0");
    click("CheckBox1");
    click("CheckBox2");
    // CheckBox3 starts checked, so this click turns it off; that is why mbOK is missing from the
    // expected set.
    click("CheckBox3");
    click("CheckBox14");
    click("Button2");
    EXPECT_EQ(memo("Memo2")->toPlainText(), "Case MessageDlg ('Don''t go'\n"
                                            " + #13#10 + 'Save ''all''?', mtConfirmation, "
                                            "[mbYes, mbNo], 0) of \n"
                                            "  mrYes:\n"
                                            "    begin\n"
                                            "    end;\n"
                                            "  mrNo:\n"
                                            "    begin\n"
                                            "    end;\n"
                                            "end;\n");
}

// Text pasted from a terminal can hold control characters, which no Pascal literal may; and with
// word wrap off a line is as long as the user makes it.
TEST_F(OutputZone, PastedControlCharactersAndLongLinesGiveCodeThatCompiles)
{
    click("CheckBox12"); // word wrap off
    // The \x1a escape ends at the n, which is no hex digit, so the text is "Stop", character 26,
    // "now " and 300 times x.
    QGuiApplication::clipboard()->setText(QString("Stop\x1anow ") + QString(300, u'x'));
    QPlainTextEdit* editor = messageEditor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    click("Button2");
    // Character 0x1A leaves the literal as #26. The 300 x are split over two literals joined by +,
    // 244 in the first and 56 in the second.
    EXPECT_EQ(memo("Memo2")->toPlainText(), "MessageDlg ('Stop'#26'now " + QString(244, u'x') +
                                                "' +\n'" + QString(56, u'x') +
                                                "', \nmtInformation, [mbOK], 0);\n");
}

// The first click must discard the text typed by hand, and the second must not append a second
// call to the first.
TEST_F(OutputZone, GeneratingAgainReplacesTheCode)
{
    memo("Memo2")->setPlainText("typed by hand");
    click("Button2");
    click("Button2");
    EXPECT_EQ(memo("Memo2")->toPlainText(), "MessageDlg ('', mtInformation, [mbOK], 0);\n");
}

TEST_F(OutputZone, CommandsAreEnabledExactlyWhileThereIsCode)
{
    for (const char* name : outputCommands)
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    click("Button2");
    for (const char* name : outputCommands)
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    click("Button9");
    EXPECT_TRUE(memo("Memo2")->toPlainText().isEmpty());
    for (const char* name : outputCommands)
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    // A single character typed by hand is enough, so the commands follow the text in the view and
    // not the act of generating.
    QTest::keyClicks(memo("Memo2"), "x");
    for (const char* name : outputCommands)
        EXPECT_TRUE(button(name)->isEnabled()) << name;
}

TEST_F(OutputZone, CopyTakesTheCodeAsEditedByHand)
{
    click("Button2");
    QTest::keyClicks(memo("Memo2"), "// checked");
    // Emptied first, so that text left from an earlier copy cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    click("Button3");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), memo("Memo2")->toPlainText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("// checked"));
    // The command leaves the whole code selected. Only the sizes are compared, because
    // selectedText() gives paragraph breaks as U+2029 where toPlainText() gives \n.
    EXPECT_EQ(memo("Memo2")->textCursor().selectedText().size(),
              memo("Memo2")->toPlainText().size());
}

TEST_F(OutputZone, SaveWritesTheCodeWithMarkAndCrLf)
{
    messageEditor()->setPlainText("Café");
    click("Button2");
    // Typed without an extension; the file is then looked for as Greeting.txt, so the chosen file
    // type has to supply it.
    saveAs(folder.filePath("Greeting"));
    EXPECT_TRUE(proposedName.endsWith("/MessageDlg.txt") || proposedName.endsWith("/MessageDlg"))
        << proposedName.toStdString();
    EXPECT_EQ(proposedType, "Text file (*.txt)");
    // The file starts with the UTF-8 byte-order mark EF BB BF, é takes the two bytes C3 A9, and
    // each \n of the code is written as \r\n.
    EXPECT_EQ(
        readFile(folder.filePath("Greeting.txt")),
        QByteArray("\xEF\xBB\xBFMessageDlg ('Caf\xC3\xA9', \r\nmtInformation, [mbOK], 0);\r\n"));
}

TEST_F(OutputZone, SaveAsPascalUsesItsExtensionAndIsProposedAgain)
{
    click("Button2");
    saveAs(folder.filePath("Unit1"), "Pascal file (*.pas)");
    EXPECT_TRUE(QFile::exists(folder.filePath("Unit1.pas")));

    // The cursor goes behind the final line break, so the saved file must end with exactly the
    // typed words.
    memo("Memo2")->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo("Memo2"), "// more");
    // No type is passed, so Unit2 gets .pas only if the dialog still has the type picked for
    // Unit1.
    saveAs(folder.filePath("Unit2"));
    EXPECT_EQ(proposedName, folder.filePath("Unit1.pas"));
    EXPECT_EQ(proposedType, "Pascal file (*.pas)");
    EXPECT_TRUE(readFile(folder.filePath("Unit2.pas")).endsWith("// more"));
}

TEST_F(OutputZone, SavingOverAnExistingFileAsksFirst)
{
    const QString path = folder.filePath("Existing.txt");
    writeFile(path, "old");
    click("Button2");

    QString question;
    TModalAnswerer<QFileDialog> answerer([&](QFileDialog* dialog) {
        dialog->selectFile(path);
        // Created before accept(), which opens the question and waits for its answer. If no
        // question comes, the string stays empty and the check on it fails.
        TModalAnswerer<QMessageBox> confirmation([&question](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        // QFileDialog makes accept() protected while QDialog has it public; the call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    click("Button4");
    EXPECT_TRUE(question.contains("already exists")) << question.toStdString();
    EXPECT_TRUE(readFile(path).startsWith("\xEF\xBB\xBFMessageDlg"));
}

// Saving onto a link writes its target, which the question names; a link that points at nothing
// is asked about too.
struct LinkCase : NamedRow
{
    // False makes the link dangle: its target is named but never created by the test.
    bool targetExists;
    QMessageBox::StandardButton answer;
};

class SavingOntoALink : public OutputZone, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(SavingOntoALink, AsksAboutTheTargetItWrites)
{
    const LinkCase& c = GetParam();
    // The target lives in another folder than the link, so the question has to name the full path
    // of each.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("Target.txt");
    if (c.targetExists)
        writeFile(target, "old");
    const QString link = folder.filePath("Link.txt");
    ASSERT_TRUE(QFile::link(target, link));
    click("Button2");

    // Kept as a list so that the comparison covers the number of questions as well as the wording.
    QStringList questions;
    TModalAnswerer<QFileDialog> answerer([&](QFileDialog* dialog) {
        typeFileName(dialog, link);
        TModalAnswerer<QMessageBox> confirmation([&](QMessageBox* box) {
            questions << box->text();
            box->button(c.answer)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
        // After the answer No the file dialog can stay open; unless it is closed here, the click
        // on Button4 would not return.
        if (dialog->isVisible())
            dialog->reject();
    });
    click("Button4");

    const QString expected =
        c.targetExists ? "\"" + link + "\" is a link to \"" + target +
                             "\".\nDo you want to replace \"" + target + "\"?"
                       : "\"" + link + "\" is a link to \"" + target +
                             "\", which does not exist.\nDo you want to create \"" + target + "\"?";
    EXPECT_EQ(questions, QStringList{expected});
    // What the target must still hold after No: its old content, or, for a dangling link, the text
    // readFile gives when there is no file to read.
    const QByteArray before = c.targetExists ? QByteArray("old") : QByteArray("<unreadable>");
    if (c.answer == QMessageBox::Yes)
        EXPECT_TRUE(readFile(target).startsWith("\xEF\xBB\xBFMessageDlg"));
    else
        EXPECT_EQ(readFile(target), before);
    // The write has to go through the link; replacing the link with an ordinary file would fail
    // here.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Both states of the target, each answered with Yes and with No.
INSTANTIATE_TEST_SUITE_P(Links, SavingOntoALink,
                         testing::Values(LinkCase{"ToAFileReplaced", true, QMessageBox::Yes},
                                         LinkCase{"ToAFileKept", true, QMessageBox::No},
                                         LinkCase{"DanglingCreated", false, QMessageBox::Yes},
                                         LinkCase{"DanglingLeftAlone", false, QMessageBox::No}),
                         NamedCase());

TEST_F(OutputZone, FailedSaveShowsTheErrorAndLosesNothing)
{
    SKIP_UNLESS_MOUNTING();
    // A read-only folder stops root too; the file already there must survive the failed save.
    const QString readOnly = folder.filePath("read-only");
    // The folder and its file have to be made before the remount, after which nothing can be
    // written there.
    ASSERT_TRUE(QDir().mkdir(readOnly));
    const QString path = readOnly + "/Code.txt";
    writeFile(path, "good");
    // Binding the folder onto itself makes it a mount of its own, so it can be made read-only
    // without touching the file system around it.
    TMount bind(readOnly, readOnly, nullptr, MS_BIND, nullptr);
    ASSERT_TRUE(bind.mounted && bind.remountReadOnly()) << bind.error;

    click("Button2");
    QString shown;
    // The error box comes only after the question about replacing the file has been answered.
    std::optional<TModalAnswerer<QMessageBox>> errorBox;
    TModalAnswerer<QFileDialog> answerer([&](QFileDialog* dialog) {
        typeFileName(dialog, path);
        TModalAnswerer<QMessageBox> confirmation([&](QMessageBox* box) {
            box->button(QMessageBox::Yes)->click();
            // Both boxes are QMessageBoxes, so an answerer set up earlier could take the question
            // instead. It is stored outside the handlers because the error can appear after they
            // have ended.
            errorBox.emplace([&shown](QMessageBox* error) {
                shown = error->text();
                error->accept();
            });
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    click("Button4");
    EXPECT_EQ(shown, "Cannot create file \"" + path + "\". Read-only file system.");
    // The old content shows that the failed save neither truncated nor removed the file.
    EXPECT_EQ(readFile(path), "good");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(memo("Memo2")->toPlainText().isEmpty());
}

TEST_F(OutputZone, GenerateReplacesLoneSurrogateHalves)
{
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    click("CheckBox12"); // each paragraph one message line
    // The four lines hold a high half between letters, a low half at a line's start, a high half
    // at a line's end, and a proper pair, U+1F600.
    messageEditor()->setPlainText(QString("a") + high + "b\n" + low + "c\nd" + high + "\n" + high +
                                  low);
    click("Button2");
    const QString replaced(QChar::ReplacementCharacter);
    // Each of the three lone halves becomes one U+FFFD, while the pair in the last line stays as
    // it is.
    EXPECT_EQ(memo("Memo2")->toPlainText(), "MessageDlg ('a" + replaced + "b'\n" + " + #13#10 + '" +
                                                replaced + "c'\n" + " + #13#10 + 'd" + replaced +
                                                "'\n" + " + #13#10 + '" + high + low +
                                                "', mtInformation, [mbOK], 0);\n");
}

// Pascal reads a code line left to right whatever its literals hold; the message editor shows
// each paragraph in the direction of its own script.
TEST_F(OutputZone, CodeViewLaysOutEveryLineLeftToRight)
{
    click("CheckBox12"); // each paragraph one message line
    messageEditor()->setPlainText(QStringLiteral("world abc\n\u05E9\u05DC\u05D5\u05DD\n"
                                                 "\u0645\u0631\u062D\u0628\u0627 123"));
    click("Button2");
    QPlainTextEdit* view = memo("Memo2");
    // The Hebrew letters must stand in the code as themselves; were they written as character
    // codes, the direction checks below would prove nothing.
    ASSERT_TRUE(view->toPlainText().contains(QChar(0x05E9))) << view->toPlainText().toStdString();
    for (QTextBlock line = view->document()->firstBlock(); line.isValid(); line = line.next()) {
        // Left to itself, Qt takes a block's direction from its first strongly directed character.
        // In a line such as + #13#10 + 'שלום' that is a Hebrew letter, so the view has to fix the
        // direction.
        EXPECT_EQ(line.textDirection(), Qt::LeftToRight) << line.text().toStdString();
        QTextCursor start(line);
        // The line's first character is drawn at the left edge.
        EXPECT_LT(view->cursorRect(start).x(), view->viewport()->width() / 2)
            << line.text().toStdString();
    }
    // Block 1 is the Hebrew paragraph. The editor must still follow each script, so the direction
    // forced on the code view may not reach it.
    const QTextBlock hebrew = messageEditor()->document()->findBlockByNumber(1);
    EXPECT_EQ(hebrew.textDirection(), Qt::RightToLeft);
    EXPECT_EQ(messageEditor()->document()->firstBlock().textDirection(), Qt::LeftToRight);
}

// Declared ahead because LeavingCase takes a TextLeaving& in its function, while TextLeaving needs
// LeavingCase as its parameter type.
class TextLeaving;

namespace {

// No-break spaces, a paragraph break and a line separator, which the editors show as a break.
const QString exactText = QString::fromUtf8("Prix\u00A0:\u00A05\u00A0\u20AC\nx\u00A0\u2028y\n");
// Differs from exactText only in U+2028, which leaves as \n. The no-break spaces must stay U+00A0,
// although QTextDocument::toPlainText() would turn them into ordinary spaces.
const QString exactTextLeaving = QString::fromUtf8("Prix\u00A0:\u00A05\u00A0\u20AC\nx\u00A0\ny\n");

struct LeavingCase : NamedRow
{
    const char* editor;
    // Sends the editor's text out of the program and returns what arrived.
    std::function<QByteArray(TextLeaving&)> send;
    // Files are expected in the encoding for the system's codeset, clipboard text as plain UTF-8.
    bool isFile;
};

// Returned as bytes so that clipboard and file cases share one result type.
QByteArray clipboardText()
{
    return QGuiApplication::clipboard()->text().toUtf8();
}

// Goes through the widget's own Ctrl+A and Ctrl+C, a different path from the copy buttons. The
// focus is set first so the keys act in this editor.
QByteArray copiedWithTheKeyboard(QWidget* editor)
{
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    return clipboardText();
}

} // namespace

// Opens the fixture's helpers to the table's cases.
class TextLeaving : public OutputZone, public testing::WithParamInterface<LeavingCase>
{
public:
    using OutputZone::click;
    using OutputZone::folder;
    using OutputZone::memo;
    using OutputZone::messageEditor;
    using OutputZone::saveAs;
};

TEST_P(TextLeaving, CarriesTheEditorsCharactersExactly)
{
    const LeavingCase& c = GetParam();
    // Either kind of editor takes its text through this property.
    ASSERT_TRUE(control(c.editor)->setProperty("plainText", exactText));
    // Emptied so that a way that copies nothing cannot pass on what the previous case left.
    QGuiApplication::clipboard()->clear();
    const QByteArray expected =
        c.isFile ? EncodeCodeText(exactTextLeaving, SystemCodeset()) : exactTextLeaving.toUtf8();
    // Compared as hex, so a failure shows which bytes differ even where the characters look alike
    // or are invisible.
    EXPECT_EQ(c.send(*this).toHex(' '), expected.toHex(' '));
}

// Two ways end in a file and four on the clipboard; Memo1 and Memo2 are both copied by button and
// by keyboard, since each widget has its own copy handling to check.
INSTANTIATE_TEST_SUITE_P(
    Ways, TextLeaving,
    testing::Values(
        LeavingCase{"Save", "Memo2",
                    [](TextLeaving& test) {
                        test.saveAs(test.folder.filePath("Exact.txt"));
                        return readFile(test.folder.filePath("Exact.txt"));
                    },
                    true},
        LeavingCase{"CopyToNotepad", "Memo2",
                    [](TextLeaving& test) {
                        // The button writes the code to a temporary file, which is read back from
                        // the path the form itself reports.
                        test.click("Button10");
                        return readFile(TForm1::temporaryFilePath());
                    },
                    true},
        LeavingCase{"CopyTheCode", "Memo2",
                    [](TextLeaving& test) {
                        test.click("Button3");
                        return clipboardText();
                    },
                    false},
        LeavingCase{"CopyTheMessage", "Memo1",
                    [](TextLeaving& test) {
                        test.click("Button8");
                        return clipboardText();
                    },
                    false},
        LeavingCase{"KeyboardCopyInTheCodeView", "Memo2",
                    [](TextLeaving& test) { return copiedWithTheKeyboard(test.memo("Memo2")); },
                    false},
        LeavingCase{"KeyboardCopyInTheMessageEditor", "Memo1",
                    [](TextLeaving& test) { return copiedWithTheKeyboard(test.messageEditor()); },
                    false}),
    NamedCase());
