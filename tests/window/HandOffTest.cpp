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

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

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

    int questions = 0;
    QString reason;
};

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

TEST_P(HandOffOverALink, LeavesTheLinkAndItsTargetAlone)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious.txt");
    if (GetParam().targetExists)
        writeFile(target, "precious");
    const QString path = TForm1::temporaryFilePath();
    ASSERT_TRUE(QFile::link(target, path));

    memo("Memo2")->setPlainText("handed off");
    EXPECT_EQ(errorShownBy("Button10"), "Cannot create file \"" + path +
                                            "\". It is a link, and the hand-off file is never "
                                            "written through one.");

    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(target), GetParam().targetExists ? "precious" : "<unreadable>");
    EXPECT_TRUE(launcher.requests.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Targets, HandOffOverALink,
                         testing::Values(PlantedLink{"ToAFile", true},
                                         PlantedLink{"Dangling", false}),
                         NamedCase());

// The close removes only what this run handed off, as it handed it off, once its editor is done
// with it; everything else stays, and nothing is asked.
struct CloseCase : NamedRow
{
    enum { Ended, Running, NotReported } editor;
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

TEST_P(ClosingAfterAHandOff, RemovesOnlyTheFileThisRunWroteOnceNothingNeedsIt)
{
    const CloseCase& c = GetParam();
    const QString path = TForm1::temporaryFilePath();
    if (c.editor == CloseCase::Running) {
        editor.start("cat", QStringList());
        ASSERT_TRUE(editor.waitForStarted());
        launcher.startEditor = [this] {
            return std::make_unique<TStartedProgram>(editor.processId());
        };
    } else if (c.editor == CloseCase::NotReported) {
        launcher.startEditor = [] { return std::unique_ptr<TStartedProgram>(); };
    }
    if (c.file == CloseCase::HandedOff) {
        memo("Memo2")->setPlainText("handed off");
        click("Button10");
    } else if (c.file == CloseCase::LeftOver) {
        writeFile(path, "left over");
    } else {
        QFile::remove(path);
    }
    if (c.meanwhile)
        c.meanwhile(path);
    const QByteArray before = readFile(path);

    EXPECT_EQ(closeAnswering(QMessageBox::No), "");
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(readFile(path), c.removed ? QByteArray("<unreadable>") : before);
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingAfterAHandOff,
    testing::Values(
        CloseCase{"EditorEnded", CloseCase::Ended, CloseCase::HandedOff, nullptr, true},
        CloseCase{"EditorStillOpen", CloseCase::Running, CloseCase::HandedOff, nullptr, false},
        CloseCase{"EditorNotReported", CloseCase::NotReported, CloseCase::HandedOff, nullptr,
                  false},
        CloseCase{"SavedFromTheEditor", CloseCase::Ended, CloseCase::HandedOff,
                  [](const QString& path) { writeFile(path, "handed off, then edited"); }, false},
        CloseCase{"ReplacedByAnotherRun", CloseCase::Ended, CloseCase::HandedOff,
                  [](const QString& path) {
                      writeFile(path + ".other", "another run's code");
                      // Renamed over the name, as the other run's hand-off does.
                      ::rename(QFile::encodeName(path + ".other"), QFile::encodeName(path));
                  },
                  false},
        CloseCase{"LeftByAnEarlierRun", CloseCase::Ended, CloseCase::LeftOver, nullptr, false},
        CloseCase{"NoFile", CloseCase::Ended, CloseCase::None, nullptr, false}),
    NamedCase());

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

    TDesktopShellLauncher desktop;
    std::map<const char*, std::optional<QByteArray>> saved;
};

TEST_F(DesktopHandOff, NoTextEditorIsReportedAndTheCodeStaysInTheFile)
{
    memo("Memo2")->setPlainText("begin\nend;");

    EXPECT_EQ(errorShownBy("Button10"), "No text editor is set up to open \"" +
                                            TForm1::temporaryFilePath() +
                                            "\". The code was saved there.");
    EXPECT_EQ(readFile(TForm1::temporaryFilePath()), "\xEF\xBB\xBF"
                                                     "begin\r\nend;");
}

TEST_F(DesktopHandOff, FolderThatCannotBeShownIsReportedAndTheCloseGoesOn)
{
    SKIP_UNLESS_MOUNTING();
    click("Button2");
    // No editor is set up here, which is reported; the file is this run's all the same.
    EXPECT_NE(errorShownBy("Button10"), "");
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
