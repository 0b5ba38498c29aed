#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a code file: every line break written as CR LF, in the code page `codeset` (an
// iconv name), led by the mark EF BB BF when that is UTF-8. Text the code page cannot hold is
// written as UTF-8 with the mark rather than lost.
QByteArray EncodeCodeText(const QString& text, const QByteArray& codeset);

// The character set of the current locale; the C and POSIX locales count as UTF-8.
QByteArray SystemCodeset();

// Writes the code text to `path` in the system's code set, replacing any file there only once
// every byte is written, so a failed save leaves an existing file as it was.
// Throws std::runtime_error: "Cannot create file ..." when the file cannot be opened for
// writing, "Stream write error" when writing or replacing the file fails after that.
void WriteCodeFile(const QString& path, const QString& text);
