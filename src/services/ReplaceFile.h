#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// How every file Brevane writes is written: saved code, the hand-off file and printed PDFs.

// The file that writing to `path` writes: `path` itself, or the end of its chain of links.
QString LinkTarget(const QString& path);

// The question to ask before writing to `path` when it is a link, naming the file that would
// really be written, the link's target, also when that does not exist yet; empty for anything
// else. Whoever lets the user name a file asks it; a link is never written through unasked.
QString LinkQuestion(const QString& path);

// Writes the bytes to `path`, replacing any file there only once every byte is on the disk, so
// that a failed write leaves an existing file as it was. A link at `path` is followed, except a
// link that another user made in a shared (sticky) folder, which is refused as the kernel
// refuses it. The replacement keeps the old file's mode exactly, and its owner, group, ACLs and
// extended attributes as far as the user may set them: an owner other than the user only for
// root, a group only for its members and root, trusted and security attributes only where the
// kernel lets the user set them. A file the user may write in a folder that lets them neither add
// nor replace files is written in place, as any editor would, once the room for all the bytes is
// found; the file then keeps everything. A new file is made with `newFileMode` less the umask.
// Throws std::runtime_error naming the file and the system's reason: "Cannot create file ..."
// when the file cannot be opened for writing, "Stream write error ..." when writing or replacing
// the file fails after that.
void ReplaceFile(const QString& path, const QByteArray& bytes, mode_t newFileMode = 0666);
