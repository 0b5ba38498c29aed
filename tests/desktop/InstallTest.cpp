/*
 * Runs the user install script against temporary folders and compares the file tree before and
 * after, so that an install adds the expected files and an uninstall takes them away again.
 * InstallRoundTrip prepares a prefix, with or without a user's own files in it, and records the
 * tree that its tests compare with. UninstallAfterAChange alters one installed file and expects it
 * to be kept, and InstallerRefuses makes calls that must fail without creating anything. The two
 * checks in validations serve both the files as shipped and their installed copies.
 */
#include "InstallTools.h"
#include "NamedCase.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Validation
{
    QString file; // as shipped: in the sources, or written by the build
    const char* tool;
    QStringList options;
};

void PrintTo(const Validation& v, std::ostream* os)
{
    *os << QFileInfo(v.file).fileName().toStdString();
}

// The order matters: InstallRoundTrip takes entry 0 to check the installed menu entry and entry 1
// for the installed metadata.
const Validation validations[] = {
    {SourcePath(QStringLiteral("desktop/org.brevane.Brevane.desktop")),
     "desktop-file-validate",
     {}},
    {BuiltMetainfo(), "appstreamcli", {QStringLiteral("validate"), QStringLiteral("--no-net")}},
};

RunResult validate(const Validation& v, const QString& path)
{
    return RunProgram(QString::fromLatin1(v.tool), v.options + QStringList{path});
}

class DesktopFileValidation : public testing::TestWithParam<Validation>
{
};

TEST_P(DesktopFileValidation, ShippedFilePasses)
{
    const RunResult result = validate(GetParam(), GetParam().file);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, DesktopFileValidation, testing::ValuesIn(validations));

// A prefix to install into and what the user already had there.
struct PrefixCase : NamedRow
{
    QString prefix;
    QStringList existing; // folders end in '/'
};

// The second row has files and empty folders of the user's in places the install shares, which
// uninstall must leave. The third puts quotes, a dollar sign, backquotes, a percent sign and a
// backslash into the prefix, all of which have a meaning in an Exec line.
const PrefixCase prefixCases[] = {
    {"NewFolder", QStringLiteral("new/prefix"), {}},
    {"SharedFoldersInUse",
     QStringLiteral("home/.local"),
     {QStringLiteral("bin/other-tool"), QStringLiteral("share/applications/other.desktop"),
      QStringLiteral("share/icons/hicolor/32x32/apps/"), QStringLiteral("lib/")}},
    {"CharactersTheEntryMustEscape", QStringLiteral("my \"tools\" $HOME `x` 100% back\\slash"), {}},
};

class InstallRoundTrip : public testing::TestWithParam<PrefixCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        prefix = root.filePath(GetParam().prefix);
        for (const QString& path : GetParam().existing) {
            if (path.endsWith(QLatin1Char('/')))
                ASSERT_TRUE(QDir().mkpath(prefix + QLatin1Char('/') + path));
            else
                writeFile(prefix + QLatin1Char('/') + path, "the user's own\n");
        }
        // The tree is recorded last, once the user's files are there, and from the root instead of
        // the prefix, so that folders made above the prefix, such as new/ for new/prefix, show up
        // as differences too.
        before = TreeOf(root.path());
    }

    QString installed(const QString& relative) const
    {
        return prefix + QLatin1Char('/') + relative;
    }

    QTemporaryDir root;
    QString prefix;
    QStringList before;
};

TEST_P(InstallRoundTrip, InstallsEveryPieceAndUninstallLeavesTheTreeAsItWas)
{
    const RunResult install = Install(prefix);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    // What is left after taking out the user's own entries is compared with InstalledFiles in both
    // directions: each of those files must be there, and anything more has to be a folder.
    QStringList added = TreeOf(prefix);
    for (const QString& path : GetParam().existing)
        added.removeAll(path);
    for (const QString& file : InstalledFiles)
        EXPECT_TRUE(added.contains(file)) << file.toStdString();
    for (const QString& path : added) {
        EXPECT_TRUE(path.endsWith(QLatin1Char('/')) || InstalledFiles.contains(path) ||
                    GetParam().existing.contains(path))
            << "unexpected " << path.toStdString();
    }

    // The command on the path starts the program in its own folder, where it writes Code.tmp.
    const QFileInfo program(installed(QStringLiteral("lib/brevane/Brevane")));
    EXPECT_TRUE(program.isExecutable());
    EXPECT_EQ(readFile(program.filePath()), readFile(BuiltExecutable()));
    EXPECT_EQ(QFileInfo(installed(QStringLiteral("bin/brevane"))).canonicalFilePath(),
              program.canonicalFilePath());

    // The menu entry starts that command, whatever the folder names hold.
    const QString entry =
        installed(QStringLiteral("share/applications/org.brevane.Brevane.desktop"));
    // One list element is expected: spaces or quotes in the prefix that were not escaped would
    // split the path into several arguments or change it.
    EXPECT_EQ(DesktopExecCommand(entry), QStringList({installed(QStringLiteral("bin/brevane"))}));
    const RunResult entryCheck = validate(validations[0], entry);
    EXPECT_EQ(entryCheck.exitCode, 0) << entryCheck.output.toStdString();
    const RunResult metadataCheck =
        validate(validations[1],
                 installed(QStringLiteral("share/metainfo/org.brevane.Brevane.metainfo.xml")));
    EXPECT_EQ(metadataCheck.exitCode, 0) << metadataCheck.output.toStdString();

    EXPECT_EQ(readFile(installed(
                  QStringLiteral("share/icons/hicolor/32x32/apps/org.brevane.Brevane.png"))),
              readFile(SourcePath(QStringLiteral("resources/pictures/brevane.png"))));
    EXPECT_EQ(readFile(installed(
                  QStringLiteral("share/icons/hicolor/scalable/apps/org.brevane.Brevane.svg"))),
              readFile(SourcePath(QStringLiteral("resources/pictures/brevane.svg"))));

    const RunResult uninstall = Uninstall(prefix);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();
    EXPECT_EQ(TreeOf(root.path()), before);
    // TreeOf compares names and not contents, so the user's files are read as well.
    for (const QString& path : GetParam().existing) {
        if (!path.endsWith(QLatin1Char('/'))) {
            EXPECT_EQ(readFile(installed(path)), "the user's own\n") << path.toStdString();
        }
    }
}

TEST_P(InstallRoundTrip, SecondInstallReplacesTheFirstAndOneUninstallRemovesIt)
{
    ASSERT_EQ(Install(prefix).exitCode, 0);
    const QStringList once = TreeOf(root.path());
    const RunResult again = Install(prefix);
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_EQ(TreeOf(root.path()), once);

    ASSERT_EQ(Uninstall(prefix).exitCode, 0);
    EXPECT_EQ(TreeOf(root.path()), before);
}

TEST_P(InstallRoundTrip, AFileInTheWayStopsTheInstallAndWhatWasMadeIsTakenBack)
{
    // The entry comes after the program folder and the command, so those must be taken back.
    const QString inTheWay =
        installed(QStringLiteral("share/applications/org.brevane.Brevane.desktop"));
    writeFile(inTheWay, "someone else's\n");
    // Taken after the obstacle and its parent folders exist, since a failed install has to leave
    // just these and none of the files it had already put in place.
    const QStringList withIt = TreeOf(root.path());

    const RunResult install = Install(prefix);
    EXPECT_NE(install.exitCode, 0);
    EXPECT_TRUE(install.output.contains(inTheWay)) << install.output.toStdString();
    EXPECT_EQ(TreeOf(root.path()), withIt);
    EXPECT_EQ(readFile(inTheWay), "someone else's\n");
}

TEST_P(InstallRoundTrip, UninstallKeepsTheProgramFolderWhileItHoldsFilesOfItsOwn)
{
    ASSERT_EQ(Install(prefix).exitCode, 0);
    // A hand-off file left by a program that was still running.
    writeFile(installed(QStringLiteral("lib/brevane/Code.tmp")), "code\n");

    ASSERT_EQ(Uninstall(prefix).exitCode, 0);
    // What remains beyond the starting tree. For the prefix new/prefix that is new/, new/prefix/,
    // new/prefix/lib/, new/prefix/lib/brevane/ and Code.tmp in it. For home/.local, where the user
    // already had lib/, it is the last two.
    QStringList left = TreeOf(root.path());
    for (const QString& path : before)
        left.removeOne(path);
    const QString programFolder =
        QDir(root.path()).relativeFilePath(installed(QStringLiteral("lib/brevane")));
    // The loop below walks up with path(), which gives "." above the topmost folder, and prepends
    // each parent that is new. Shorter paths thus come first, the order TreeOf sorts them into.
    QStringList expected{programFolder + QLatin1Char('/'),
                         programFolder + QStringLiteral("/Code.tmp")};
    // The folders above it stay too, unless the user had them already.
    for (QString folder = QFileInfo(programFolder).path(); folder != QLatin1String(".");
         folder = QFileInfo(folder).path()) {
        if (!before.contains(folder + QLatin1Char('/')))
            expected.prepend(folder + QLatin1Char('/'));
    }
    EXPECT_EQ(left, expected);
}

// The command line finds the program on the path, and needs no display there.
TEST_P(InstallRoundTrip, TheCommandOnThePathChecksSourcesWithoutADisplay)
{
    ASSERT_EQ(Install(prefix).exitCode, 0);
    const QString unit = root.filePath(QStringLiteral("unit a.pas"));
    writeFile(unit, "unit a;\n\ninterface\n\nimplementation\n\nend.\n");

    RunOptions options;
    // With the xcb platform asked for and no display to connect to, Qt's graphical start would
    // fail, so an exit code of 0 shows that these commands do without it.
    options.environment.remove(QStringLiteral("DISPLAY"));
    options.environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    options.errorsApart = true;
    // The env program sets PATH and then looks up brevane in it, so the command is found by its
    // name in the installed bin folder and not in the test's own path.
    const QString path = QStringLiteral("PATH=") + installed(QStringLiteral("bin")) +
                         QStringLiteral(":/usr/bin:/bin");
    const RunResult version =
        RunProgram(QStringLiteral("env"),
                   {path, QStringLiteral("brevane"), QStringLiteral("--version")}, options);
    EXPECT_EQ(version.exitCode, 0) << version.errors.toStdString();
    EXPECT_EQ(version.output, QStringLiteral("Brevane " BREVANE_PROJECT_VERSION "\n"));

    const RunResult check =
        RunProgram(QStringLiteral("env"),
                   {path, QStringLiteral("brevane"), QStringLiteral("check"), unit}, options);
    EXPECT_EQ(check.exitCode, 0) << check.errors.toStdString();
    EXPECT_TRUE(check.output.isEmpty());
    EXPECT_TRUE(check.errors.startsWith(QStringLiteral("1 file checked, 0 dialog calls")))
        << check.errors.toStdString();
    ASSERT_EQ(Uninstall(prefix).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, InstallRoundTrip, testing::ValuesIn(prefixCases), NamedCase());

// A file the user changed after the install, and how.
struct ChangedFile : NamedRow
{
    const char* path; // under the prefix
    void (*change)(const QString& path);
};

// The old name is removed first because bin/brevane can be a link: writing through it would change
// the program in lib/brevane and leave the command as it was.
void newContent(const QString& path)
{
    QFile::remove(path);
    writeFile(path, "the user's own\n");
}

void editedInPlace(const QString& path)
{
    writeFile(path, readFile(path) + "# the user's line\n");
}

// QFile::link fails when the name is taken, so the installed file goes first. The new target lies
// outside the prefix.
void linkElsewhere(const QString& path)
{
    QFile::remove(path);
    QFile::link(QStringLiteral("/usr/bin/true"), path);
}

// What is at the path: a link's target, or a file's content.
QByteArray whatIsAt(const QString& path)
{
    // A link is judged by where it points, without reading the target; otherwise a link swapped
    // for a copy of its target would count as unchanged.
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget().toUtf8() : readFile(path);
}

class UninstallAfterAChange : public testing::TestWithParam<ChangedFile>
{
};

// The file's state is captured after the change and compared after the uninstall, which must still
// succeed, name the kept path in its output and remove the rest.
TEST_P(UninstallAfterAChange, KeepsTheChangedFileAndSaysSo)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    ASSERT_EQ(Install(prefix).exitCode, 0);
    const QString changed = prefix + QLatin1Char('/') + QLatin1String(GetParam().path);
    GetParam().change(changed);
    const QByteArray users = whatIsAt(changed);

    const RunResult uninstall = Uninstall(prefix);
    EXPECT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();
    EXPECT_TRUE(uninstall.output.contains(changed + QStringLiteral(", which has changed")))
        << uninstall.output.toStdString();
    EXPECT_EQ(whatIsAt(changed), users);
    // Folders are left out, as those above the kept file have to stay. The one remaining file must
    // be the changed one, so the install manifest has to be gone as well.
    QStringList files;
    for (const QString& path : TreeOf(prefix)) {
        if (!path.endsWith(QLatin1Char('/')))
            files.append(path);
    }
    EXPECT_EQ(files, QStringList{QLatin1String(GetParam().path)});
}

const ChangedFile changedFiles[] = {
    {"ReplacedIcon", "share/icons/hicolor/32x32/apps/org.brevane.Brevane.png", newContent},
    {"EditedEntry", "share/applications/org.brevane.Brevane.desktop", editedInPlace},
    {"ReplacedProgram", "lib/brevane/Brevane", newContent},
    {"CommandLinkedElsewhere", "bin/brevane", linkElsewhere},
    {"CommandReplacedByAFile", "bin/brevane", newContent},
    {"MetadataReplacedByALink", "share/metainfo/org.brevane.Brevane.metainfo.xml", linkElsewhere},
};

INSTANTIATE_TEST_SUITE_P(Files, UninstallAfterAChange, testing::ValuesIn(changedFiles),
                         NamedCase());

struct FailingCall : NamedRow
{
    QStringList arguments; // "@" stands for an empty temporary folder
};

class InstallerRefuses : public testing::TestWithParam<FailingCall>
{
};

TEST_P(InstallerRefuses, FailsWithAMessageAndTouchesNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QStringList arguments = GetParam().arguments;
    // Turns the placeholder into the real folder, for instance @/prefix into the temporary
    // folder's path followed by /prefix. Arguments without it, such as /usr/bin/true, stay as
    // written.
    arguments.replaceInStrings(QStringLiteral("@"), root.path());
    const RunResult result = RunInstaller(arguments);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.output.startsWith(QStringLiteral("install-user: ")))
        << result.output.toStdString();
    EXPECT_TRUE(TreeOf(root.path()).isEmpty());
}

const FailingCall failingCalls[] = {
    {"UninstallWhereNothingIsInstalled", {QStringLiteral("uninstall"), QStringLiteral("@")}},
    {"ProgramNotBuilt",
     {QStringLiteral("install"), QStringLiteral("@/missing/Brevane"), QStringLiteral("@/prefix")}},
    {"ProgramWithoutItsMetadata",
     {QStringLiteral("install"), QStringLiteral("/usr/bin/true"), QStringLiteral("@/prefix")}},
    {"NoCommand", {}},
    {"MissingPrefix", {QStringLiteral("install"), QStringLiteral("@/Brevane")}},
};

INSTANTIATE_TEST_SUITE_P(Calls, InstallerRefuses, testing::ValuesIn(failingCalls), NamedCase());

} // namespace
