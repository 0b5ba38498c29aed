/*
 * Reaches the X server in two ways: an xcb connection of its own reads window state and sends
 * close requests, while the xdotool program types keys and clicks. The constructor looks up the
 * atoms once, for title and askToClose to use. Replies are held with free as their deleter,
 * because xcb hands them to the caller allocated with malloc.
 */
#include "X11Windows.h"

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

TWindows::TWindows() : connection(xcb_connect(nullptr, nullptr))
{
    protocols = atom("WM_PROTOCOLS");
    deleteWindow = atom("WM_DELETE_WINDOW");
    netName = atom("_NET_WM_NAME");
    utf8 = atom("UTF8_STRING");
}

TWindows::~TWindows()
{
    xcb_disconnect(connection);
}

bool TWindows::viewable(xcb_window_t window) const
{
    // No reply, as for a window that is gone, counts as not viewable. The viewable state also
    // needs the window's ancestors to be mapped.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QString TWindows::title(xcb_window_t window) const
{
    // The length is asked for in 32-bit units, so 4096 admits a title of 16384 bytes.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> name(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netName, utf8, 0, 4096), nullptr),
        &free);
    if (!name)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()));
}

void TWindows::askToClose(xcb_window_t window) const
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // xcb only queues the event, and no reply is awaited here that would push it out.
    xcb_flush(connection);
}

xcb_atom_t TWindows::atom(const char* name) const
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void press(const TWindows& windows, xcb_window_t window, Key key)
{
    if (key == Key::CloseBox) {
        windows.askToClose(window);
        return;
    }
    // Here --sync matters: the key must not be sent before the window has the focus.
    const RunResult typed =
        RunProgram(QStringLiteral("xdotool"),
                   {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                    QString::number(window), QStringLiteral("key"),
                    key == Key::Enter ? QStringLiteral("Return") : QStringLiteral("Escape")});
    EXPECT_EQ(typed.exitCode, 0) << typed.output.toStdString();
}

void click(int x, int y)
{
    // Without --sync, which waits for the pointer to move and so waits in vain where it stands
    // already; the server takes the move and the click in the order they are sent.
    const RunResult clicked =
        RunProgram(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                    QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_EQ(clicked.exitCode, 0) << clicked.output.toStdString();
}
