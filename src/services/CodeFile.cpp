#include "CodeFile.h"

#include "Utf8Text.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <stdexcept>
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

// Why no file can be made at `target`, put to the system: can a file be made in its folder, and
// the target written? Zero when nothing stops it. Qt words some failures in its own terms, and
// the message wants the system's reason.
int creationError(const QFileInfo& target)
{
    if (target.isDir())
        return EISDIR;
    QByteArray probe =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.brevane-XXXXXX"));
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return errno;
    close(fd);
    unlink(probe.constData());
    if (target.exists() && euidaccess(QFile::encodeName(target.absoluteFilePath()), W_OK) != 0)
        return errno;
    return 0;
}

[[noreturn]] void throwCannotCreate(const QFileInfo& target, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(target.absoluteFilePath(), reason)
                                 .toStdString());
}

[[noreturn]] void throwCannotCreate(const QFileInfo& target, int error, const QFileDevice& file)
{
    throwCannotCreate(target, error != 0 ? systemReason(error) : file.errorString());
}

[[noreturn]] void throwWriteError(const QFileInfo& target, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Stream write error in file \"%1\". %2")
                                 .arg(target.absoluteFilePath(), reason)
                                 .toStdString());
}

// Writes into the existing file itself, for a user who may write the file but whose folder lets
// them neither add a file beside it nor replace it. Room for the whole text is taken first, so a
// full disk fails before the file is touched.
void writeInPlace(const QFileInfo& target, const QByteArray& bytes)
{
    // Without O_CREAT, which sticky shared folders refuse for other users' files.
    const int fd = open(QFile::encodeName(target.absoluteFilePath()), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throwCannotCreate(target, systemReason(errno));
    const auto closeFile = qScopeGuard([fd] { close(fd); });
    if (!bytes.isEmpty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 &&
        errno != EOPNOTSUPP)
        throwWriteError(target, systemReason(errno));
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t result = write(fd, bytes.constData() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throwWriteError(target, systemReason(result < 0 ? errno : ENOSPC));
        written += result;
    }
    if (ftruncate(fd, bytes.size()) != 0)
        throwWriteError(target, systemReason(errno));
}

} // namespace

QByteArray EncodeCodeText(const QString& text, const QByteArray& codeset)
{
    const QByteArray utf8 = Utf8Text(withCrLf(text));
    if (!isUtf8(codeset)) {
        QByteArray converted;
        if (convert(utf8, codeset, converted))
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

void WriteCodeFile(const QString& path, const QString& text)
{
    const QByteArray bytes = EncodeCodeText(text, SystemCodeset());
    const QFileInfo target(path);
    QSaveFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = creationError(target);
        if (error == EACCES && target.isFile()) {
            writeInPlace(target, bytes);
            return;
        }
        throwCannotCreate(target, error, file);
    }
    if (file.write(bytes) != bytes.size())
        throwWriteError(target, file.errorString());
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError && target.isFile()) {
            writeInPlace(target, bytes);
            return;
        }
        throwWriteError(target, file.errorString());
    }
}

void WriteHandOffFile(const QString& path, const QString& text)
{
    const QByteArray bytes = EncodeCodeText(text, SystemCodeset());
    const QFileInfo target(path);
    // A new file renamed over the name replaces whatever is there, a link included, and never
    // writes where a link points.
    QTemporaryFile file(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throwCannotCreate(target, creationError(target), file);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throwWriteError(target, file.errorString());
    if (rename(QFile::encodeName(file.fileName()), QFile::encodeName(target.absoluteFilePath())) !=
        0)
        throwCannotCreate(target, systemReason(errno));
    file.setAutoRemove(false);
}
