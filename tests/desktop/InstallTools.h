#pragma once

#include "RunProgram.h"

#include <QString>
#include <QStringList>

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

// The program and arguments a desktop entry's Exec line starts when it is given no files, as
// GIO reads them; empty when the entry cannot be read.
QStringList DesktopExecCommand(const QString& path);

// The files an install puts under its prefix, relative to it.
extern const QStringList InstalledFiles;
