#include "ReplaceFile.h"
#include "SystemReason.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void throwCannotCreate(const QFileInfo& target, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(target.absoluteFilePath(), reason)
                                 .toStdString());
}

[[noreturn]] void throwWriteError(const QFileInfo& target, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Stream write error in file \"%1\". %2")
                                 .arg(target.absoluteFilePath(), reason)
                                 .toStdString());
}

// Writes bytes at offset; the system's error number when that fails, else zero.
int writeAt(int fd, const char* bytes, qsizetype size, off_t offset)
{
    for (qsizetype written = 0; written < size;) {
        const ssize_t result = pwrite(fd, bytes + written, size - written, offset + written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return result < 0 ? errno : ENOSPC;
        written += result;
    }
    return 0;
}

// Writes into the existing file itself, for a user who may write the file but whose folder lets
// them neither add a file beside it nor replace it. Room for all the bytes is found before the
// first old byte is overwritten: reserved where the file system can, and the part past the old
// end written first, so that a full disk leaves the old file as it was.
void writeInPlace(const QFileInfo& target, const QByteArray& bytes)
{
    // Without O_CREAT, which sticky shared folders refuse for other users' files.
    const int fd = open(QFile::encodeName(target.absoluteFilePath()), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throwCannotCreate(target, SystemReason(errno));
    auto closeFile = qScopeGuard([fd] { close(fd); });
    struct stat old;
    if (fstat(fd, &old) != 0)
        throwWriteError(target, SystemReason(errno));
    if (!bytes.isEmpty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 &&
        errno != EOPNOTSUPP)
        throwWriteError(target, SystemReason(errno));
    const qsizetype kept = std::min<qsizetype>(old.st_size, bytes.size());
    if (const int error = writeAt(fd, bytes.constData() + kept, bytes.size() - kept, kept)) {
        if (ftruncate(fd, old.st_size) != 0)
            throwWriteError(target, SystemReason(errno));
        throwWriteError(target, SystemReason(error));
    }
    if (const int error = writeAt(fd, bytes.constData(), kept, 0))
        throwWriteError(target, SystemReason(error));
    if (ftruncate(fd, bytes.size()) != 0 || fsync(fd) != 0)
        throwWriteError(target, SystemReason(errno));
    closeFile.dismiss();
    if (close(fd) != 0)
        throwWriteError(target, SystemReason(errno));
}

// A new file beside `final`, made for writing only by this call. Its name, or the system's error.
struct NewFile
{
    int fd = -1;
    QByteArray name;
    int error = 0;
};

NewFile createBeside(const QFileInfo& final, mode_t mode)
{
    NewFile file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.name = QFile::encodeName(final.absoluteFilePath()) + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file.fd = open(file.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file.fd >= 0 || errno != EEXIST)
            break;
    }
    file.error = file.fd < 0 ? errno : 0;
    return file;
}

// Removes the new file after a failure. Given to the old file's owner already, it may be theirs
// in a sticky folder, where only its owner removes it: it is taken back first.
void removeNewFile(const NewFile& file)
{
    if (unlink(file.name.constData()) != 0 &&
        lchown(file.name.constData(), geteuid(), getegid()) == 0)
        unlink(file.name.constData());
}

// The extended attributes of the file at `path`, ACLs among them, given to the new file as far as
// the user may set them; the kernel decides that attribute by attribute.
void copyAttributes(const QByteArray& path, int fd)
{
    const ssize_t size = llistxattr(path.constData(), nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t listed = llistxattr(path.constData(), names.data(), names.size());
    if (listed <= 0)
        return;
    names.truncate(listed);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = lgetxattr(path.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t read = lgetxattr(path.constData(), name.constData(), value.data(), length);
        if (read >= 0)
            fsetxattr(fd, name.constData(), value.constData(), read, 0);
    }
}

// The new file takes what the old one had. The owner comes first, since a change of owner clears
// the set-user-ID and set-group-ID bits and file capabilities; the mode comes last, set exactly,
// whatever the umask, and in step with the ACL's mask.
void keepAttributes(int fd, const QByteArray& oldPath, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)fchown(fd, uid_t(-1), old.st_gid);
    copyAttributes(oldPath, fd);
    (void)fchmod(fd, old.st_mode & 07777);
}

// Writes all the bytes to the new file, through to the disk, and closes it: some file systems
// report a lost write only then. Removes the file and throws when any step fails.
void writeWhole(NewFile& file, const QFileInfo& target, const QByteArray& bytes,
                const std::function<void(int)>& beforeClosing)
{
    int error = writeAt(file.fd, bytes.constData(), bytes.size(), 0);
    if (error == 0)
        beforeClosing(file.fd);
    if (error == 0 && fsync(file.fd) != 0)
        error = errno;
    if (close(file.fd) != 0 && error == 0)
        error = errno;
    file.fd = -1;
    if (error != 0) {
        removeNewFile(file);
        throwWriteError(target, SystemReason(error));
    }
}

// The kernel's rule for links in shared folders such as /tmp, where anyone may plant one: a link
// there is followed only for its owner or the folder's.
bool isOtherUsersLinkInSharedFolder(const QFileInfo& target)
{
    struct stat link;
    struct stat folder;
    if (lstat(QFile::encodeName(target.absoluteFilePath()), &link) != 0 || !S_ISLNK(link.st_mode) ||
        stat(QFile::encodeName(target.absolutePath()), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

} // namespace

QString LinkTarget(const QString& path)
{
    QFileInfo end(path);
    for (int hops = 0; end.isSymLink() && hops < 40; ++hops)
        end = QFileInfo(end.symLinkTarget());
    return end.absoluteFilePath();
}

QString LinkQuestion(const QString& path)
{
    const QFileInfo link(path);
    if (!link.isSymLink())
        return {};
    const QFileInfo target(LinkTarget(path));
    if (target.exists())
        return QStringLiteral("\"%1\" is a link to \"%2\".\nDo you want to replace \"%2\"?")
            .arg(link.absoluteFilePath(), target.absoluteFilePath());
    return QStringLiteral(
               "\"%1\" is a link to \"%2\", which does not exist.\nDo you want to create \"%2\"?")
        .arg(link.absoluteFilePath(), target.absoluteFilePath());
}

void ReplaceFile(const QString& path, const QByteArray& bytes, mode_t newFileMode)
{
    const QFileInfo target(path);
    if (isOtherUsersLinkInSharedFolder(target))
        throwCannotCreate(target, QStringLiteral("It is a link that another user made in a shared "
                                                 "folder, and such links are not followed"));
    const QFileInfo written(LinkTarget(target.absoluteFilePath()));
    const QByteArray writtenPath = QFile::encodeName(written.absoluteFilePath());
    if (written.isDir())
        throwCannotCreate(target, SystemReason(EISDIR));
    struct stat existing;
    const bool exists = stat(writtenPath.constData(), &existing) == 0;
    if (exists && euidaccess(writtenPath.constData(), W_OK) != 0)
        throwCannotCreate(target, SystemReason(errno));

    // Private until it has what the old file had.
    NewFile file = createBeside(written, exists ? 0600 : newFileMode);
    if (file.fd < 0) {
        if (file.error == EACCES && written.isFile()) {
            writeInPlace(written, bytes);
            return;
        }
        throwCannotCreate(target, SystemReason(file.error));
    }
    writeWhole(file, target, bytes, [&](int fd) {
        if (exists)
            keepAttributes(fd, writtenPath, existing);
    });
    if (rename(file.name.constData(), writtenPath.constData()) != 0) {
        const int error = errno;
        removeNewFile(file);
        if (written.isFile()) {
            writeInPlace(written, bytes);
            return;
        }
        throwWriteError(target, SystemReason(error));
    }
}
