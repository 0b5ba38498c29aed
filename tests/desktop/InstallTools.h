#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

// What a finished helper program left: its exit code (-1 when it did not finish in time) and
// everything it wrote.
struct RunResult
{
    int exitCode = -1;
    QString output;
};

// Runs a program to its end, waiting at most the given time.
RunResult
RunProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 60000);

// The install script `make install` runs, with the given arguments.
RunResult RunInstaller(const QStringList& arguments);
RunResult Install(const QString& prefix);
RunResult Uninstall(const QString& prefix);

QString SourcePath(const QString& relative);
QString BuiltExecutable();
// The desktop metadata the build writes beside the program.
QString BuiltMetainfo();

// Every file, link and folder under the root, as sorted paths relative to it; folders end in '/'.
QStringList TreeOf(const QString& root);

void WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// The program and arguments a desktop entry's Exec line starts when it is given no files, as
// GIO reads them; empty when the entry cannot be read.
QStringList DesktopExecCommand(const QString& path);

// The files an install puts under its prefix, relative to it.
extern const QStringList InstalledFiles;

// Lets test failures show paths and file lists as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
