// GLib has struct members named "signals", a word Qt's headers turn into a keyword, so GIO's
// headers come before any of Qt's.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "TShellLauncher.h"

#include <QFile>

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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
// rest in a grandchild that it reaps itself, so nothing is left for us to wait on. It names the
// grandchild it spawned in its "launched" signal.
bool launch(GAppInfo* application, GFile* file, GError** error,
            std::unique_ptr<TStartedProgram>* started = nullptr)
{
    GList files{file, nullptr, nullptr};
    g_autoptr(GAppLaunchContext) context = g_app_launch_context_new();
    if (started) {
        const auto onLaunched =
            +[](GAppLaunchContext*, GAppInfo*, GVariant* platformData, gpointer program) {
                gint32 pid = 0;
                if (g_variant_lookup(platformData, "pid", "i", &pid) && pid > 0)
                    *static_cast<std::unique_ptr<TStartedProgram>*>(program) =
                        std::make_unique<TStartedProgram>(pid);
            };
        g_signal_connect(context, "launched", G_CALLBACK(onLaunched), started);
    }
    return g_app_info_launch(application, &files, context, error);
}

GFile* fileFor(const QString& path)
{
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

// An editor from a desktop file is spawned as this process's own child, so that its end, and its
// status, can be known; a D-Bus application is activated as GIO always does.
bool launchEditor(GAppInfo* editor, GFile* file, GError** error,
                  std::unique_ptr<TStartedProgram>* started)
{
    if (!G_IS_DESKTOP_APP_INFO(editor))
        return launch(editor, file, error, started);
    g_autofree char* uri = g_file_get_uri(file);
    GList uris{uri, nullptr, nullptr};
    g_autoptr(GAppLaunchContext) context = g_app_launch_context_new();
    const auto onSpawned = +[](GDesktopAppInfo*, GPid pid, gpointer program) {
        *static_cast<std::unique_ptr<TStartedProgram>*>(program) =
            std::make_unique<TStartedProgram>(pid, true);
    };
    return g_desktop_app_info_launch_uris_as_manager(
        G_DESKTOP_APP_INFO(editor), &uris, context,
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, onSpawned,
        started, error);
}

} // namespace

TStartedProgram::TStartedProgram(pid_t pid, bool ownChild)
    : descriptor(int(syscall(SYS_pidfd_open, pid, 0))), ownChild(ownChild)
{
    goneBeforeWatched = descriptor < 0 && errno == ESRCH;
}

TStartedProgram::~TStartedProgram()
{
    // A child still running is left to the system once this process ends.
    (void)hasEnded();
    if (descriptor >= 0)
        close(descriptor);
}

bool TStartedProgram::hasEnded() const
{
    if (descriptor < 0)
        return goneBeforeWatched;
    pollfd ended{descriptor, POLLIN, 0};
    if (poll(&ended, 1, 0) != 1)
        return false;
    siginfo_t status{};
    if (ownChild && !reaped && waitid(P_PIDFD, id_t(descriptor), &status, WEXITED | WNOHANG) == 0 &&
        status.si_pid != 0) {
        reaped = true;
        exitStatus = status.si_code == CLD_EXITED ? status.si_status : 0;
    }
    return true;
}

bool TStartedProgram::couldNotRun() const
{
    return hasEnded() && reaped && (exitStatus == 126 || exitStatus == 127 || exitStatus == 255);
}

std::unique_ptr<TStartedProgram> TDesktopShellLauncher::openInTextEditor(const QString& path)
{
    g_autoptr(GAppInfo) editor = g_app_info_get_default_for_type("text/plain", FALSE);
    if (!editor)
        throw launchError(QStringLiteral("No text editor is set up to open \"%1\"").arg(path));
    g_autoptr(GFile) file = fileFor(path);
    g_autoptr(GError) error = nullptr;
    std::unique_ptr<TStartedProgram> started;
    if (!launchEditor(editor, file, &error, &started))
        throw launchError(QStringLiteral("The text editor \"%1\" could not open \"%2\": %3")
                              .arg(displayName(editor), path, QString::fromUtf8(error->message)));
    return started;
}

// The handler GIO finds for the folder's URI: a file manager, as the desktop would choose.
void TDesktopShellLauncher::showFolder(const QString& path)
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
