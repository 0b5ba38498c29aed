#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// On Linux Qt names a drop-down list by its current entry, so that a screen reader announces
// "Lazarus" rather than "Code for". A list given an accessible name is announced by that name,
// with its entry as its value and its popup list as its child, as Qt's own list has them.
QAccessibleInterface* NamedListAccessible(const QString& className, QObject* object);
