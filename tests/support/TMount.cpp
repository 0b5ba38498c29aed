#include "TMount.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// What stopped the process from entering its namespace, when it tried.
std::string namespaceError;

bool writeProcFile(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = ::write(file, text.data(), text.size()) == ssize_t(text.size());
    ::close(file);
    return written;
}

std::string failed(const char* step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

// Whether a user namespace's map, "/proc/self/uid_map" or "gid_map", holds the id.
bool mapped(const char* path, unsigned id)
{
    // A file under /proc tells no size, so it is read to its end rather than up to a size.
    QFile map(QString::fromLatin1(path));
    if (!map.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : map.readAll().split('\n')) {
        const QList<QByteArray> range = line.simplified().split(' ');
        if (range.size() == 3 && id >= range[0].toULongLong() &&
            id - range[0].toULongLong() < range[2].toULongLong())
            return true;
    }
    return false;
}

} // namespace

TMount::TMount(const QString& source, const QString& target, const char* type, unsigned long flags,
               const char* options)
    : target(QFile::encodeName(target))
{
    mounted = ::mount(QFile::encodeName(source).constData(), this->target.constData(), type, flags,
                      options) == 0;
    if (!mounted)
        error = std::strerror(errno);
}

TMount::~TMount()
{
    if (mounted)
        ::umount2(target.constData(), MNT_DETACH);
}

bool TMount::remountReadOnly()
{
    if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
        0)
        return true;
    error = std::strerror(errno);
    return false;
}

void EnterPrivateMountNamespace()
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (user == 0)
        return;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        namespaceError = failed("unshare");
    // The owner's ids become root's; the kernel asks that groups be fixed before the group map.
    else if (!writeProcFile("/proc/self/setgroups", "deny") ||
             !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
             !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
        namespaceError = failed("mapping the user");
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        namespaceError = failed("making mounts private");
}

std::string MountingUnavailable()
{
    if (!namespaceError.empty())
        return "mounting needs root or a user namespace, which this system refuses (" +
               namespaceError + ")";
    if (::geteuid() == 0)
        return {};
    return "mounting needs root or a user namespace, which this test program does not enter";
}

bool CanGiveFilesTo(unsigned id)
{
    return ::geteuid() == 0 && mapped("/proc/self/uid_map", id) && mapped("/proc/self/gid_map", id);
}
