#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file, or a marker that no file holds when it cannot be read.
QByteArray readFile(const QString& path);

// Writes the bytes to a file, making its folder first; a test that cannot fails.
void writeFile(const QString& path, const QByteArray& bytes);
