#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// How every file Brevane writes is written: saved code, the hand-off file and printed PDFs.

// The question to ask before writing to `path` when it is a link, naming the file that would
// really be written, the link's target, also when that does not exist yet; empty for anything
// else, and for a link that writing refuses anyway (another user's in a shared folder, a loop, a
// link to something other than a file), so that the user is never asked about a write that
// cannot happen. Whoever lets the user name a file asks it; a link is never written through
// unasked.
QString LinkQuestion(const QString& path);

// Writes the bytes to `path`, replacing any file there only once every byte is on the disk, so
// that a failed or killed write leaves an existing file as it was and no other file beside it.
// A link at `path` is followed, except a link that another user made in a shared (sticky)
// folder, which is refused as the kernel refuses it; the path is resolved once, and what is
// decided about its links holds for the file written. Anything but a regular file at the end (a
// named pipe, a socket, a device, a loop of links) is refused and left as it is.
// The replacement keeps the old file's mode exactly, its access ACL exactly (none when it had
// none, whatever the folder's default ACL), and its owner, group and extended attributes as far
// as the user may set them: an owner other than the user only for root, a group only for its
// members and root, trusted and security attributes only where the kernel lets the user set
// them. A file with more than one name (hard links), or one the user may write in a folder that
// lets them neither add nor replace files, is written in place, as any editor would, once the
// room for all the bytes is found; the file then keeps everything and every name sees the new
// bytes. A new file is made with `newFileMode` less the umask.
// Throws std::runtime_error naming the file and the system's reason: "Cannot create file ..."
// when the file cannot be opened for writing, "Stream write error ..." when writing or replacing
// the file fails after that.
void ReplaceFile(const QString& path, const QByteArray& bytes, mode_t newFileMode = 0666);
