// Before Qt's headers, which make a keyword of a word GLib uses.
#include <glib.h>

#include "InstallTools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The manifest counts as an installed file too, so an uninstall that left it behind would show up
// in the tests' tree comparisons.
const QStringList InstalledFiles{
    QStringLiteral("bin/brevane"),
    QStringLiteral("lib/brevane/Brevane"),
    QStringLiteral("lib/brevane/install-manifest"),
    QStringLiteral("share/applications/org.brevane.Brevane.desktop"),
    QStringLiteral("share/icons/hicolor/32x32/apps/org.brevane.Brevane.png"),
    QStringLiteral("share/icons/hicolor/scalable/apps/org.brevane.Brevane.svg"),
    QStringLiteral("share/metainfo/org.brevane.Brevane.metainfo.xml"),
};

RunResult RunInstaller(const QStringList& arguments)
{
    return RunProgram(SourcePath(QStringLiteral("desktop/install-user")), arguments);
}

RunResult Install(const QString& prefix)
{
    return RunInstaller({QStringLiteral("install"), BuiltExecutable(), prefix});
}

RunResult Uninstall(const QString& prefix)
{
    return RunInstaller({QStringLiteral("uninstall"), prefix});
}

QString SourcePath(const QString& relative)
{
    return QStringLiteral(BREVANE_SOURCE_DIR "/") + relative;
}

QString BuiltExecutable()
{
    return QStringLiteral(BREVANE_EXECUTABLE);
}

QString BuiltMetainfo()
{
    return QFileInfo(BuiltExecutable()).absolutePath() +
           QStringLiteral("/org.brevane.Brevane.metainfo.xml");
}

QStringList TreeOf(const QString& root)
{
    QStringList tree;
    const QDir base(root);
    // System brings in links whose target is missing. Without FollowSymlinks the walk lists a link
    // to a folder but does not enter it, and the test below gives it no closing slash: a link
    // named lib is listed as lib, a real folder as lib/.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QString path = base.relativeFilePath(entry.filePath());
        if (entry.isDir() && !entry.isSymLink())
            path += QLatin1Char('/');
        tree.append(path);
    }
    // The iterator gives no fixed order, and callers compare whole lists.
    tree.sort();
    return tree;
}

QStringList DesktopExecCommand(const QString& path)
{
    g_autoptr(GKeyFile) entry = g_key_file_new();
    if (!g_key_file_load_from_file(entry, QFile::encodeName(path).constData(), G_KEY_FILE_NONE,
                                   nullptr))
        return QStringList();
    // GLib undoes the key file's own escapes here, so what follows sees the Exec value with
    // doubled backslashes already reduced to one.
    g_autofree gchar* exec = g_key_file_get_string(entry, "Desktop Entry", "Exec", nullptr);
    if (!exec)
        return QStringList();
    // GIO turns "%%" into "%" before it splits the line by GLib's shell quoting rules.
    const QByteArray line = QByteArray(exec).replace("%%", "%");
    // Must start as null, because its cleanup runs on leaving the function even when the parse
    // fails and sets nothing.
    g_auto(GStrv) arguments = nullptr;
    if (!g_shell_parse_argv(line.constData(), nullptr, &arguments, nullptr))
        return QStringList();
    QStringList command;
    for (gchar** argument = arguments; *argument; ++argument)
        command.append(QFile::decodeName(*argument));
    return command;
}
