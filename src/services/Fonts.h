#pragma once

#include <QString>
#include <QStringList>

// Registers with Qt the fonts of the given files found in a folder, skipping those that are
// missing or unreadable; returns the font families that were added.
QStringList RegisterFontFiles(const QString& folder, const QStringList& fileNames);

// Makes "Tahoma" and "MS Sans Serif", which the window layouts name, available from the
// metric-compatible fonts Debian ships with Wine; does nothing where they are not installed.
void RegisterBundledFonts();
