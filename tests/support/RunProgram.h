#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a program left that was run to its end: its exit code (-1 when it did not start, did not
// end normally or not in time, which output then says) and what it wrote.
struct RunResult
{
    int exitCode = -1;
    QString output; // standard output, and standard error too unless kept apart
    QString errors; // standard error, when kept apart
};

struct RunOptions
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString folder = QString(); // the working folder; this process's own when empty
    bool errorsApart = false;
    int timeoutMs = 60000;
};

// Runs a program, not through a shell, and waits for it to end.
RunResult RunProgram(const QString& program, const QStringList& arguments,
                     const RunOptions& options = {});

class QProcess;

// Starts a helper program that keeps running and returns the first line it writes, which says
// it is ready; empty when it writes none in time.
QByteArray StartAndReadLine(QProcess& process, const QString& program,
                            const QStringList& arguments);
