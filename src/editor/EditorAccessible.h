#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Qt tells a screen reader where a plain-text editor's characters are as if it never scrolled
// (its scroll bar counts rows, not pixels) and counts an emoji as two characters. Our editors
// give the box each character is drawn in, on screen, and count offsets in characters (code
// points), as AT-SPI does.
QAccessibleInterface* EditorAccessible(const QString& className, QObject* object);
