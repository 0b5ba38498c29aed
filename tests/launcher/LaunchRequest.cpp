#include "TShellLauncher.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>

namespace {

// Tells whether the desktop named the editor's process, and, while a test holds the editor
// open, waits for it to end.
void followEditor(const TStartedProgram* editor)
{
    if (!editor) {
        std::puts("editor not reported");
        return;
    }
    std::puts(editor->hasEnded() ? "editor ended" : "editor running");
    std::fflush(stdout);
    pollfd ended{editor->endNotice(), POLLIN, 0};
    if (ended.fd >= 0)
        poll(&ended, 1, 30000);
    if (editor->couldNotRun())
        std::puts("editor could not run");
    std::puts(editor->hasEnded() ? "editor ended" : "editor still running");
}

} // namespace

// Makes one shell request with the desktop launcher in a process of its own, so that a test
// chooses every variable GIO reads (GLib keeps the XDG folders it first sees for the life of a
// process): "edit FILE" opens the file in the text editor, "show FOLDER" shows the folder.
// Exits with 0 when the request was carried out, 1 with the error's message on standard output
// when it failed, and 2 when it left a child process behind for this one to reap.
int main(int argc, char** argv)
{
    const bool edit = argc == 3 && std::strcmp(argv[1], "edit") == 0;
    if (!edit && !(argc == 3 && std::strcmp(argv[1], "show") == 0)) {
        std::fputs("usage: launch_request edit FILE | show FOLDER\n", stderr);
        return 64;
    }
    TDesktopShellLauncher launcher;
    try {
        if (edit)
            followEditor(launcher.openInTextEditor(QFile::decodeName(argv[2])).get());
        else
            launcher.showFolder(QFile::decodeName(argv[2]));
    } catch (const std::runtime_error& error) {
        std::fputs(error.what(), stdout);
        return 1;
    }
    // A child still ours would become a zombie of the window once it ends.
    if (waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD)
        return 2;
    return 0;
}
