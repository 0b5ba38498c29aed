#pragma once

#include <QString>
#include <QStringList>

// Registers with Qt the fonts of the given files found in a folder, skipping those that are
// missing or unreadable; returns the font families that were added.
QStringList RegisterFontFiles(const QString& folder, const QStringList& fileNames);

// Makes "Tahoma" and "MS Sans Serif", which the window layouts name, available from the Tahoma
// built into the program, whatever fonts the machine has. Needs InitBrevaneResources() first.
void RegisterBundledFonts();
