#pragma once

#include <QMargins>
#include <QRect>

// Where a window of `size` goes, given the frame the desktop draws around it: centred on the
// whole `desktop` where its frame fits on `available`, the usable area of the screen it would
// show on. Otherwise it stays on that area: its frame's top-left corner, and so its title bar,
// on it, and shrunk to fit it. Returns the frame's top-left corner with the window's new size.
QRect WindowPlacement(QSize size, QMargins frame, QRect desktop, QRect available);
