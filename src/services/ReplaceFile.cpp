#include "ReplaceFile.h"
#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

const char aclName[] = "system.posix_acl_access";

// The kernel's own limit on links followed in one path.
constexpr int mostLinks = 40;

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

// A file descriptor, closed when it goes.
class TDescriptor
{
public:
    explicit TDescriptor(int fd = -1) : fd(fd) {}
    ~TDescriptor() { reset(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    TDescriptor(TDescriptor&& other) noexcept : fd(other.release()) {}
    TDescriptor& operator=(TDescriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    int get() const { return fd; }
    int release() { return std::exchange(fd, -1); }
    void reset(int other = -1)
    {
        if (fd >= 0)
            close(fd);
        fd = other;
    }

private:
    int fd;
};

// Where writing to a path lands: a name in a folder held open, so that every later step works on
// what was decided here, whatever is swapped in meanwhile.
struct Resolution
{
    TDescriptor folder;
    QByteArray name;
    QString path; // the file written, absolute, for the user to read
    bool throughLink = false;
    bool exists = false;
    struct stat status = {};
    int error = 0;   // the system's reason nothing can be written
    QString refusal; // or Brevane's
};

// The kernel's rule for links in shared folders such as /tmp, where anyone may plant one: a link
// there is followed only for its owner or the folder's.
bool isOtherUsersLinkInSharedFolder(int folder, const struct stat& link)
{
    struct stat shared;
    return fstat(folder, &shared) == 0 && (shared.st_mode & S_ISVTX) &&
           (shared.st_mode & S_IWOTH) && link.st_uid != geteuid() && link.st_uid != shared.st_uid;
}

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

// Follows the links at `path` one by one, each relative to the folder that holds it.
Resolution resolve(const QString& path)
{
    Resolution r;
    const QFileInfo asked(path);
    QString folderPath = asked.absolutePath();
    r.name = QFile::encodeName(asked.fileName());
    r.folder.reset(open(QFile::encodeName(folderPath), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (r.folder.get() < 0) {
        r.error = errno;
        return r;
    }
    for (int links = 0;; ++links) {
        r.path = QDir(folderPath).filePath(QFile::decodeName(r.name));
        if (fstatat(r.folder.get(), r.name.constData(), &r.status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                r.error = errno;
            return r;
        }
        if (!S_ISLNK(r.status.st_mode))
            break;
        r.throughLink = true;
        if (links == mostLinks) {
            r.error = ELOOP;
            return r;
        }
        if (isOtherUsersLinkInSharedFolder(r.folder.get(), r.status)) {
            r.refusal = QStringLiteral("It is a link that another user made in a shared folder, "
                                       "and such links are not followed");
            return r;
        }
        char target[PATH_MAX];
        const ssize_t length =
            readlinkat(r.folder.get(), r.name.constData(), target, sizeof target - 1);
        if (length < 0) {
            r.error = errno;
            return r;
        }
        QByteArray next(target, length);
        while (next.size() > 1 && next.endsWith('/'))
            next.chop(1);
        const qsizetype slash = next.lastIndexOf('/');
        r.name = next.mid(slash + 1);
        if (r.name.isEmpty() || r.name == "." || r.name == "..") {
            r.error = EISDIR;
            return r;
        }
        if (slash >= 0) {
            const QByteArray folder = slash == 0 ? QByteArray("/") : next.left(slash);
            TDescriptor opened(
                openat(r.folder.get(), folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (opened.get() < 0) {
                r.error = errno;
                return r;
            }
            r.folder = std::move(opened);
            folderPath = QDir::cleanPath(QDir(folderPath).filePath(QFile::decodeName(folder)));
        }
    }
    r.exists = true;
    if (S_ISDIR(r.status.st_mode))
        r.error = EISDIR;
    else if (!S_ISREG(r.status.st_mode))
        r.refusal = QStringLiteral("It is %1, not a file, and is left as it is")
                        .arg(kindOf(r.status.st_mode));
    return r;
}

// A path naming `name` in the folder held open, through the process's own view of its
// descriptors, for the calls that take no folder.
QByteArray inFolder(const Resolution& r)
{
    return "/proc/self/fd/" + QByteArray::number(r.folder.get()) + '/' + r.name;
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

// Writes into the existing file itself: for a file with other names, which must all see the new
// bytes, and for a user who may write the file but whose folder lets them neither add a file
// beside it nor replace it. Room for all the bytes is found before the first old byte is
// overwritten: reserved where the file system can, and the part past the old end written first,
// so that a full disk leaves the old file as it was.
void writeInPlace(const Resolution& r, const QFileInfo& target, const QByteArray& bytes)
{
    // Without O_CREAT, which sticky shared folders refuse for other users' files.
    const int fd =
        openat(r.folder.get(), r.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throwCannotCreate(target, SystemReason(errno));
    auto closeFile = qScopeGuard([fd] { close(fd); });
    struct stat old;
    if (fstat(fd, &old) != 0)
        throwWriteError(target, SystemReason(errno));
    if (!S_ISREG(old.st_mode))
        throwCannotCreate(
            target,
            QStringLiteral("It is %1, not a file, and is left as it is").arg(kindOf(old.st_mode)));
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

// A short hidden name, free in the folder when it was chosen, that fits beside a name of any
// length.
QByteArray temporaryName()
{
    return ".~" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// The new file, made for writing only by this call in the folder of the file written. Unnamed
// where the file system can, so that nothing is left of it when the program is killed before it
// is whole; else under a temporary name, which `name` then holds.
struct NewFile
{
    int fd = -1;
    QByteArray name;
    int error = 0;
};

NewFile createBeside(const Resolution& r, mode_t mode)
{
    NewFile file;
    file.fd = openat(r.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (file.fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        file.error = file.fd < 0 ? errno : 0;
        return file;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.name = temporaryName();
        file.fd = openat(r.folder.get(), file.name.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file.fd >= 0 || errno != EEXIST)
            break;
    }
    file.error = file.fd < 0 ? errno : 0;
    return file;
}

// Removes the new file's name after a failure. Given to the old file's owner already, it may be
// theirs in a sticky folder, where only its owner removes it: it is taken back first.
void removeNewFile(const Resolution& r, const NewFile& file)
{
    if (file.name.isEmpty())
        return;
    const int folder = r.folder.get();
    if (unlinkat(folder, file.name.constData(), 0) != 0 &&
        fchownat(folder, file.name.constData(), geteuid(), getegid(), AT_SYMLINK_NOFOLLOW) == 0)
        unlinkat(folder, file.name.constData(), 0);
}

// Names the unnamed new file, where nobody else can have made a file in the meantime.
int nameNewFile(const Resolution& r, NewFile& file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.name = temporaryName();
        // Naming a descriptor directly needs a privilege; through /proc it needs none.
        if (linkat(file.fd, "", r.folder.get(), file.name.constData(), AT_EMPTY_PATH) == 0 ||
            linkat(AT_FDCWD, "/proc/self/fd/" + QByteArray::number(file.fd), r.folder.get(),
                   file.name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    file.name.clear();
    return errno;
}

// The extended attributes of the old file, ACLs among them, given to the new file as far as the
// user may set them; the kernel decides that attribute by attribute. An access ACL the folder's
// default gave the new file goes when the old file had none.
void copyAttributes(const QByteArray& path, int fd)
{
    QList<QByteArray> names;
    if (const ssize_t size = llistxattr(path.constData(), nullptr, 0); size > 0) {
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t listed = llistxattr(path.constData(), list.data(), list.size());
        if (listed > 0)
            names = list.left(listed).split('\0');
    }
    if (!names.contains(aclName))
        fremovexattr(fd, aclName);
    for (const QByteArray& name : names) {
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

// Writes all the bytes to the new file, through to the disk, names it, gives it what the old
// file had, and closes it: some file systems report a lost write only then. Removes the file and
// throws when any step fails.
void writeWhole(const Resolution& r, NewFile& file, const QFileInfo& target,
                const QByteArray& bytes)
{
    int error = writeAt(file.fd, bytes.constData(), bytes.size(), 0);
    if (error == 0 && fsync(file.fd) != 0)
        error = errno;
    if (error == 0 && file.name.isEmpty())
        error = nameNewFile(r, file);
    if (error == 0 && r.exists)
        keepAttributes(file.fd, inFolder(r), r.status);
    if (close(file.fd) != 0 && error == 0)
        error = errno;
    file.fd = -1;
    if (error != 0) {
        removeNewFile(r, file);
        throwWriteError(target, SystemReason(error));
    }
}

} // namespace

QString LinkQuestion(const QString& path)
{
    const Resolution r = resolve(path);
    if (!r.throughLink || r.error != 0 || !r.refusal.isEmpty())
        return {};
    const QString link = QFileInfo(path).absoluteFilePath();
    if (r.exists)
        return QStringLiteral("\"%1\" is a link to \"%2\".\nDo you want to replace \"%2\"?")
            .arg(link, r.path);
    return QStringLiteral(
               "\"%1\" is a link to \"%2\", which does not exist.\nDo you want to create \"%2\"?")
        .arg(link, r.path);
}

void ReplaceFile(const QString& path, const QByteArray& bytes, mode_t newFileMode)
{
    const QFileInfo target(path);
    const Resolution r = resolve(path);
    if (r.error != 0)
        throwCannotCreate(target, SystemReason(r.error));
    if (!r.refusal.isEmpty())
        throwCannotCreate(target, r.refusal);
    if (r.exists && faccessat(r.folder.get(), r.name.constData(), W_OK, AT_EACCESS) != 0)
        throwCannotCreate(target, SystemReason(errno));
    if (r.exists && r.status.st_nlink > 1) {
        writeInPlace(r, target, bytes);
        return;
    }

    // Private until it has what the old file had.
    NewFile file = createBeside(r, r.exists ? 0600 : newFileMode);
    if (file.fd < 0) {
        if (file.error == EACCES && r.exists) {
            writeInPlace(r, target, bytes);
            return;
        }
        throwCannotCreate(target, SystemReason(file.error));
    }
    writeWhole(r, file, target, bytes);
    if (renameat(r.folder.get(), file.name.constData(), r.folder.get(), r.name.constData()) != 0) {
        const int error = errno;
        removeNewFile(r, file);
        if (r.exists) {
            writeInPlace(r, target, bytes);
            return;
        }
        throwWriteError(target, SystemReason(error));
    }
}
