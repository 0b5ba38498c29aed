#pragma once

#include <QString>

#include <xcb/xcb.h>

// The windows of the display, as a window manager's close box and title bar know them.
class TWindows
{
public:
    TWindows();
    ~TWindows();
    TWindows(const TWindows&) = delete;
    TWindows& operator=(const TWindows&) = delete;

    bool viewable(xcb_window_t window) const;
    QString title(xcb_window_t window) const;

    // What the close box of a window manager sends.
    void askToClose(xcb_window_t window) const;

private:
    xcb_atom_t atom(const char* name) const;

    xcb_connection_t* connection;
    xcb_atom_t protocols, deleteWindow, netName, utf8;
};

enum class Key { Enter, Escape, CloseBox };

// A key from the keyboard, to the window given the input focus first, as a click on it gives.
void press(const TWindows& windows, xcb_window_t window, Key key);

// A click of the first mouse button at a place of the screen.
void click(int x, int y);
