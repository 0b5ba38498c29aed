/*
 * Runs programs through QProcess, either to their end or up to the first line they write. A failed
 * start or a timeout returns early, with exitCode still -1 and the reason in output.
 */
#include "RunProgram.h"

#include <QProcess>

RunResult RunProgram(const QString& program, const QStringList& arguments,
                     const RunOptions& options)
{
    QProcess process;
    process.setProcessEnvironment(options.environment);
    process.setWorkingDirectory(options.folder);
    if (!options.errorsApart)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForStarted()) {
        result.output = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return result;
    }
    if (!process.waitForFinished(options.timeoutMs)) {
        // The second wait lets the killed process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        result.output =
            QStringLiteral("%1 did not run to its end: %2").arg(program, process.errorString());
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (options.errorsApart)
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QByteArray StartAndReadLine(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.start(program, arguments);
    // A line may arrive in pieces, so this waits until one is complete. The 30 seconds apply to
    // each wait, not to the whole.
    while (!process.canReadLine() && process.waitForReadyRead(30000)) {
    }
    return process.canReadLine() ? process.readLine() : QByteArray();
}
