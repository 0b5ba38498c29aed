/*
 * Finds the moment a given process's window appears by listening to the X server instead of asking
 * the program. The constructor subscribes to the root window and looks up the atoms, so a watcher
 * must exist before the program is launched, or the event can be missed. waitForWindow then reads
 * events, and belongsTo checks each candidate by its process id and title properties.
 */
#include "TMapWatcher.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>

namespace {

// xcb hands out replies and events allocated with malloc, so they are released with free, not
// delete.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

bool hasEnded(pid_t pid)
{
    // WNOWAIT leaves the ended process to the caller's own waitpid.
    siginfo_t info{};
    // When nothing has ended, WNOHANG still makes waitid return 0; only the process id, left at 0,
    // tells the cases apart.
    return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

} // namespace

TMapWatcher::TMapWatcher(const std::string& display)
{
    connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even on failure, and that must be released too. The destructor
    // does not run when the constructor throws, so it is done here.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw std::runtime_error("Cannot connect to display " + display);
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // On the root window this mask reports the mapping of its direct children, the top-level
    // windows.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Waiting for these replies also sends the subscription above to the server, which handles
    // requests in order.
    pidAtom = atom("_NET_WM_PID");
    nameAtom = atom("_NET_WM_NAME");
    utf8Atom = atom("UTF8_STRING");
}

TMapWatcher::~TMapWatcher()
{
    xcb_disconnect(connection);
}

unsigned TMapWatcher::atom(const char* name)
{
    const auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : unsigned(XCB_ATOM_NONE);
}

std::optional<std::chrono::steady_clock::time_point>
TMapWatcher::waitForWindow(pid_t pid, const std::string& title, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
            // Taken before belongsTo asks the server for properties, so that those round trips are
            // not counted.
            const auto mapped = std::chrono::steady_clock::now();
            const auto event = own(raw);
            // The top bit only marks events sent by another client, so it is masked off.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
            // Windows that bypass the window manager, such as menus and tooltips, do not count.
            if (!map->override_redirect && belongsTo(map->window, pid, title))
                return mapped;
        }
        // Checked only once the queue is empty, so a window already reported is still found if its
        // process has just ended.
        if (xcb_connection_has_error(connection) || hasEnded(pid))
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        // A short poll, so that a program that dies before showing anything is noticed.
        poll(&descriptor, 1, std::min<int>(left.count(), 100));
    }
}

bool TMapWatcher::belongsTo(unsigned window, pid_t pid, const std::string& title)
{
    // Both requests go out before either reply is awaited, which saves a round trip.
    const auto pidCookie =
        xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    // The length is in units of four bytes, so up to 4096 bytes of title are read.
    const auto nameCookie = xcb_get_property(connection, 0, window, nameAtom, utf8Atom, 0, 1024);
    const auto pidReply = own(xcb_get_property_reply(connection, pidCookie, nullptr));
    const auto nameReply = own(xcb_get_property_reply(connection, nameCookie, nullptr));
    // A property that is not set comes back with length 0, so a window without a process id is
    // turned away here before its value is read.
    if (!pidReply || !nameReply || xcb_get_property_value_length(pidReply.get()) != 4)
        return false;
    const auto windowPid = *static_cast<const uint32_t*>(xcb_get_property_value(pidReply.get()));
    const std::string name(static_cast<const char*>(xcb_get_property_value(nameReply.get())),
                           xcb_get_property_value_length(nameReply.get()));
    return windowPid == static_cast<uint32_t>(pid) && name == title;
}
