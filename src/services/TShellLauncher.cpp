// GLib has struct members named "signals", a word Qt's headers turn into a keyword, so GIO's
// headers come before any of Qt's.
#include <gio/gio.h>

#include "TShellLauncher.h"

#include <QFile>

#include <stdexcept>

namespace {

std::runtime_error launchError(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

QString displayName(GAppInfo* application)
{
    return QString::fromUtf8(g_app_info_get_display_name(application));
}

// GIO picks the terminal for Terminal=true entries, activates D-Bus applications and spawns the
// rest in a grandchild that it reaps itself, so nothing is left for us to wait on.
bool launch(GAppInfo* application, GFile* file, GError** error)
{
    GList files{file, nullptr, nullptr};
    return g_app_info_launch(application, &files, nullptr, error);
}

GFile* fileFor(const QString& path)
{
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

void openInTextEditor(const QString& path)
{
    g_autoptr(GAppInfo) editor = g_app_info_get_default_for_type("text/plain", FALSE);
    if (!editor)
        throw launchError(QStringLiteral("No text editor is set up to open \"%1\"").arg(path));
    g_autoptr(GFile) file = fileFor(path);
    g_autoptr(GError) error = nullptr;
    if (!launch(editor, file, &error))
        throw launchError(QStringLiteral("The text editor \"%1\" could not open \"%2\": %3")
                              .arg(displayName(editor), path, QString::fromUtf8(error->message)));
}

// The handler GIO finds for the folder's URI: a file manager, as the desktop would choose.
void showFolder(const QString& path)
{
    g_autoptr(GFile) folder = fileFor(path);
    g_autoptr(GError) error = nullptr;
    g_autoptr(GAppInfo) handler = g_file_query_default_handler(folder, nullptr, &error);
    if (!handler && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        throw launchError(
            QStringLiteral("No file manager is set up to show the folder \"%1\"").arg(path));
    if (!handler || !launch(handler, folder, &error))
        throw launchError(QStringLiteral("Cannot show the folder \"%1\": %2")
                              .arg(path, QString::fromUtf8(error->message)));
}

} // namespace

void TDesktopShellLauncher::execute(QWidget* /*owner*/, const QString& verb, const QString& file,
                                    const QString& parameters)
{
    if (verb != QLatin1String("open"))
        throw launchError(QStringLiteral("Unknown shell verb \"%1\" for \"%2\"").arg(verb, file));
    // The parameters name one file, spaces and all; they reach the editor as one argument.
    if (file.compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0)
        openInTextEditor(parameters);
    else
        showFolder(file);
}
