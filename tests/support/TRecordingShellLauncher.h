#pragma once

#include "TShellLauncher.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// A program that has already ended, as an editor that read its file and quit.
inline std::unique_ptr<TStartedProgram> EndedProgram()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    auto program = std::make_unique<TStartedProgram>(child);
    waitpid(child, nullptr, 0);
    return program;
}

// Stands in for the desktop in tests: keeps every request, as "edit|path" or "show|path", instead
// of starting anything.
class TRecordingShellLauncher : public TShellLauncher
{
public:
    std::unique_ptr<TStartedProgram> openInTextEditor(const QString& path) override
    {
        requests.append(QStringLiteral("edit|") + path);
        return startEditor ? startEditor() : EndedProgram();
    }

    void showFolder(const QString& path) override
    {
        requests.append(QStringLiteral("show|") + path);
    }

    QStringList requests;
    // The editor the desktop reports; by default one that has already ended.
    std::function<std::unique_ptr<TStartedProgram>()> startEditor;
};
