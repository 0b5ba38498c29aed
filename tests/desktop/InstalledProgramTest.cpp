#include "InstallTools.h"
#include "QtPrinters.h"
#include "TXvfb.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The home a user starts the program from: its own folders, with a text editor stand-in that
// notes the file it was asked to open and keeps a copy of it.
class TUserHome
{
public:
    explicit TUserHome(const QString& root) : root(root)
    {
        const QString editor = path(QStringLiteral("editor"));
        writeFile(editor, "#!/bin/sh\n"
                          "printf '%s\\n' \"$1\" > \"$0.part\"\n"
                          "cat \"$1\" > \"$0.copy\"\n"
                          "mv \"$0.part\" \"$0.opened\"\n");
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(path(QStringLiteral("data/applications/stand-in-editor.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Stand-in editor\nExec=" +
                      editor.toLocal8Bit() + " %f\nMimeType=text/plain;\n");
        writeFile(path(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\ntext/plain=stand-in-editor.desktop\n");
    }

    QString path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    QProcessEnvironment environment(const QString& display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), path(QStringLiteral("config-dirs")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("data-dirs")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        // No session bus: the hand-off must not reach the machine's own desktop.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + path(QStringLiteral("no-bus")));
        return env;
    }

    QString openedFile() const { return path(QStringLiteral("editor.opened")); }
    QString openedCopy() const { return path(QStringLiteral("editor.copy")); }

private:
    QString root;
};

TEST(InstalledProgram, RunsFromItsOwnFolderAndHandsTheCodeOverFromThere)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("my apps"));
    const RunResult install = Install(prefix);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString programFolder = prefix + QStringLiteral("/lib/brevane");
    const QString handOff = programFolder + QStringLiteral("/Code.tmp");

    TXvfb server;
    ASSERT_FALSE(server.display.isEmpty()) << "Xvfb did not start";
    const TUserHome home(root.path());
    const QProcessEnvironment env = home.environment(server.display);
    auto xdotool = [&env](const QStringList& arguments) {
        return RunProgram(QStringLiteral("xdotool"), arguments,
                          {.environment = env, .timeoutMs = 30000});
    };

    // Started by the command on the path, from a folder that is not the program's.
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(root.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(prefix + QStringLiteral("/bin/brevane"), {});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

    const RunResult window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                      QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                      QStringLiteral("^Brevane$")});
    ASSERT_EQ(window.exitCode, 0) << window.output.toStdString();
    const QString windowId = window.output.split(QLatin1Char('\n')).first();
    const RunResult focus =
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
    ASSERT_EQ(focus.exitCode, 0) << focus.output.toStdString();

    // The first focus is on "Information": Down picks "Warning"; then along the tab order to the
    // message (past the boxes and "Read Code"), "Generate Code" (past the options, "Captions...",
    // the two lists, "Preview" and the two message commands) and
    // "Copy to Notepad".
    // "type" takes every argument after it as text, so the keys go in three calls.
    QStringList toMessage{QStringLiteral("key"), QStringLiteral("Down")};
    toMessage += QStringList(13, QStringLiteral("Tab"));
    QStringList toNotepad{QStringLiteral("key")};
    toNotepad += QStringList(10, QStringLiteral("Tab"));
    toNotepad += QStringLiteral("space");
    toNotepad += QStringList(8, QStringLiteral("Tab"));
    toNotepad += QStringLiteral("space");
    for (const QStringList& keys :
         {toMessage, QStringList{QStringLiteral("type"), QStringLiteral("Saved")}, toNotepad}) {
        const RunResult typed = xdotool(keys);
        ASSERT_EQ(typed.exitCode, 0) << typed.output.toStdString();
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(home.openedFile()); }, 30000))
        << "no editor was started; the program said: "
        << QString::fromLocal8Bit(program.readAll()).toStdString();
    EXPECT_EQ(readFile(home.openedFile()), handOff.toLocal8Bit() + '\n');
    EXPECT_TRUE(readFile(home.openedCopy())
                    .endsWith("MessageDlg ('Saved', \r\n"
                              "mtWarning, [mbOK], 0);\r\n"))
        << readFile(home.openedCopy()).toStdString();
    EXPECT_TRUE(QFileInfo::exists(handOff));

    // Back along the tab order to "Exit", which removes the hand-off file on the way out.
    const RunResult exit =
        xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"),
                 QStringLiteral("shift+Tab"), QStringLiteral("space")});
    ASSERT_EQ(exit.exitCode, 0) << exit.output.toStdString();
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not exit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(handOff));

    const RunResult uninstall = Uninstall(prefix);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

} // namespace
