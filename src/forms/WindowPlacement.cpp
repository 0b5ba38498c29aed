/*
 * Tries the centred place first, and only if that fails shrinks the window and shifts it.
 */
#include "WindowPlacement.h"

#include <algorithm>

QRect WindowPlacement(QSize size, QMargins frame, QRect desktop, QRect available)
{
    const QRect centred(desktop.center() - QRect(QPoint(), size).center(), size);
    const QSize framed = size.grownBy(frame);
    if (available.contains(QRect(centred.topLeft(), framed)))
        return centred;

    const QSize fitting = size.boundedTo(available.size().shrunkBy(frame));
    const QSize fittingFramed = fitting.grownBy(frame);
    // right() is the last pixel inside, hence the + 1: in an area from 0 to 1919, a framed width
    // of 800 lets left reach 1120. The max keeps clamp's bounds in order when the frame outgrows
    // the area.
    const QPoint topLeft(
        std::clamp(centred.left(), available.left(),
                   std::max(available.left(), available.right() + 1 - fittingFramed.width())),
        std::clamp(centred.top(), available.top(),
                   std::max(available.top(), available.bottom() + 1 - fittingFramed.height())));
    return QRect(topLeft, fitting);
}
