#pragma once

#include <QTextCursor>

#include <optional>

class QPlainTextEdit;

// The editor's caret moved one row up or down as the rows are drawn, to the place in that row
// nearest the x the caret aims at, which it keeps across such moves as Qt's own cursor does; the
// anchor stays with `mode` KeepAnchor. Nothing where no row lies in that direction.
std::optional<QTextCursor> CaretOneRowAway(const QPlainTextEdit& editor, bool down,
                                           QTextCursor::MoveMode mode);

// Whether a move to `place` does as well as `oneRowAway`: on its row and as near its x, within
// the pixel that x, kept as a whole number, loses. Qt's own Up and Down do in most text; in
// wrapped right-to-left and mixed paragraphs QTextLine::xToCursor can answer a place a character
// or more aside or in another row, so that Qt's move stays on a row or skips one.
bool DoesAsWell(const QTextDocument& document, int place, const QTextCursor& oneRowAway);
