#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a code file: every line break written as CR LF, in the code page `codeset` (an
// iconv name), led by the mark EF BB BF when that is UTF-8. Text the code page cannot hold, or
// would not read back exactly, is written as UTF-8 with the mark rather than lost.
QByteArray EncodeCodeText(const QString& text, const QByteArray& codeset);

// The character set of the current locale; the C and POSIX locales count as UTF-8.
QByteArray SystemCodeset();

// The file that writing to `path` writes: `path` itself, or the end of its chain of links.
QString LinkTarget(const QString& path);

// Writes the code text to `path` in the system's code set, replacing any file there only once
// every byte is written, so a failed save leaves an existing file as it was. A link at `path` is
// followed: saving over a link means its target. A file the user may write in a folder that
// lets them neither add nor replace files is written in place, as any editor would, once the
// room for the whole text is found. A link that another user made in a shared (sticky) folder
// is not followed.
// Throws std::runtime_error naming the file and the system's reason: "Cannot create file ..."
// when the file cannot be opened for writing, "Stream write error ..." when writing or replacing
// the file fails after that.
void WriteCodeFile(const QString& path, const QString& text);

// Writes the hand-off file as WriteCodeFile writes a saved one, except that a link at `path` is
// replaced by the new file and its target left untouched. Returns the bytes written.
QByteArray WriteHandOffFile(const QString& path, const QString& text);
