#include "TShellLauncher.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>

// Makes one shell request with the desktop launcher in a process of its own, so that a test
// chooses every variable GIO reads (GLib keeps the XDG folders it first sees for the life of a
// process). Exits with 0 when the request was carried out, 1 with the error's message on standard
// output when it failed, and 2 when it left a child process behind for this one to reap.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: launch_request VERB FILE PARAMETERS\n", stderr);
        return 64;
    }
    try {
        TDesktopShellLauncher().execute(nullptr, QString::fromUtf8(argv[1]),
                                        QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    } catch (const std::runtime_error& error) {
        std::fputs(error.what(), stdout);
        return 1;
    }
    // A child still ours would become a zombie of the window once it ends.
    if (waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD)
        return 2;
    return 0;
}
