#pragma once

#include <QString>

#include <memory>
#include <sys/types.h>

// A program started for the user, watched without being its parent: the desktop starts it apart
// from us, so its process id is all we learn, and only a process descriptor taken at once keeps
// that id from meaning another process later.
class TStartedProgram
{
public:
    // `ownChild` when the program is this process's child, whose end it then reaps.
    explicit TStartedProgram(pid_t pid, bool ownChild = false);
    ~TStartedProgram();
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    // Whether the program is known to have ended: not while it runs, and never when the system
    // would not let it be watched (a sandbox that refuses pidfd_open, an older kernel). A child
    // that has ended is reaped.
    bool hasEnded() const;

    // What becomes readable when the program ends; -1 when it cannot be watched.
    int endNotice() const { return descriptor; }

    // Whether the program, a child of this process, has ended with a status that says its command
    // could not be run: 126 or 127 from a shell or `env`, 255 from GIO's launcher helper.
    bool couldNotRun() const;

private:
    int descriptor;
    bool ownChild;
    bool goneBeforeWatched = false;
    mutable bool reaped = false;
    mutable int exitStatus = 0;
};

// Asks the desktop to open a file in the user's text editor and to show a folder. A request that
// cannot be carried out throws std::runtime_error saying which file and why.
class TShellLauncher
{
public:
    virtual ~TShellLauncher() = default;
    // The editor's program, or nothing when the desktop does not say which it started (an editor
    // activated over D-Bus).
    virtual std::unique_ptr<TStartedProgram> openInTextEditor(const QString& path) = 0;
    virtual void showFolder(const QString& path) = 0;
};

// The desktop's default text editor and file manager, chosen and started by GIO as the desktop
// itself does.
class TDesktopShellLauncher : public TShellLauncher
{
public:
    std::unique_ptr<TStartedProgram> openInTextEditor(const QString& path) override;
    void showFolder(const QString& path) override;
};
