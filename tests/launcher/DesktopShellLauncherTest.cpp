#include "TShellLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace {

const char* const xdgVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",     "XDG_DATA_HOME",
                                    "XDG_DATA_DIRS",   "XDG_CURRENT_DESKTOP", "DISPLAY"};

// Points the desktop's lookup folders into a temporary tree for the length of a test.
class DesktopFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* variable : xdgVariables) {
            if (qEnvironmentVariableIsSet(variable))
                saved[variable] = qgetenv(variable);
        }
        qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path("config-dirs").toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        qputenv("XDG_DATA_DIRS",
                (path("data-dirs/one") + ':' + path("data-dirs/two")).toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void TearDown() override
    {
        for (const char* variable : xdgVariables) {
            const auto found = saved.find(variable);
            if (found == saved.end())
                qunsetenv(variable);
            else
                qputenv(variable, found->second);
        }
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    void write(const QString& relative, const QByteArray& content)
    {
        const QString target = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // A program that writes its arguments, one a line, to a file once it has them all.
    QString writeStandIn(const QString& script, const QString& output)
    {
        write(script, "#!/bin/sh\nout='" + output.toLocal8Bit() +
                          "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                          "mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(path(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path(script);
    }

    QString waitForContent(const QString& file)
    {
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(file); }, 10000))
            return QStringLiteral("<nothing was started>");
        QFile result(file);
        result.open(QIODevice::ReadOnly);
        return QString::fromUtf8(result.readAll());
    }

    QTemporaryDir root;
    std::map<const char*, QByteArray> saved;
};

struct AssociationCase
{
    const char* name;
    std::map<QString, QByteArray> files;
    QString found; // relative to the temporary tree, empty when none
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AssociationCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefaultApplication : public DesktopFolders,
                           public testing::WithParamInterface<AssociationCase>
{
};

TEST_P(DefaultApplication, FollowsTheUsersAssociations)
{
    for (const auto& [relative, content] : GetParam().files)
        write(relative, content);
    const QString expected = GetParam().found.isEmpty() ? QString() : path(GetParam().found);
    EXPECT_EQ(FindDefaultApplication(QStringLiteral("text/plain")), expected);
}

const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=ed %f\n";
const QByteArray hiddenEntry = "[Desktop Entry]\nType=Application\nExec=ed %f\nHidden=true\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultApplication,
    testing::Values(
        AssociationCase{"NoAssociation", {{"data/applications/a.desktop", entry}}, ""},
        AssociationCase{"UserDefault",
                        {{"config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n"},
                         {"data-dirs/two/applications/a.desktop", entry}},
                        "data-dirs/two/applications/a.desktop"},
        AssociationCase{"UserEntryHidesTheSystemOne",
                        {{"config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n"},
                         {"data/applications/a.desktop", entry},
                         {"data-dirs/one/applications/a.desktop", entry}},
                        "data/applications/a.desktop"},
        AssociationCase{"FirstInstalledOfTheList",
                        {{"config/mimeapps.list",
                          "[Default Applications]\ntext/plain=gone.desktop;b.desktop;a.desktop;\n"},
                         {"data/applications/a.desktop", entry},
                         {"data/applications/b.desktop", entry}},
                        "data/applications/b.desktop"},
        AssociationCase{
            "HiddenEntryIsPassedOver",
            {{"config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop;b.desktop\n"},
             {"data/applications/a.desktop", hiddenEntry},
             {"data/applications/b.desktop", entry}},
            "data/applications/b.desktop"},
        AssociationCase{
            "UserConfigBeforeSystemConfig",
            {{"config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n"},
             {"config-dirs/mimeapps.list", "[Default Applications]\ntext/plain=b.desktop\n"},
             {"data/applications/a.desktop", entry},
             {"data/applications/b.desktop", entry}},
            "data/applications/a.desktop"},
        AssociationCase{"OtherGroupsAndTypesIgnored",
                        {{"config/mimeapps.list",
                          "[Added Associations]\ntext/plain=a.desktop\n"
                          "[Default Applications]\ntext/html=a.desktop\ntext/plain-x=a.desktop\n"},
                         {"data/applications/a.desktop", entry}},
                        ""},
        AssociationCase{"DataFolderListWhenConfigHasNone",
                        {{"data-dirs/one/applications/mimeapps.list",
                          "[Default Applications]\ntext/plain=b.desktop\n"},
                         {"data-dirs/two/applications/b.desktop", entry}},
                        "data-dirs/two/applications/b.desktop"},
        AssociationCase{"CacheWhenNoDefaultIsSet",
                        {{"data-dirs/two/applications/mimeinfo.cache",
                          "[MIME Cache]\ntext/plain=b.desktop;a.desktop;\n"},
                         {"data-dirs/two/applications/b.desktop", entry}},
                        "data-dirs/two/applications/b.desktop"},
        AssociationCase{
            "DefaultBeatsCache",
            {{"data-dirs/two/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=b.desktop\n"},
             {"config/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n"},
             {"data/applications/a.desktop", entry},
             {"data/applications/b.desktop", entry}},
            "data/applications/a.desktop"}),
    [](const testing::TestParamInfo<AssociationCase>& info) { return info.param.name; });

using DesktopShellLauncher = DesktopFolders;

TEST_F(DesktopShellLauncher, NotepadRequestStartsTheDefaultTextEditorOnThePath)
{
    const QString output = path("arguments.txt");
    const QString standIn = writeStandIn(QStringLiteral("tools dir/stand-in.sh"), output);
    write("data/applications/stand-in.desktop",
          "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=\"" + standIn.toLocal8Bit() +
              "\" --line 1 %f\n");
    write("config/mimeapps.list", "[Default Applications]\ntext/plain=stand-in.desktop\n");
    // Whatever the name holds, it reaches the editor as one argument and nothing else runs.
    const QString codeFile = path("Code ; rm -rf ~ $(touch pwned) `id` 'x'.tmp");
    write(QFileInfo(codeFile).fileName(), "begin\r\nend;\r\n");

    TDesktopShellLauncher launcher;
    launcher.execute(nullptr, QStringLiteral("open"), QStringLiteral("notepad.exe"), codeFile);

    EXPECT_EQ(waitForContent(output), QStringLiteral("--line\n1\n") + codeFile + '\n');
    EXPECT_FALSE(QFileInfo::exists(path("pwned")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
}

TEST_F(DesktopShellLauncher, FolderRequestShowsTheFolderInTheFileManager)
{
    const QString output = path("arguments.txt");
    // The desktop's own opener reads no quotes in Exec lines, so this path has no blanks.
    const QString standIn = writeStandIn(QStringLiteral("tools/stand-in.sh"), output);
    write("data/applications/files.desktop",
          "[Desktop Entry]\nType=Application\nName=Files\nExec=" + standIn.toLocal8Bit() + " %U\n");
    write("config/mimeapps.list", "[Default Applications]\ninode/directory=files.desktop\n");
    const QString folder = path("program folder") + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder));
    // The desktop's opener hands files to applications only where there is a display to show them.
    qputenv("DISPLAY", ":99");

    TDesktopShellLauncher launcher;
    launcher.execute(nullptr, QStringLiteral("open"), folder, QString());

    const QString received = waitForContent(output).trimmed();
    EXPECT_EQ(QFileInfo(received).canonicalFilePath(), QFileInfo(folder).canonicalFilePath())
        << received.toStdString();
}

} // namespace
