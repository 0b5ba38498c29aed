#include "NamedCase.h"
#include "RunProgram.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace {

// A desktop of the test's own in a temporary folder: its XDG folders, a PATH holding nothing but
// stand-in programs, no display and no reachable session bus. Each request runs the desktop
// launcher in a process started with exactly this environment, so nothing reaches the machine's
// own associations, programs or screen.
class TPrivateDesktop : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(path("home")));
        ASSERT_TRUE(QDir().mkpath(path("bin")));
        environment.insert("HOME", path("home"));
        environment.insert("PATH", path("bin"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_CONFIG_DIRS", path("config-dirs"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_DATA_DIRS", path("data-dirs"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path("no-bus"));
        environment.insert("LC_ALL", "C.UTF-8");
        // The sanitizer build's settings and suppressions hold for the request's process too.
        const QProcessEnvironment outside = QProcessEnvironment::systemEnvironment();
        for (const char* sanitizer : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (outside.contains(sanitizer))
                environment.insert(sanitizer, outside.value(sanitizer));
        }
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    void write(const QString& relative, const QByteArray& content)
    {
        writeFile(path(relative), content);
    }

    // A program that notes its own path and then each argument, a line each, in started(); the
    // note appears whole or not at all.
    QString addProgram(const QString& relative)
    {
        const QByteArray note = started().toUtf8();
        write(relative, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + note + ".part'\n/bin/mv '" +
                            note + ".part' '" + note + "'\n");
        QFile::setPermissions(path(relative),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path(relative);
    }

    // A desktop entry starting the program with the field code, plus any further keys.
    static QByteArray entry(const QString& name, const QString& program, const char* fieldCode,
                            const QByteArray& more = {})
    {
        return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=\"" +
               program.toUtf8() + "\" " + fieldCode + '\n' + more;
    }

    // "edit" a file or "show" a folder. The output is the request's error message, or what
    // went wrong when the request did not end normally.
    RunResult request(const QString& verb, const QString& file)
    {
        RunResult result = RunProgram(QStringLiteral(LAUNCH_REQUEST), {verb, file},
                                      {.environment = environment,
                                       .folder = path("home"),
                                       .errorsApart = true,
                                       .timeoutMs = 30000});
        if (result.exitCode == -1)
            result.output += result.errors;
        return result;
    }

    QString started() const { return path("started"); }

    // What the started program noted, once it has.
    QString startedNote() const
    {
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(started()); }, 10000))
            return QStringLiteral("<nothing was started>");
        return QString::fromUtf8(readFile(started()));
    }

    QTemporaryDir root;
    QProcessEnvironment environment;
};

const QByteArray textDefault = "[Default Applications]\ntext/plain=editor.desktop\n";

// The editor GIO starts is the process it reports, which is watched until it ends: the editor
// here stays open until the test lets it go.
class EditorProcess : public TPrivateDesktop
{
};

TEST_F(EditorProcess, IsReportedAndWatchedUntilItEnds)
{
    const QString release = path("release");
    ASSERT_EQ(mkfifo(QFile::encodeName(release).constData(), 0600), 0);
    write("stand ins/editor", "#!/bin/sh\nread line < '" + release.toUtf8() + "'\n");
    QFile::setPermissions(path("stand ins/editor"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write("data/applications/editor.desktop", entry("Editor", path("stand ins/editor"), "%f"));
    write("config/mimeapps.list", textDefault);
    write("Code.tmp", "begin\r\nend;\r\n");

    QProcess process;
    process.setProcessEnvironment(environment);
    EXPECT_EQ(StartAndReadLine(process, QStringLiteral(LAUNCH_REQUEST), {"edit", path("Code.tmp")}),
              "editor running\n");

    QFile fifo(release);
    ASSERT_TRUE(fifo.open(QIODevice::WriteOnly));
    fifo.write("done\n");
    fifo.close();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAll(), "editor ended\n");
}

// A command that cannot run is started all the same and ends at once; its status says why.
struct CommandCase : NamedRow
{
    QByteArray
        exec; // %1 for a script whose interpreter is missing, %2 for a file that is no program
};

class EditorCommandThatCannotRun : public TPrivateDesktop,
                                   public testing::WithParamInterface<CommandCase>
{
};

TEST_P(EditorCommandThatCannotRun, EndsSayingSo)
{
    write("stand ins/editor", "#!/nowhere/interpreter\n");
    QFile::setPermissions(path("stand ins/editor"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write("stand ins/text", "not a program\n");
    const QByteArray exec = QByteArray(GetParam().exec)
                                .replace("%1", path("stand ins/editor").toUtf8())
                                .replace("%2", path("stand ins/text").toUtf8());
    write("data/applications/editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + exec + " %f\n");
    write("config/mimeapps.list", textDefault);
    write("Code.tmp", "begin\r\nend;\r\n");

    const RunResult result = request("edit", path("Code.tmp"));

    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.endsWith("\neditor could not run\neditor ended\n"))
        << result.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, EditorCommandThatCannotRun,
                         testing::Values(CommandCase{"InterpreterMissing", "\"%1\""},
                                         CommandCase{"NotFoundByEnv",
                                                     "/usr/bin/env /nowhere/editor"},
                                         CommandCase{"NotAProgram", "/usr/bin/env \"%2\""}),
                         NamedCase());

struct PathCase : NamedRow
{
    QString relative;
};

class TextEditor : public TPrivateDesktop, public testing::WithParamInterface<PathCase>
{
};

TEST_P(TextEditor, GetsTheFilesPathAsOneArgument)
{
    const QString editor = addProgram("stand ins/editor");
    write("data/applications/editor.desktop", entry("Editor", editor, "%f"));
    write("config/mimeapps.list", textDefault);
    const QString file = path(GetParam().relative);
    write(GetParam().relative, "begin\r\nend;\r\n");

    const RunResult result = request("edit", file);

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(startedNote(), editor + '\n' + file + '\n');
    EXPECT_FALSE(QFileInfo::exists(path("home/pwned")));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TextEditor,
    testing::Values(PathCase{"Plain", "Code.tmp"},
                    PathCase{"Spaces", "program folder/Code  copy.tmp"},
                    PathCase{"QuotesAndShellSigns",
                             R"(it's "quoted" $(touch pwned) `touch pwned`; a\b %f.tmp)"},
                    PathCase{"NonAscii", "Ünïcödé 日本語/Code.tmp"}),
    NamedCase());

struct TerminalCase : NamedRow
{
    const char* program;
    const char* option; // what separates the terminal's own options from the command it runs
};

class TerminalEditor : public TPrivateDesktop, public testing::WithParamInterface<TerminalCase>
{
};

// GLib 2.74 looks on PATH for gnome-terminal, then mate-terminal, xfce4-terminal, tilix, konsole,
// nxterm, color-xterm, rxvt, dtterm and xterm, and starts the first it finds.
TEST_P(TerminalEditor, RunsInsideTheTerminalFoundOnThePath)
{
    const QString terminal = addProgram(QStringLiteral("bin/") + GetParam().program);
    // Only the terminal is started; it would run the editor itself.
    const QString editor = addProgram("stand ins/vi");
    write("data/applications/editor.desktop", entry("Vi", editor, "%f", "Terminal=true\n"));
    write("config/mimeapps.list", textDefault);
    const QString file = path("my code/Code.tmp");
    write("my code/Code.tmp", "begin\r\nend;\r\n");

    const RunResult result = request("edit", file);

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(startedNote(),
              terminal + '\n' + GetParam().option + '\n' + editor + '\n' + file + '\n');
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalEditor,
                         testing::Values(TerminalCase{"Gnome", "gnome-terminal", "--"},
                                         TerminalCase{"Mate", "mate-terminal", "-x"},
                                         TerminalCase{"Xfce", "xfce4-terminal", "-x"},
                                         TerminalCase{"Konsole", "konsole", "-e"},
                                         TerminalCase{"Xterm", "xterm", "-e"}),
                         NamedCase());

struct AssociationCase : NamedRow
{
    QString currentDesktop; // XDG_CURRENT_DESKTOP, empty when unset
    std::map<QString, QByteArray> files;
    QString chosen; // "a" or "b"
};

class DefaultEditor : public TPrivateDesktop, public testing::WithParamInterface<AssociationCase>
{
};

// Two installed editors that both read plain text, listed in the cache that installing them
// builds; the user's lists decide between them.
TEST_P(DefaultEditor, IsTheOneTheDesktopWouldChoose)
{
    for (const char* name : {"a", "b"}) {
        const QString program = addProgram(QStringLiteral("stand ins/") + name);
        write(QStringLiteral("data/applications/%1.desktop").arg(name),
              entry(name, program, "%f", "MimeType=text/plain;\n"));
    }
    write("data/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=a.desktop;b.desktop;\n");
    for (const auto& [relative, content] : GetParam().files)
        write(relative, content);
    if (!GetParam().currentDesktop.isEmpty())
        environment.insert("XDG_CURRENT_DESKTOP", GetParam().currentDesktop);
    const QString file = path("Code.tmp");
    write("Code.tmp", "begin\r\nend;\r\n");

    const RunResult result = request("edit", file);

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(startedNote(), path("stand ins/" + GetParam().chosen) + '\n' + file + '\n');
}

const QByteArray defaultA = "[Default Applications]\ntext/plain=a.desktop\n";
const QByteArray defaultB = "[Default Applications]\ntext/plain=b.desktop\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultEditor,
    testing::Values(AssociationCase{"NoListTakesTheFirstInTheCache", "", {}, "a"},
                    AssociationCase{"UserDefault", "", {{"config/mimeapps.list", defaultB}}, "b"},
                    AssociationCase{"UserListBeforeSystemList",
                                    "",
                                    {{"config/mimeapps.list", defaultB},
                                     {"config-dirs/mimeapps.list", defaultA}},
                                    "b"},
                    AssociationCase{"GenericListOutsideThatDesktop",
                                    "",
                                    {{"config/mimeapps.list", defaultA},
                                     {"config/test-mimeapps.list", defaultB}},
                                    "a"},
                    AssociationCase{"DesktopSpecificListWins",
                                    "Test",
                                    {{"config/mimeapps.list", defaultA},
                                     {"config/test-mimeapps.list", defaultB}},
                                    "b"},
                    AssociationCase{"RemovedAssociationIsNotUsed",
                                    "",
                                    {{"config/mimeapps.list",
                                      "[Removed Associations]\ntext/plain=a.desktop\n"}},
                                    "b"}),
    NamedCase());

struct EditorFailureCase : NamedRow
{
    QByteArray installed; // the default editor's entry, with %1 for a program that exists
    QString message;      // with %1 for the file
};

class EditorFailure : public TPrivateDesktop, public testing::WithParamInterface<EditorFailureCase>
{
};

TEST_P(EditorFailure, IsReportedWithTheFilesPath)
{
    const QString program = addProgram("stand ins/editor");
    if (!GetParam().installed.isEmpty()) {
        write("data/applications/editor.desktop",
              QByteArray(GetParam().installed).replace("%1", program.toUtf8()));
        write("config/mimeapps.list", textDefault);
    }
    const QString file = path("program folder/Code.tmp");
    write("program folder/Code.tmp", "begin\r\nend;\r\n");

    const RunResult result = request("edit", file);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, GetParam().message.arg(file));
    EXPECT_FALSE(QFileInfo::exists(started()));
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorFailure,
    testing::Values(
        EditorFailureCase{"NoneForText", "", "No text editor is set up to open \"%1\""},
        EditorFailureCase{"ProgramRemoved",
                          "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/gone %f\n",
                          "No text editor is set up to open \"%1\""},
        EditorFailureCase{
            "NoTerminalForATerminalEditor",
            "[Desktop Entry]\nType=Application\nName=Vi\nExec=\"%1\" %f\nTerminal=true\n",
            "The text editor \"Vi\" could not open \"%1\": Unable to find terminal "
            "required for application"}),
    NamedCase());

using FileManager = TPrivateDesktop;

TEST_F(FileManager, ShowsTheFolder)
{
    const QString manager = addProgram("stand ins/files");
    write("data/applications/files.desktop",
          entry("Files", manager, "%U", "MimeType=inode/directory;\n"));
    write("config/mimeapps.list", "[Default Applications]\ninode/directory=files.desktop\n");
    const QString folder = path("program folder");
    ASSERT_TRUE(QDir().mkpath(folder));

    const RunResult result = request("show", folder + '/');

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    // GIO hands a local folder over as its path, even to an entry that takes URIs.
    EXPECT_EQ(startedNote(), manager + '\n' + folder + '\n');
}

TEST_F(FileManager, MissingOneIsReported)
{
    const QString folder = path("program folder") + '/';
    ASSERT_TRUE(QDir().mkpath(folder));

    const RunResult result = request("show", folder);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "No file manager is set up to show the folder \"" + folder + '"');
}

TEST_F(FileManager, FolderThatIsGoneIsReportedWithTheReason)
{
    const QString folder = path("removed folder") + '/';

    const RunResult result = request("show", folder);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.startsWith("Cannot show the folder \"" + folder + "\": "));
    EXPECT_TRUE(result.output.contains("No such file or directory")) << result.output.toStdString();
}

} // namespace
