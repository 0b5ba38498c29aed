#pragma once

#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

// A mount that is taken down when the test ends, however it ends.
class TMount
{
public:
    TMount(const QString& source, const QString& target, const char* type, unsigned long flags,
           const char* options)
        : target(QFile::encodeName(target))
    {
        mounted = ::mount(QFile::encodeName(source).constData(), this->target.constData(), type,
                          flags, options) == 0;
        if (!mounted)
            error = std::strerror(errno);
    }
    ~TMount()
    {
        if (mounted)
            ::umount2(target.constData(), MNT_DETACH);
    }
    bool remountReadOnly()
    {
        if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) == 0)
            return true;
        error = std::strerror(errno);
        return false;
    }
    bool mounted = false;
    std::string error;

private:
    QByteArray target;
};
