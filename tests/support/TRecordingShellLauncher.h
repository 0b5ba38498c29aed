#pragma once

#include "TShellLauncher.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// A program that has already ended, as an editor that quit; given a file, it read the file first.
inline std::unique_ptr<TStartedProgram> EndedProgram(const QString& readFile = QString())
{
    const QByteArray path = QFile::encodeName(readFile);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = path.isEmpty() ? -1 : open(path.constData(), O_RDONLY);
        char buffer[4096];
        while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
        }
        _exit(0);
    }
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
        return startEditor ? startEditor(path) : EndedProgram(path);
    }

    void showFolder(const QString& path) override
    {
        requests.append(QStringLiteral("show|") + path);
    }

    QStringList requests;
    // The editor the desktop reports for the file; by default one that has read it and ended. It
    // throws for a launch that fails.
    std::function<std::unique_ptr<TStartedProgram>(const QString& path)> startEditor;
};
