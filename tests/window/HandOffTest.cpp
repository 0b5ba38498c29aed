// Before Qt's headers, which make a keyword of a word GLib uses.
#include <glib.h>

#include "TWindowFixture.h"

#include "CodeFile.h"
#include "NamedCase.h"
#include "TModalAnswerer.h"
#include "TMount.h"
#include "TestFiles.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class HandOff : public TWindowFixture
{
protected:
    // Closes the main window and returns the clean-up question it asked, answering it.
    QString closeAnswering(QMessageBox::StandardButton answer)
    {
        QString asked;
        TModalAnswerer<QMessageBox> answerer([&](QMessageBox* box) {
            asked = box->text();
            reason = box->informativeText();
            ++questions;
            EXPECT_EQ(box->windowTitle(), "Error");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                      box->button(QMessageBox::Yes));
            EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
            box->button(answer)->click();
        });
        click("Button1");
        return asked;
    }

    // Makes the program's folder read-only while the mount lives, so that not even root can
    // delete the hand-off file.
    static std::unique_ptr<TMount> readOnlyProgramFolder()
    {
        auto bind = std::make_unique<TMount>(TForm1::programFolder(), TForm1::programFolder(),
                                             nullptr, MS_BIND, nullptr);
        if (bind->mounted)
            bind->remountReadOnly();
        return bind;
    }

    // The name a second running copy hands off through.
    static QString secondName() { return TForm1::programFolder() + "Code-2.tmp"; }

    int questions = 0;
    QString reason;
};

// A program that read the file and ended, but that the system would not let Brevane watch: its
// pidfd_open is refused, as a sandbox's seccomp filter refuses it. The filter holds for one thread
// alone, which ends with it.
static std::unique_ptr<TStartedProgram> UnwatchedProgram(const QString& path)
{
    std::unique_ptr<TStartedProgram> program;
    std::thread refusing([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pidfd_open, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog refusal{static_cast<unsigned short>(std::size(filter)), filter};
        ASSERT_EQ(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
        ASSERT_EQ(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &refusal), 0);
        program = EndedProgram(path);
    });
    refusing.join();
    return program;
}

// Waits until the process has ended, on its process descriptor; one already gone has.
static void WaitUntilEnded(pid_t pid)
{
    const int descriptor = int(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0) {
        EXPECT_EQ(errno, ESRCH);
        return;
    }
    pollfd ended{descriptor, POLLIN, 0};
    EXPECT_EQ(poll(&ended, 1, -1), 1);
    close(descriptor);
}

TEST_F(HandOff, TwoHandOffsLeaveOneFileWithTheSecondText)
{
    const QString path = TForm1::temporaryFilePath();
    click("Button2");
    click("Button10");
    memo("Memo2")->setPlainText("second");
    click("Button10");

    EXPECT_EQ(readFile(path), "\xEF\xBB\xBFsecond");
    EXPECT_EQ(launcher.requests, QStringList({"edit|" + path, "edit|" + path}));
}

TEST_F(HandOff, HandedOffBytesEqualSavedBytes)
{
    messageEditor()->setPlainText("Ünïcode\nand 'quotes'\n\n");
    click("CheckBox14");
    click("Button2");
    click("Button10");

    QTemporaryDir folder;
    const QString saved = folder.filePath("Saved.pas");
    TModalAnswerer<QFileDialog> answerer([&](QFileDialog* dialog) {
        dialog->selectFile(saved);
        static_cast<QDialog*>(dialog)->accept();
    });
    click("Button4");
    EXPECT_EQ(readFile(TForm1::temporaryFilePath()), readFile(saved));
}

TEST_F(HandOff, FailedWriteShowsTheErrorAndStartsNothing)
{
    // A folder where the file should be makes creating it fail for root too.
    QDir().mkdir(TForm1::temporaryFilePath());
    click("Button2");
    const QString shown = errorShownBy("Button10");
    QDir().rmdir(TForm1::temporaryFilePath());
    EXPECT_EQ(shown, "Cannot create file \"" + TForm1::temporaryFilePath() + "\". Is a directory.");
    EXPECT_TRUE(launcher.requests.isEmpty());
}

struct PlantedLink : NamedRow
{
    bool targetExists;
};

class HandOffOverALink : public HandOff, public testing::WithParamInterface<PlantedLink>
{
};

// Brevane names the hand-off file, not the user, so nobody was asked about a link there: it is
// neither followed nor replaced, and the code goes to a name of this run's own beside it.
TEST_P(HandOffOverALink, GoesToANameOfItsOwnAndLeavesTheLinkAlone)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious.txt");
    if (GetParam().targetExists)
        writeFile(target, "precious");
    const QString path = TForm1::temporaryFilePath();
    const QString own = secondName();
    const auto removeOwn = qScopeGuard([&own] { QFile::remove(own); });
    ASSERT_TRUE(QFile::link(target, path));

    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");

    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(target), GetParam().targetExists ? "precious" : "<unreadable>");
    EXPECT_EQ(readFile(own), EncodeCodeText("handed off", SystemCodeset()));
    EXPECT_EQ(launcher.requests, QStringList{"edit|" + own});
}

INSTANTIATE_TEST_SUITE_P(Targets, HandOffOverALink,
                         testing::Values(PlantedLink{"ToAFile", true},
                                         PlantedLink{"Dangling", false}),
                         NamedCase());

// Nor is a named pipe at the name replaced: it is not Brevane's file.
TEST_F(HandOff, NamedPipeAtTheNameIsLeftAlone)
{
    const QString path = TForm1::temporaryFilePath();
    const QString own = secondName();
    const auto remove = qScopeGuard([&] {
        QFile::remove(path);
        QFile::remove(own);
    });
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);

    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");

    struct stat status;
    ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(readFile(own), EncodeCodeText("handed off", SystemCodeset()));
    EXPECT_EQ(launcher.requests, QStringList{"edit|" + own});
}

// The close removes only what this run handed off, as it handed it off, once its editor is known
// to be done with it and another program has read it; everything else stays, and nothing is
// asked.
struct CloseCase : NamedRow
{
    enum { ReadAndEnded, EndedUnread, Running, NotReported, NotWatched, LaunchFailed } editor;
    enum { HandedOff, LeftOver, None } file;
    void (*meanwhile)(const QString& path);
    bool removed;
};

class ClosingAfterAHandOff : public HandOff, public testing::WithParamInterface<CloseCase>
{
protected:
    void TearDown() override
    {
        HandOff::TearDown();
        editor.closeWriteChannel();
        editor.waitForFinished();
    }

    QProcess editor; // reads until told to stop, as an editor stays open
};

TEST_P(ClosingAfterAHandOff, RemovesOnlyTheFileThisRunWroteOnceItWasRead)
{
    const CloseCase& c = GetParam();
    const QString path = TForm1::temporaryFilePath();
    switch (c.editor) {
    case CloseCase::ReadAndEnded:
        break;
    case CloseCase::EndedUnread:
        launcher.startEditor = [](const QString&) { return EndedProgram(); };
        break;
    case CloseCase::Running:
        editor.start("cat", QStringList());
        ASSERT_TRUE(editor.waitForStarted());
        launcher.startEditor = [this](const QString&) {
            return std::make_unique<TStartedProgram>(editor.processId());
        };
        break;
    case CloseCase::NotReported:
        launcher.startEditor = [](const QString&) { return std::unique_ptr<TStartedProgram>(); };
        break;
    case CloseCase::NotWatched:
        launcher.startEditor = [](const QString& path) { return UnwatchedProgram(path); };
        break;
    case CloseCase::LaunchFailed:
        launcher.startEditor = [](const QString&) -> std::unique_ptr<TStartedProgram> {
            throw std::runtime_error("The text editor could not be started");
        };
        break;
    }
    if (c.file == CloseCase::HandedOff) {
        memo("Memo2")->setPlainText("handed off");
        EXPECT_EQ(errorShownBy("Button10"),
                  c.editor == CloseCase::LaunchFailed
                      ? "The text editor could not be started. The code was saved there."
                      : "");
    } else if (c.file == CloseCase::LeftOver) {
        writeFile(path, "left over");
    } else {
        QFile::remove(path);
    }
    if (c.meanwhile)
        c.meanwhile(path);
    // Reading the file untouched here would be another program's reading.
    const QByteArray before = c.file == CloseCase::HandedOff && !c.meanwhile
                                  ? EncodeCodeText("handed off", SystemCodeset())
                                  : readFile(path);

    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(readFile(path), c.removed ? QByteArray("<unreadable>") : before);
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingAfterAHandOff,
    testing::Values(
        CloseCase{"EditorReadItAndEnded", CloseCase::ReadAndEnded, CloseCase::HandedOff, nullptr,
                  true},
        CloseCase{"EditorEndedWithoutReadingIt", CloseCase::EndedUnread, CloseCase::HandedOff,
                  nullptr, false},
        CloseCase{"EditorStillOpen", CloseCase::Running, CloseCase::HandedOff, nullptr, false},
        CloseCase{"EditorNotReported", CloseCase::NotReported, CloseCase::HandedOff, nullptr,
                  false},
        CloseCase{"EditorThatCouldNotBeWatched", CloseCase::NotWatched, CloseCase::HandedOff,
                  nullptr, false},
        CloseCase{"LaunchFailed", CloseCase::LaunchFailed, CloseCase::HandedOff, nullptr, false},
        CloseCase{"SavedFromTheEditor", CloseCase::ReadAndEnded, CloseCase::HandedOff,
                  [](const QString& path) { writeFile(path, "handed off, then edited"); }, false},
        CloseCase{"ReplacedByAnotherRun", CloseCase::ReadAndEnded, CloseCase::HandedOff,
                  [](const QString& path) {
                      writeFile(path + ".other", "another run's code");
                      // Renamed over the name, as a hand-off does.
                      ::rename(QFile::encodeName(path + ".other"), QFile::encodeName(path));
                  },
                  false},
        CloseCase{"LeftByAnEarlierRun", CloseCase::ReadAndEnded, CloseCase::LeftOver, nullptr,
                  false},
        CloseCase{"NoFile", CloseCase::ReadAndEnded, CloseCase::None, nullptr, false}),
    NamedCase());

// An editor whose command cannot run ends at once with the status that says so: that is
// reported once it has ended, and the file stays. An editor that ended otherwise is not.
class EditorEnding : public HandOff, public testing::WithParamInterface<int>
{
};

TEST_P(EditorEnding, WithTheStatusOfACommandThatCannotRunIsReported)
{
    const int status = GetParam();
    const QString path = TForm1::temporaryFilePath();
    pid_t editor = -1;
    launcher.startEditor = [&editor, status](const QString&) {
        editor = fork();
        if (editor == 0)
            _exit(status);
        return std::make_unique<TStartedProgram>(editor, true);
    };
    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");
    WaitUntilEnded(editor);
    QString shown;
    TModalAnswerer<QMessageBox> answerer([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    QCoreApplication::processEvents();

    const bool couldNotRun = status == 126 || status == 127 || status == 255;
    EXPECT_EQ(shown, couldNotRun ? "The text editor could not be started to open \"" + path +
                                       "\". The code was saved there."
                                 : QString());
    // Reaped: no child is left behind.
    EXPECT_EQ(waitpid(editor, nullptr, WNOHANG), -1);
    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(readFile(path), EncodeCodeText("handed off", SystemCodeset()));
}

INSTANTIATE_TEST_SUITE_P(Statuses, EditorEnding, testing::Values(126, 127, 255, 0, 1));

// As a wrapper script or a single-instance editor does: the command hands the file to a reader
// that goes on in the background, and exits at once.
TEST_F(HandOff, EditorThatLeavesItsReaderBehindKeepsTheFileUntilItIsRead)
{
    QTemporaryDir fifos;
    const QString go = fifos.filePath("go");
    const QString done = fifos.filePath("done");
    ASSERT_EQ(mkfifo(QFile::encodeName(go).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(done).constData(), 0600), 0);
    qint64 command = 0;
    launcher.startEditor = [&](const QString& path) {
        EXPECT_TRUE(QProcess::startDetached(
            "sh",
            {"-c", "(read line < \"$2\"; cat \"$1\" > \"$3\") & exit 0", "sh", path, go, done},
            QString(), &command));
        return std::make_unique<TStartedProgram>(pid_t(command));
    };
    const QString path = TForm1::temporaryFilePath();
    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");
    WaitUntilEnded(pid_t(command));

    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    // Seen without opening it, which would count as reading it.
    EXPECT_TRUE(QFileInfo::exists(path));

    QFile goAhead(go);
    ASSERT_TRUE(goAhead.open(QIODevice::WriteOnly));
    goAhead.write("go\n");
    goAhead.close();
    QFile readByTheReader(done);
    ASSERT_TRUE(readByTheReader.open(QIODevice::ReadOnly));
    EXPECT_EQ(readByTheReader.readAll(), EncodeCodeText("handed off", SystemCodeset()));

    form->show();
    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(readFile(path), "<unreadable>");
}

// Two windows, as two running copies: each hands off through a name of its own, and each close
// removes its own file alone.
TEST_F(HandOff, TwoWindowsHandingOffAtOnceKeepTheirOwnFiles)
{
    const QString path = TForm1::temporaryFilePath();
    const QString other = secondName();
    const auto removeOther = qScopeGuard([&other] { QFile::remove(other); });
    TForm1 second(launcher);
    second.show();
    memo("Memo2")->setPlainText("first window");
    second.findChild<QPlainTextEdit*>("Memo2")->setPlainText("second window");

    EXPECT_EQ(errorShownBy("Button10"), "");
    QTest::mouseClick(second.findChild<QAbstractButton*>("Button10"), Qt::LeftButton);

    EXPECT_EQ(readFile(path), EncodeCodeText("first window", SystemCodeset()));
    EXPECT_EQ(readFile(other), EncodeCodeText("second window", SystemCodeset()));
    EXPECT_EQ(launcher.requests, QStringList({"edit|" + path, "edit|" + other}));

    second.close();
    EXPECT_EQ(readFile(other), "<unreadable>");
    EXPECT_EQ(readFile(path), EncodeCodeText("first window", SystemCodeset()));
    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(readFile(path), "<unreadable>");
}

// Another running copy owns the name while its process lives, by a lock beside the file that the
// system drops when the process ends.
TEST_F(HandOff, NameOwnedByAnotherRunningCopyIsLeftToIt)
{
    const QString path = TForm1::temporaryFilePath();
    const QString own = secondName();
    const auto removeOwn = qScopeGuard([&own] { QFile::remove(own); });
    writeFile(path, "another copy's code");
    QProcess otherCopy;
    otherCopy.start(
        "flock", {QFileInfo(path).dir().filePath(".Code.tmp.lock"), "-c", "echo owned; read line"});
    ASSERT_TRUE(otherCopy.waitForReadyRead());
    ASSERT_EQ(otherCopy.readAll(), "owned\n");

    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");
    EXPECT_EQ(readFile(path), "another copy's code");
    EXPECT_EQ(readFile(own), EncodeCodeText("handed off", SystemCodeset()));
    EXPECT_EQ(launcher.requests, QStringList{"edit|" + own});
    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(readFile(own), "<unreadable>");
    EXPECT_EQ(readFile(path), "another copy's code");

    // Its lock ends with it, and the name is free for the next copy.
    otherCopy.closeWriteChannel();
    ASSERT_TRUE(otherCopy.waitForFinished());
    TForm1 next(launcher);
    next.findChild<QPlainTextEdit*>("Memo2")->setPlainText("next copy");
    next.show();
    QTest::mouseClick(next.findChild<QAbstractButton*>("Button10"), Qt::LeftButton);
    EXPECT_EQ(readFile(path), EncodeCodeText("next copy", SystemCodeset()));
}

// A system-wide install or a read-only folder cannot take the file; the user's own runtime folder
// can, and the file goes from there as well.
TEST_F(HandOff, ProgramFolderThatCannotTakeTheFileHandsOffFromTheUsersRuntimeFolder)
{
    SKIP_UNLESS_MOUNTING();
    QTemporaryDir runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", savedRuntime); });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString path = runtime.filePath("Code.tmp");
    {
        const auto held = readOnlyProgramFolder();
        ASSERT_TRUE(held->mounted && held->error.empty()) << held->error;
        memo("Memo2")->setPlainText("handed off");
        EXPECT_EQ(errorShownBy("Button10"), "");
        EXPECT_FALSE(QFile::exists(TForm1::programFolder() + "Code.tmp"));
        EXPECT_EQ(readFile(path), EncodeCodeText("handed off", SystemCodeset()));
        EXPECT_EQ(launcher.requests, QStringList{"edit|" + path});
        EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    }
    EXPECT_FALSE(QFile::exists(path));
}

// Anyone who may write the folder may put a FIFO where the lock goes; opening it must not wait for
// a writer that never comes.
TEST_F(HandOff, FifoAtTheLocksNameHoldsNothing)
{
    const QString lock = TForm1::programFolder() + ".Code.tmp.lock";
    const QString own = secondName();
    const auto remove = qScopeGuard([&] {
        QFile::remove(lock);
        QFile::remove(own);
    });
    ASSERT_EQ(mkfifo(QFile::encodeName(lock).constData(), 0666), 0);

    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");
    EXPECT_EQ(readFile(own), EncodeCodeText("handed off", SystemCodeset()));
    EXPECT_EQ(launcher.requests, QStringList{"edit|" + own});
}

// What is at the lock's name and is not this user's lock file is left as it is, and the next name
// is handed off through.
struct ForeignLock : NamedRow
{
    bool needsRoot; // to give the file another owner
    void (*make)(const QString& lock);
};

class HandOffBesideAForeignLock : public HandOff, public testing::WithParamInterface<ForeignLock>
{
};

TEST_P(HandOffBesideAForeignLock, TakesTheNextNameAndLeavesTheLock)
{
    if (GetParam().needsRoot && !CanGiveFilesTo(65534))
        GTEST_SKIP() << "giving a file another owner needs root";
    const QString lock = TForm1::programFolder() + ".Code.tmp.lock";
    const QString own = secondName();
    const auto remove = qScopeGuard([&] {
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        QFile::remove(own);
    });
    GetParam().make(lock);
    struct stat before;
    ASSERT_EQ(lstat(QFile::encodeName(lock).constData(), &before), 0);

    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "");
    EXPECT_EQ(readFile(own), EncodeCodeText("handed off", SystemCodeset()));
    EXPECT_FALSE(QFile::exists(TForm1::temporaryFilePath()));
    EXPECT_EQ(launcher.requests, QStringList{"edit|" + own});
    EXPECT_EQ(closeAnswering(QMessageBox::No), "");

    struct stat after;
    ASSERT_EQ(lstat(QFile::encodeName(lock).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, HandOffBesideAForeignLock,
    testing::Values(ForeignLock{"AnotherUsersFile", true,
                                [](const QString& lock) {
                                    writeFile(lock, "");
                                    const QByteArray name = QFile::encodeName(lock);
                                    chmod(name.constData(), 0666);
                                    EXPECT_EQ(chown(name.constData(), 65534, 65534), 0);
                                }},
                    ForeignLock{"Folder", false,
                                [](const QString& lock) { ASSERT_TRUE(QDir().mkdir(lock)); }}),
    NamedCase());

// The clean-up question names the file that was left and the folder it is in.
TEST_F(HandOff, CleanUpQuestionNamesAnotherCopysName)
{
    SKIP_UNLESS_MOUNTING();
    const QString path = TForm1::temporaryFilePath();
    const auto removeOwn = qScopeGuard([] { QFile::remove(secondName()); });
    QProcess otherCopy;
    otherCopy.start(
        "flock", {QFileInfo(path).dir().filePath(".Code.tmp.lock"), "-c", "echo owned; read line"});
    ASSERT_TRUE(otherCopy.waitForReadyRead());
    click("Button2");
    click("Button10");
    {
        const auto held = readOnlyProgramFolder();
        ASSERT_TRUE(held->mounted && held->error.empty()) << held->error;
        EXPECT_EQ(closeAnswering(QMessageBox::No),
                  "Cannot clean-up generated temp file  (Code-2.tmp) from the application folder. "
                  "Do you want to open \r\nthe application folder?");
    }
    EXPECT_EQ(reason, "\"" + secondName() + "\": Read-only file system.");
    otherCopy.closeWriteChannel();
    EXPECT_TRUE(otherCopy.waitForFinished());
}

TEST_F(HandOff, CleanUpQuestionNamesTheRuntimeFolder)
{
    SKIP_UNLESS_MOUNTING();
    QTemporaryDir runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", savedRuntime); });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    click("Button2");
    {
        const auto programFolder = readOnlyProgramFolder();
        ASSERT_TRUE(programFolder->mounted && programFolder->error.empty()) << programFolder->error;
        click("Button10");
        ASSERT_TRUE(QFile::exists(runtime.filePath("Code.tmp")));
        TMount held(runtime.path(), runtime.path(), nullptr, MS_BIND, nullptr);
        ASSERT_TRUE(held.mounted && held.remountReadOnly()) << held.error;
        EXPECT_EQ(closeAnswering(QMessageBox::Yes),
                  "Cannot clean-up generated temp file  (Code.tmp) from the folder \"" +
                      runtime.path() + "\". Do you want to open \r\nthe folder \"" +
                      runtime.path() + "\"?");
    }
    EXPECT_EQ(launcher.requests, QStringList({"edit|" + runtime.filePath("Code.tmp"),
                                              "show|" + runtime.path() + "/"}));
}

struct CleanUpAnswer
{
    QMessageBox::StandardButton answer;
    bool opensFolder;
};

class CleanUpQuestion : public HandOff, public testing::WithParamInterface<CleanUpAnswer>
{
};

TEST_P(CleanUpQuestion, AskedOnceWhenTheFileCannotBeDeleted)
{
    SKIP_UNLESS_MOUNTING();
    const QString path = TForm1::temporaryFilePath();
    click("Button2");
    click("Button10");
    {
        const auto held = readOnlyProgramFolder();
        ASSERT_TRUE(held->mounted && held->error.empty()) << held->error;
        EXPECT_EQ(closeAnswering(GetParam().answer),
                  "Cannot clean-up generated temp file  (Code.tmp) from the application folder. "
                  "Do you want to open \r\nthe application folder?");
    }
    EXPECT_EQ(reason, "\"" + path + "\": Read-only file system.");
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(form->isVisible());
    QStringList requests{"edit|" + path};
    if (GetParam().opensFolder)
        requests << "show|" + TForm1::programFolder();
    EXPECT_EQ(launcher.requests, requests);
}

INSTANTIATE_TEST_SUITE_P(Answers, CleanUpQuestion,
                         testing::Values(CleanUpAnswer{QMessageBox::Yes, true},
                                         CleanUpAnswer{QMessageBox::No, false}));

// The real launcher on a desktop where nothing is set up to open text or show folders. GLib keeps
// the XDG folders it first reads for the life of the process, so every test here points them at
// the same empty tree.
class DesktopHandOff : public HandOff
{
protected:
    void SetUp() override
    {
        static const QTemporaryDir empty;
        ASSERT_TRUE(empty.isValid());
        setVariable("XDG_CONFIG_HOME", empty.filePath("config"));
        setVariable("XDG_CONFIG_DIRS", empty.filePath("config-dirs"));
        setVariable("XDG_DATA_HOME", empty.filePath("data"));
        setVariable("XDG_DATA_DIRS", empty.filePath("data-dirs"));
        setVariable("XDG_CURRENT_DESKTOP", std::nullopt);
        // Had GLib read the folders before, the machine's own applications would be started.
        ASSERT_EQ(QFile::decodeName(g_get_user_config_dir()), empty.filePath("config"));
        ASSERT_EQ(QFile::decodeName(g_get_system_data_dirs()[0]), empty.filePath("data-dirs"));
        HandOff::SetUp();
    }

    void TearDown() override
    {
        HandOff::TearDown();
        for (const auto& [name, value] : saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    TShellLauncher& shellLauncher() override { return desktop; }

    // The desktop's own launcher, with an editor standing in where a test asks for one.
    class : public TDesktopShellLauncher
    {
    public:
        std::unique_ptr<TStartedProgram> openInTextEditor(const QString& path) override
        {
            return editorStandsIn ? EndedProgram(path)
                                  : TDesktopShellLauncher::openInTextEditor(path);
        }
        bool editorStandsIn = false;
    } desktop;

private:
    void setVariable(const char* name, const std::optional<QString>& value)
    {
        if (!saved.count(name))
            saved[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }

    std::map<const char*, std::optional<QByteArray>> saved;
};

TEST_F(DesktopHandOff, NoTextEditorIsReportedAndTheCodeStaysInTheFileAfterTheClose)
{
    memo("Memo2")->setPlainText("begin\nend;");

    EXPECT_EQ(errorShownBy("Button10"), "No text editor is set up to open \"" +
                                            TForm1::temporaryFilePath() +
                                            "\". The code was saved there.");
    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(readFile(TForm1::temporaryFilePath()), "\xEF\xBB\xBF"
                                                     "begin\r\nend;");
}

TEST_F(DesktopHandOff, FolderThatCannotBeShownIsReportedAndTheCloseGoesOn)
{
    SKIP_UNLESS_MOUNTING();
    click("Button2");
    // No editor is set up here; one that reads the file and ends stands in, so that the close
    // removes the file.
    desktop.editorStandsIn = true;
    EXPECT_EQ(errorShownBy("Button10"), "");
    QString reported;
    std::optional<TModalAnswerer<QMessageBox>> errorAnswerer;
    {
        const auto held = readOnlyProgramFolder();
        ASSERT_TRUE(held->mounted && held->error.empty()) << held->error;
        TModalAnswerer<QMessageBox> question([&](QMessageBox* box) {
            errorAnswerer.emplace([&reported](QMessageBox* error) {
                reported = error->text();
                error->accept();
            });
            box->button(QMessageBox::Yes)->click();
        });
        click("Button1");
        EXPECT_TRUE(question.wasAnswered());
    }
    EXPECT_EQ(reported,
              "No file manager is set up to show the folder \"" + TForm1::programFolder() + "\".");
    EXPECT_FALSE(form->isVisible());
}
