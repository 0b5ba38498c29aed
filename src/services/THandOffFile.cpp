#include "THandOffFile.h"
#include "SystemReason.h"

#include "CodeFile.h"
#include "ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString fileName = QStringLiteral("Code.tmp");

// Names beyond this many mean something is wrong with the folder rather than that so many copies
// run.
constexpr int mostNames = 1000;

bool takesNewFiles(const QString& folder)
{
    return euidaccess(QFile::encodeName(folder), W_OK | X_OK) == 0;
}

// The bytes of the regular file at path, not through a link; nothing when it cannot be read.
std::optional<QByteArray> regularFileBytes(const QString& path)
{
    struct stat status;
    if (lstat(QFile::encodeName(path), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// "Code.tmp", then "Code-2.tmp", "Code-3.tmp" and so on beside it.
QString numberedName(const QString& path, int number)
{
    if (number == 1)
        return path;
    const QFileInfo first(path);
    const QString suffix = first.suffix().isEmpty() ? QString() : '.' + first.suffix();
    return first.dir().filePath(
        QStringLiteral("%1-%2%3").arg(first.completeBaseName()).arg(number).arg(suffix));
}

QByteArray lockPathFor(const QString& path)
{
    const QFileInfo file(path);
    return QFile::encodeName(file.dir().filePath('.' + file.fileName() + QStringLiteral(".lock")));
}

// Brevane chose the name, not the user, so nobody was asked about a link there, and a named pipe,
// a socket or a device there is not Brevane's to replace. A folder there, or a path that cannot
// be looked at, is the write's to report.
bool takesTheHandOff(const QString& path)
{
    struct stat status;
    return lstat(QFile::encodeName(path), &status) != 0 || S_ISREG(status.st_mode) ||
           S_ISDIR(status.st_mode);
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held;
    struct stat named;
    return fstat(fd, &held) == 0 && lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

enum class LockResult { Held, Taken, Unavailable };

// Takes the lock file's lock, which the system gives back when the process ends. A lock file is
// removed only by whoever holds its lock, so a lock taken on a file that is gone by then is no
// lock, and is taken again on the one now there.
LockResult takeLock(const QByteArray& lockPath, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Not blocking, so that a FIFO planted there cannot hold the window.
        fd = open(lockPath.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0644);
        struct stat status;
        if (fd < 0) {
            // Something that is no lock file of ours: a link, a folder, another user's file that
            // we may not read.
            if (lstat(lockPath.constData(), &status) == 0)
                return LockResult::Taken;
            return LockResult::Unavailable;
        }
        // Another user's lock file, or anything but a file, is that user's to keep: used, it
        // would be removed at the end.
        if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
            flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            fd = -1;
            return LockResult::Taken;
        }
        if (sameFile(fd, lockPath))
            return LockResult::Held;
        close(fd);
    }
    fd = -1;
    return LockResult::Taken;
}

void releaseLock(int fd, const QByteArray& lockPath)
{
    if (fd < 0)
        return;
    if (sameFile(fd, lockPath))
        unlink(lockPath.constData());
    close(fd);
}

} // namespace

QString THandOffFile::pathFor(const QString& programFolder)
{
    if (takesNewFiles(programFolder))
        return QDir(programFolder).filePath(fileName);
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir().mkpath(folder) && takesNewFiles(folder))
            return QDir(folder).filePath(fileName);
    }
    // Writing there fails, and says why.
    return QDir(programFolder).filePath(fileName);
}

THandOffFile::THandOffFile() : watcher(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

THandOffFile::~THandOffFile()
{
    for (const auto& [asked, name] : names)
        releaseLock(name.lock, name.lockPath);
    if (watcher >= 0)
        close(watcher);
}

// The name this run hands off through for `path`, kept for later hand-offs. A folder that takes
// no lock file gets its name used unlocked: writing there then reports why it fails, or writes in
// place a file that nothing else could lock either.
const THandOffFile::Name& THandOffFile::nameFor(const QString& path)
{
    if (const auto owned = names.find(path); owned != names.end()) {
        if (takesTheHandOff(owned->second.path))
            return owned->second;
        releaseLock(owned->second.lock, owned->second.lockPath);
        names.erase(owned);
    }
    for (int number = 1; number <= mostNames; ++number) {
        const QString candidate = numberedName(path, number);
        Name name{candidate, lockPathFor(candidate)};
        const LockResult lock = takeLock(name.lockPath, name.lock);
        if (lock == LockResult::Taken)
            continue;
        if (!takesTheHandOff(name.path)) {
            releaseLock(name.lock, name.lockPath);
            continue;
        }
        return names[path] = name;
    }
    throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(QFileInfo(path).absoluteFilePath(), SystemReason(EEXIST))
                                 .toStdString());
}

QString THandOffFile::write(const QString& path, const QString& text)
{
    const QString own = nameFor(path).path;
    const QByteArray bytes = EncodeCodeText(text, SystemCodeset());
    // Another user may share the folder: the code is the user's alone unless the file says else.
    ReplaceFile(own, bytes, 0600);
    Written& file = written[own];
    file.bytes = bytes;
    file.read = file.opened = false;
    if (watcher >= 0)
        file.watch = inotify_add_watch(watcher, QFile::encodeName(own).constData(),
                                       IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    // What writing itself did to the file is not another program reading it.
    takeEvents(file.watch);
    return own;
}

void THandOffFile::editorStarted(const QString& path, std::unique_ptr<TStartedProgram> editor)
{
    Written& file = written[path];
    if (editor)
        file.editors.push_back(std::move(editor));
    else
        file.unknownEditor = true;
}

// Reads what the watcher saw so far, passing over the events of this run's own access to the
// file watched by `ownAccess` (or to every file).
void THandOffFile::takeEvents(int ownAccess)
{
    if (watcher < 0)
        return;
    alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
    for (;;) {
        const ssize_t length = read(watcher, buffer, sizeof buffer);
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += sizeof(inotify_event) + event->len;
            if (ownAccess == everyWatch || ownAccess == event->wd)
                continue;
            for (auto& [path, file] : written) {
                if (file.watch != event->wd)
                    continue;
                if (event->mask & IN_OPEN)
                    file.opened = true;
                if ((event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && file.opened)
                    file.read = true;
            }
        }
    }
}

std::optional<THandOffFile::Leftover> THandOffFile::cleanUp()
{
    takeEvents(noWatch);
    std::optional<Leftover> leftover;
    for (const auto& [path, file] : written) {
        const bool editorsWatchedToTheirEnd =
            !file.editors.empty() && !file.unknownEditor &&
            std::all_of(file.editors.begin(), file.editors.end(),
                        [](const auto& editor) { return editor->hasEnded(); });
        if (!editorsWatchedToTheirEnd || !file.read || regularFileBytes(path) != file.bytes)
            continue;
        if (unlink(QFile::encodeName(path)) != 0 && errno != ENOENT && !leftover)
            leftover = Leftover{path, SystemReason(errno)};
    }
    // Reading the files to compare them is no other program's reading.
    takeEvents(everyWatch);
    return leftover;
}
