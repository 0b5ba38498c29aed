/*
 * Finds where the caret lands one row up or down by asking the text layouts where rows and
 * characters are drawn. CaretOneRowAway picks the target row, in the same paragraph or a
 * neighbouring one, and nearestPlace picks the place in it. DoesAsWell then measures another place
 * against that result, using the x stored in the returned cursor.
 */
#include "RowMoves.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// Qt lays out a paragraph on first asking for its place.
const QTextLayout& laidOut(const QTextDocument& document, const QTextBlock& block)
{
    document.documentLayout()->blockBoundingRect(block);
    return *block.layout();
}

// The caret place in a row whose x is nearest `x`. A row's end is the next row's start, except
// in a paragraph's last row.
int nearestPlace(const QTextLayout& layout, const QTextLine& row, int x)
{
    const bool lastRow = row.lineNumber() == layout.lineCount() - 1;
    // A row of 5 characters starting at 10 ends at 14, as 15 is drawn on the next row; in the last
    // row 15 counts too.
    const int end = row.textStart() + row.textLength() - (lastRow ? 0 : 1);
    int nearest = row.textStart();
    qreal distance = std::numeric_limits<qreal>::infinity();
    for (int place = row.textStart(); place <= end; ++place) {
        if (!layout.isValidCursorPosition(place))
            continue;
        // Of two places equally near, the earlier stays, as only a smaller distance replaces it.
        if (const qreal d = std::abs(row.cursorToX(place) - x); d < distance) {
            nearest = place;
            distance = d;
        }
    }
    return nearest;
}

} // namespace

std::optional<QTextCursor> CaretOneRowAway(const QPlainTextEdit& editor, bool down,
                                           QTextCursor::MoveMode mode)
{
    const QTextDocument& document = *editor.document();
    QTextCursor caret = editor.textCursor();
    QTextBlock block = caret.block();
    const QTextLayout* layout = &laidOut(document, block);
    const int inBlock = caret.position() - block.position();
    const QTextLine row = layout->lineForTextPosition(inBlock);
    if (!row.isValid())
        return std::nullopt;
    int x = caret.verticalMovementX();
    // A negative x means the caret aims at none yet, so its own place gives one.
    if (x < 0)
        x = int(row.cursorToX(inBlock));

    int next = row.lineNumber() + (down ? 1 : -1);
    // In a paragraph of 3 rows, moving down from row 2 gives 3, which leads to row 0 of the next
    // paragraph.
    if (next < 0 || next >= layout->lineCount()) {
        block = down ? block.next() : block.previous();
        if (!block.isValid())
            return std::nullopt;
        layout = &laidOut(document, block);
        if (layout->lineCount() == 0)
            return std::nullopt;
        next = down ? 0 : layout->lineCount() - 1;
    }
    caret.setPosition(block.position() + nearestPlace(*layout, layout->lineAt(next), x), mode);
    // Set after the position, since moving the caret can reset the x it aims at.
    caret.setVerticalMovementX(x);
    return caret;
}

bool DoesAsWell(const QTextDocument& document, int place, const QTextCursor& oneRowAway)
{
    const QTextBlock block = oneRowAway.block();
    if (!block.contains(place))
        return false;
    const QTextLayout& layout = laidOut(document, block);
    const QTextLine row = layout.lineForTextPosition(oneRowAway.positionInBlock());
    const int inBlock = place - block.position();
    if (layout.lineForTextPosition(inBlock).lineNumber() != row.lineNumber())
        return false;
    const int x = oneRowAway.verticalMovementX();
    return std::abs(row.cursorToX(inBlock) - x) <=
           std::abs(row.cursorToX(oneRowAway.positionInBlock()) - x) + 1;
}
