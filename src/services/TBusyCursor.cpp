#include "TBusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Laying out or generating this much text takes a few hundredths of a second on a fast machine;
// on a slow one, with the rest of the action, it nears half a second. Less shows no cursor,
// which would only flicker.
constexpr qsizetype noticeableCharacters = 100'000;

} // namespace

TBusyCursor::TBusyCursor(qsizetype characters) : shown(characters >= noticeableCharacters)
{
    if (shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor()
{
    if (shown)
        QGuiApplication::restoreOverrideCursor();
}
