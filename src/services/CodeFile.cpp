#include "CodeFile.h"

#include "Utf8Text.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");

bool isUtf8(const QByteArray& codeset)
{
    const QByteArray name = codeset.toUpper().replace('-', "").replace('_', "");
    return name == "UTF8";
}

QString withCrLf(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

// Converts without transliteration, so that any character the code page lacks makes it fail.
bool convert(const QByteArray& utf8, const QByteArray& codeset, QByteArray& out)
{
    const iconv_t cd = iconv_open(codeset.constData(), "UTF-8");
    if (cd == iconv_t(-1))
        return false;
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = utf8.size();
    out.resize(utf8.size() + 16);
    size_t written = 0;
    bool flushing = false;
    bool ok = true;
    for (;;) {
        char* next = out.data() + written;
        size_t outLeft = out.size() - written;
        // Without input, iconv writes the closing shift sequence of code pages that have one.
        const size_t result = flushing ? iconv(cd, nullptr, nullptr, &next, &outLeft)
                                       : iconv(cd, &in, &inLeft, &next, &outLeft);
        const int error = errno;
        written = next - out.constData();
        if (result != size_t(-1)) {
            if (flushing)
                break;
            flushing = true;
        } else if (error == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    out.truncate(written);
    return ok;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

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
// them neither add a file beside it nor replace it. Room for the whole text is found before the
// first old byte is overwritten: reserved where the file system can, and the part past the old
// end written first, so that a full disk leaves the old file as it was.
void writeInPlace(const QFileInfo& target, const QByteArray& bytes)
{
    // Without O_CREAT, which sticky shared folders refuse for other users' files.
    const int fd = open(QFile::encodeName(target.absoluteFilePath()), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throwCannotCreate(target, systemReason(errno));
    auto closeFile = qScopeGuard([fd] { close(fd); });
    struct stat old;
    if (fstat(fd, &old) != 0)
        throwWriteError(target, systemReason(errno));
    if (!bytes.isEmpty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 &&
        errno != EOPNOTSUPP)
        throwWriteError(target, systemReason(errno));
    const qsizetype kept = std::min<qsizetype>(old.st_size, bytes.size());
    if (const int error = writeAt(fd, bytes.constData() + kept, bytes.size() - kept, kept)) {
        if (ftruncate(fd, old.st_size) != 0)
            throwWriteError(target, systemReason(errno));
        throwWriteError(target, systemReason(error));
    }
    if (const int error = writeAt(fd, bytes.constData(), kept, 0))
        throwWriteError(target, systemReason(error));
    if (ftruncate(fd, bytes.size()) != 0 || fsync(fd) != 0)
        throwWriteError(target, systemReason(errno));
    closeFile.dismiss();
    if (close(fd) != 0)
        throwWriteError(target, systemReason(errno));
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

// Writes the whole text to the new file, through to the disk, and closes it: some file systems
// report a lost write only then. Removes the file and throws when any step fails.
void writeWhole(NewFile& file, const QFileInfo& target, const QByteArray& bytes)
{
    int error = writeAt(file.fd, bytes.constData(), bytes.size(), 0);
    if (error == 0 && fsync(file.fd) != 0)
        error = errno;
    if (close(file.fd) != 0 && error == 0)
        error = errno;
    file.fd = -1;
    if (error != 0) {
        unlink(file.name.constData());
        throwWriteError(target, systemReason(error));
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

// Whether the text reads back from the code page exactly: several characters can share one byte
// (Shift-JIS writes both the backslash and the yen sign as 5C).
bool readsBack(const QByteArray& converted, const QByteArray& codeset, const QByteArray& utf8)
{
    const iconv_t cd = iconv_open("UTF-8", codeset.constData());
    if (cd == iconv_t(-1))
        return false;
    char* in = const_cast<char*>(converted.constData());
    size_t inLeft = converted.size();
    QByteArray back(utf8.size() + 1, Qt::Uninitialized);
    char* out = back.data();
    size_t outLeft = back.size();
    const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &out, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    return ok && QByteArrayView(back.constData(), out - back.constData()) == utf8;
}

} // namespace

QByteArray EncodeCodeText(const QString& text, const QByteArray& codeset)
{
    const QByteArray utf8 = Utf8Text(withCrLf(text));
    if (!isUtf8(codeset)) {
        QByteArray converted;
        if (convert(utf8, codeset, converted) && readsBack(converted, codeset, utf8))
            return converted;
    }
    return utf8Mark + utf8;
}

QByteArray SystemCodeset()
{
    const QByteArray codeset(nl_langinfo(CODESET));
    if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968")
        return "UTF-8";
    return codeset;
}

QString LinkTarget(const QString& path)
{
    QFileInfo end(path);
    for (int hops = 0; end.isSymLink() && hops < 40; ++hops)
        end = QFileInfo(end.symLinkTarget());
    return end.absoluteFilePath();
}

void WriteCodeFile(const QString& path, const QString& text)
{
    const QByteArray bytes = EncodeCodeText(text, SystemCodeset());
    const QFileInfo target(path);
    if (isOtherUsersLinkInSharedFolder(target))
        throwCannotCreate(target, QStringLiteral("It is a link that another user made in a shared "
                                                 "folder, and such links are not followed"));
    // Saving over a link means its target, which keeps its permissions.
    const QFileInfo written(LinkTarget(target.absoluteFilePath()));
    if (written.isDir())
        throwCannotCreate(target, systemReason(EISDIR));
    struct stat existing;
    const bool exists = stat(QFile::encodeName(written.absoluteFilePath()), &existing) == 0;
    if (exists && euidaccess(QFile::encodeName(written.absoluteFilePath()), W_OK) != 0)
        throwCannotCreate(target, systemReason(errno));

    NewFile file = createBeside(written, exists ? existing.st_mode & 07777 : 0666);
    if (file.fd < 0) {
        if (file.error == EACCES && written.isFile()) {
            writeInPlace(written, bytes);
            return;
        }
        throwCannotCreate(target, systemReason(file.error));
    }
    writeWhole(file, target, bytes);
    if (rename(file.name.constData(), QFile::encodeName(written.absoluteFilePath())) != 0) {
        const int error = errno;
        unlink(file.name.constData());
        if (written.isFile()) {
            writeInPlace(written, bytes);
            return;
        }
        throwWriteError(target, systemReason(error));
    }
}

QByteArray WriteHandOffFile(const QString& path, const QString& text)
{
    const QByteArray bytes = EncodeCodeText(text, SystemCodeset());
    const QFileInfo target(path);
    // A new file renamed over the name replaces whatever is there, a link included, and never
    // writes where a link points.
    NewFile file = createBeside(target, 0600);
    if (file.fd < 0)
        throwCannotCreate(target, systemReason(file.error));
    writeWhole(file, target, bytes);
    if (rename(file.name.constData(), QFile::encodeName(target.absoluteFilePath())) != 0) {
        const int error = errno;
        unlink(file.name.constData());
        throwCannotCreate(target, systemReason(error));
    }
    return bytes;
}
