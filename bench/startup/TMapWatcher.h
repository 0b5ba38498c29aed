#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

struct xcb_connection_t;

// Watches an X display from outside, as a user's screen would show it: reports the moment a
// given process maps a top-level window with a given title.
class TMapWatcher
{
public:
    // Throws when the display cannot be reached.
    explicit TMapWatcher(const std::string& display);
    ~TMapWatcher();
    TMapWatcher(const TMapWatcher&) = delete;
    TMapWatcher& operator=(const TMapWatcher&) = delete;

    // The time the process's window was mapped, taken as soon as the server reported it; empty
    // when the process ends first or nothing is mapped within the timeout.
    std::optional<std::chrono::steady_clock::time_point>
    waitForWindow(pid_t pid, const std::string& title, std::chrono::seconds timeout);

private:
    bool belongsTo(unsigned window, pid_t pid, const std::string& title);
    unsigned atom(const char* name);

    xcb_connection_t* connection = nullptr;
    unsigned pidAtom = 0;
    unsigned nameAtom = 0;
    unsigned utf8Atom = 0;
};
