/*
 * Finds caret positions by laying out a small window of text around the caret. The two public
 * functions step over paragraph breaks themselves and leave moves inside a paragraph to
 * moveInBlock, which works in offsets from the paragraph's start.
 */
#include "CaretMoves.h"

#include "BlockText.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// Characters on each side of the position read at first: a word or a cluster longer than that
// makes the window grow until the move ends inside it.
constexpr qsizetype firstReach = 64;

int moveInBlock(const QTextBlock& block, int at, QTextLayout::CursorMode mode, bool forward)
{
    const ParagraphReader read = BlockReader(block);
    const qsizetype length = block.length() - 1;
    for (qsizetype reach = firstReach;; reach *= 2) {
        const qsizetype start = std::max<qsizetype>(0, at - reach);
        const qsizetype end = std::min(length, at + reach);
        QTextLayout window(read(start, end - start));
        const int moved = forward ? window.nextCursorPosition(int(at - start), mode)
                                  : window.previousCursorPosition(int(at - start), mode);
        // A move that stops at a cut edge may have been stopped by the cut, so it is tried again
        // with twice the reach. At 100 of 1000 characters the window is 36 to 164; a move forward
        // to 164 is repeated with 0 to 228. At the paragraph's own ends the result stands, which
        // also ends the loop.
        const bool atCut =
            forward ? (moved + start == end && end < length) : (moved == 0 && start > 0);
        if (!atCut)
            return int(start + moved);
    }
}

} // namespace

int NextCaretPosition(const QTextDocument& document, int position, QTextLayout::CursorMode mode)
{
    if (position >= document.characterCount() - 1)
        return position;
    const QTextBlock block = document.findBlock(position);
    const int at = position - block.position();
    // The separator is one position, so this lands on the next paragraph's start.
    if (at == block.length() - 1)
        return position + 1;
    return block.position() + moveInBlock(block, at, mode, true);
}

int PreviousCaretPosition(const QTextDocument& document, int position, QTextLayout::CursorMode mode)
{
    if (position <= 0)
        return 0;
    const QTextBlock block = document.findBlock(position);
    const int at = position - block.position();
    if (at == 0)
        return position - 1;
    return block.position() + moveInBlock(block, at, mode, false);
}
