#include "TWindowFixture.h"

#include "NamedCase.h"
#include "RunProgram.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

#include <csignal>

namespace {

struct PasteCase : NamedRow
{
    QStringList ownerArguments;
    bool stopped; // the owner no longer answers at all
    QString pasted;
    QString error;
};

const QString nothingRead =
    QStringLiteral("Nothing was pasted: the clipboard held no text that could be read.");

} // namespace

// Ctrl+V in the message editor while another program holds the clipboard: whatever that program
// does, the paste inserts what it read, or nothing and says so, and the program goes on.
class Paste : public TWindowFixture, public testing::WithParamInterface<PasteCase>
{
protected:
    void TearDown() override
    {
        if (owner.state() != QProcess::NotRunning) {
            ::kill(pid_t(owner.processId()), SIGKILL);
            owner.waitForFinished();
        }
        TWindowFixture::TearDown();
    }

    QProcess owner;
};

TEST_P(Paste, InsertsWhatWasReadOrNothing)
{
    const PasteCase& c = GetParam();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QSignalSpy changed(clipboard, &QClipboard::changed);
    ASSERT_EQ(StartAndReadLine(owner, QStringLiteral(CLIPBOARD_OWNER), c.ownerArguments),
              "owned\n");
    // The window learns of the new owner before the paste, as it would have long before a user
    // pressed the keys.
    ASSERT_TRUE(changed.wait(30000));
    if (c.stopped) {
        ASSERT_EQ(::kill(pid_t(owner.processId()), SIGSTOP), 0);
    }

    QPlainTextEdit* editor = messageEditor();
    editor->setPlainText("before ");
    editor->moveCursor(QTextCursor::End);
    editor->setFocus();
    QString shown;
    TModalAnswerer<QMessageBox> errorBox([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(editor->toPlainText(), "before " + c.pasted);
    EXPECT_EQ(shown, c.error);
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, Paste,
    testing::Values(
        PasteCase{"HandsTheTextOver", {"serve", "it's \"pasted\""}, false, "it's \"pasted\"", ""},
        PasteCase{"StoppedAnswering", {"serve", "never seen"}, true, "", nothingRead},
        PasteCase{"QuitsMidPaste", {"quit"}, false, "", nothingRead}),
    NamedCase());
