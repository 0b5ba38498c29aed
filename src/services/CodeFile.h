#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a code file: every line break written as CR LF, in the code page `codeset` (an
// iconv name), led by the mark EF BB BF when that is UTF-8. Text the code page cannot hold, or
// would not read back exactly, is written as UTF-8 with the mark rather than lost.
QByteArray EncodeCodeText(const QString& text, const QByteArray& codeset);

// The character set of the current locale; the C and POSIX locales count as UTF-8.
QByteArray SystemCodeset();

// Writes the code text to `path` in the system's code set, as ReplaceFile writes any file, and
// throws as it does.
void WriteCodeFile(const QString& path, const QString& text);
