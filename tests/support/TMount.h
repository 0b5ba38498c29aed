#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <sys/mount.h>

// A mount that is taken down when the test ends, however it ends.
class TMount
{
public:
    TMount(const QString& source, const QString& target, const char* type, unsigned long flags,
           const char* options);
    ~TMount();
    TMount(const TMount&) = delete;
    TMount& operator=(const TMount&) = delete;

    bool remountReadOnly();

    bool mounted = false;
    std::string error;

private:
    QByteArray target;
};

// Mounting needs root. Run by anyone else, a test program that mounts calls this first thing in
// main, before any thread starts: the process enters a user and a mount namespace of its own,
// where it is root over its owner's files and its mounts are seen by nobody else. Does nothing
// for root.
void EnterPrivateMountNamespace();

// Why this process cannot mount, for a test to skip with; empty when it can.
std::string MountingUnavailable();

// Whether this process, as root, can make the user and the group with this id own a file: the
// id must be known in its user namespace, which in a test program's own namespace it is not.
bool CanGiveFilesTo(unsigned id);

// Skips the test with the reason where this process cannot mount; as root it always goes on.
#define SKIP_UNLESS_MOUNTING()                                                                     \
    if (const std::string missing = MountingUnavailable(); !missing.empty())                       \
    GTEST_SKIP() << missing
