/*
 * Keeps the rows of a plain-text document, all one pitch high, and answers where they are, what
 * lies under a point and how to paint them. documentChanged receives each edit and lays out the
 * whole text, the paragraphs touched or the changed part of one paragraph, then reports size and
 * area to repaint. Both kinds of paragraph store their row count in the block, and from those
 * counts the vertical geometry follows. A long paragraph is told by the user data on its block,
 * which holds its pieces; their text layouts are made on demand and cached. Positions mean nothing
 * until layOutAll has set the pitch.
 */
#include "TRowLayout.h"

#include "BlockText.h"
#include "WordWrap.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <climits>
#include <cmath>

namespace {

// What an update of the whole document asks to show again.
const QRectF everything(0, 0, 1e9, 1e9);

// Longer paragraphs are laid out in pieces; Qt lays out a paragraph of this length in a moment.
constexpr int longParagraphLength = 4096;

// The pieces of a long paragraph, with what they were laid out for. It counts itself among the
// document's long paragraphs while its paragraph is there.
struct TLongParagraph : QTextBlockUserData
{
    // The count is shared rather than reached through the layout, so the destructor can still
    // lower it if the block's data outlives the layout.
    explicit TLongParagraph(std::shared_ptr<int> count) : count(std::move(count))
    {
        ++*this->count;
    }
    ~TLongParagraph() override { --*count; }

    ParagraphRows rows;
    // Compared with the current rules on each change: pieces cut for another font, option or
    // wrapping width cannot be patched and are cut anew.
    PieceRules rules;
    // The composed text last seen, by which changedInside tells a change in the input method's
    // text from a change in the document's own.
    QString preedit;
    std::shared_ptr<int> count;
};

// Null for a block without user data or with data of another type, so this doubles as the test for
// which of the two ways a paragraph was laid out.
TLongParagraph* longParagraph(const QTextBlock& block)
{
    return dynamic_cast<TLongParagraph*>(block.userData());
}

// The width counts only when rows wrap: without wrapping, resizing the window leaves the pieces
// valid and layOutAll can keep them.
bool sameRules(const PieceRules& a, const PieceRules& b)
{
    return a.font == b.font && a.option.wrapMode() == b.option.wrapMode() &&
           a.option.tabStopDistance() == b.option.tabStopDistance() &&
           a.option.flags() == b.option.flags() && (!a.wraps() || a.width == b.width);
}

// The selections that fall on the characters from `start` to `end` of a paragraph at `position`,
// as format ranges of a layout of those characters.
QList<QTextLayout::FormatRange>
selectionRanges(const QAbstractTextDocumentLayout::PaintContext& context, int position, int start,
                int end)
{
    QList<QTextLayout::FormatRange> ranges;
    for (const auto& selection : context.selections) {
        // Cuts the selection to the span asked for and makes it relative to its start. For a
        // paragraph at 100 and the span 20 to 50, a selection from 110 to 130 gives 20 to 30, thus
        // a range at 0 of length 10. One that misses the span gives from >= to and is dropped.
        const int from = std::max(selection.cursor.selectionStart() - position, start);
        const int to = std::min(selection.cursor.selectionEnd() - position, end);
        if (from < to)
            ranges.append({from - start, to - from, selection.format});
    }
    return ranges;
}

} // namespace

TRowLayout::TRowLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

// Null both for an ordinary paragraph and for a long one laid out without wrapping. The pointer
// leads into the block's user data, so it is good only while the block keeps that data.
const ParagraphRows* TRowLayout::wrappedRows(const QTextBlock& block)
{
    const TLongParagraph* paragraph = longParagraph(block);
    return paragraph && paragraph->rules.wraps() ? &paragraph->rows : nullptr;
}

bool TRowLayout::holdsLongParagraphs() const
{
    return *longParagraphs > 0;
}

bool TRowLayout::isLong(const QTextBlock& block)
{
    // The length counts the paragraph separator, so 4095 characters still make an ordinary
    // paragraph and 4096 make a long one.
    return block.length() > longParagraphLength;
}

qreal TRowLayout::rowWidth() const
{
    // A page width of zero or less means no width was set, and rows may then run on almost without
    // limit.
    qreal width = document()->pageSize().width();
    if (width <= 0)
        width = INT_MAX;
    return width - 2 * document()->documentMargin();
}

PieceRules TRowLayout::rules() const
{
    return {shownFont, document()->defaultTextOption(), rowWidth()};
}

// The first change finds the pitch still 0 and so lays out everything, whatever its extent. The
// caches and the size are brought up to date before the update signal goes out, since painting
// relies on them.
void TRowLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* changed = document();
    const int blocks = changed->blockCount();
    QRectF shownAgain = everything;
    // The page size, font and text option reach the layout as the whole text inserted again.
    if (pitch == 0 || (charsRemoved == 0 && charsAdded == changed->characterCount())) {
        layOutAll();
    } else {
        const QTextBlock first = changed->findBlock(from);
        const QTextBlock last = changed->findBlock(from + charsAdded);
        // Joining two paragraphs also leaves first and last equal, but the block count has
        // dropped; the rows below then move, so everything is shown again.
        if (first == last && blocks == blockCount) {
            shownAgain = changedInside(first, from, charsRemoved, charsAdded);
        } else {
            // When the change reaches past the last block, `last` is invalid and the loop runs to
            // the end of the document.
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                layOutBlock(block);
                if (block == last)
                    break;
            }
        }
    }
    blockCount = blocks;
    // The keys are document positions, which an edit shifts, so text read before it could be taken
    // for that of another piece.
    readPieces.clear();
    sizeChanged();
    emit update(shownAgain);
}

// Lays out again a paragraph changed inside, a long one only from the change onward, and answers
// what must be shown again: the rows laid out, or all below them once the rows below moved.
QRectF TRowLayout::changedInside(const QTextBlock& block, int from, int removed, int added)
{
    // Taken before any layout, which overwrites the block's line count; rowsFrom compares the two
    // to see whether the rows below moved.
    const int rowsBefore = block.lineCount();
    const qreal top = blockTop(block);
    const auto rowsFrom = [&](int first, int end) {
        if (block.lineCount() != rowsBefore)
            return QRectF(0, top + first * pitch, everything.width(), everything.height());
        return QRectF(0, top + first * pitch, everything.width(), (end - first) * pitch);
    };
    TLongParagraph* paragraph = longParagraph(block);
    // Covers a paragraph that has just grown long or shrunk to ordinary length, as well as one cut
    // by other rules; each needs the full layout.
    if (!paragraph || !isLong(block) || !sameRules(paragraph->rules, rules())) {
        layOutBlock(block);
        return rowsFrom(0, block.lineCount());
    }
    const QString preedit = block.layout()->preeditAreaText();
    // A change of composed text arrives as the whole block replaced by itself. The pieces hold the
    // document's text alone, so they stand, and showing the rows again is enough.
    if (preedit != paragraph->preedit && from == block.position() && removed == added &&
        added == block.length()) {
        paragraph->preedit = preedit;
        return rowsFrom(0, block.lineCount());
    }
    // The pieces must account for exactly the edit reported. With 5000 characters held, 3 added
    // and 1 removed, the block must now hold 5002 besides its separator; otherwise the paragraph
    // is laid out whole.
    if (paragraph->rows.length() + added - removed != block.length() - 1) {
        layOutBlock(block);
        return rowsFrom(0, block.lineCount());
    }
    // The row typed at the end is shown as it was laid out.
    const auto keepLastRow = [&](const QString& text, std::unique_ptr<QTextLayout> layout) {
        // The cache takes ownership of the released layout; when text is being composed, the
        // unique_ptr frees it instead.
        if (block.layout()->preeditAreaText().isEmpty())
            pieceLayouts.insert(text, layout.release());
    };
    const RowRange laidOut = paragraph->rows.change(
        from - block.position(), removed, added, BlockReader(block), paragraph->rules, keepLastRow);
    // The copy stands for the same block of the document and is there because `block` is const.
    // Without the new count, the tops of all paragraphs below would be wrong.
    QTextBlock(block).setLineCount(paragraph->rows.rowCount());
    if (!paragraph->rules.wraps())
        widest = std::max(widest, paragraph->rows.widestRow(laidOut));
    return rowsFrom(laidOut.first, laidOut.end);
}

void TRowLayout::layOutAll()
{
    QTextDocument* changed = document();
    // Resolved once for the device: a font resolved for each layout is looked up anew each time.
    shownFont =
        paintDevice() ? QFont(changed->defaultFont(), paintDevice()) : changed->defaultFont();
    QTextLayout probe(QStringLiteral("x"), shownFont);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    // With the leading included, the height takes in a positive leading but not a negative one,
    // which is added below. A height of 18 with a leading of -1.4 gives a pitch of 17, while -0.6
    // rounds up to zero and leaves 18.
    line.setLeadingIncluded(true);
    probe.endLayout();
    // Rows overlap by a negative leading rounded to whole pixels, as in Qt's plain-text editor.
    pitch = line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0);
    // Cached layouts are found by their text alone, so those made with the former font or width
    // would still match.
    pieceLayouts.clear();
    widest = 0;
    const PieceRules now = rules();
    for (QTextBlock block = changed->firstBlock(); block.isValid(); block = block.next()) {
        // A long paragraph keeps its pieces while they are what it would be cut into now.
        TLongParagraph* paragraph = longParagraph(block);
        if (paragraph && isLong(block) && sameRules(paragraph->rules, now) &&
            paragraph->rows.length() == block.length() - 1) {
            // The widest row was reset above, so a paragraph that keeps its pieces must still be
            // measured.
            widest = std::max(widest, paragraph->rows.widestRow({0, paragraph->rows.rowCount()}));
            continue;
        }
        layOutBlock(block);
    }
}

void TRowLayout::layOutBlock(const QTextBlock& block)
{
    QTextBlock changed = block;
    QTextLayout* layout = block.layout();
    if (isLong(block)) {
        // The block's own layout holds no lines for a long paragraph; drawing and hit testing go
        // through the pieces.
        layout->clearLayout();
        TLongParagraph* paragraph = longParagraph(block);
        if (!paragraph) {
            paragraph = new TLongParagraph(longParagraphs);
            // The block owns the data from here on and deletes it when the block goes or other
            // data is set, which lowers the count.
            changed.setUserData(paragraph);
        }
        paragraph->rules = rules();
        paragraph->preedit = layout->preeditAreaText();
        paragraph->rows.layOut(block.length() - 1, BlockReader(block), paragraph->rules);
        changed.setLineCount(paragraph->rows.rowCount());
        widest = std::max(widest, paragraph->rows.widestRow({0, paragraph->rows.rowCount()}));
        return;
    }
    // Deletes the pieces of a paragraph that was long before; left in place, they would make the
    // other methods treat it as long still.
    changed.setUserData(nullptr);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(block.textDirection());
    layout->setTextOption(option);
    // A paragraph's layout shows the text being composed in an input method inside it.
    QString text = block.text();
    if (const QString composed = layout->preeditAreaText(); !composed.isEmpty())
        text.insert(layout->preeditAreaPosition(), composed);
    const qreal margin = document()->documentMargin();
    int row = 0;
    layout->beginLayout();
    LayOutWordWrapped(*layout, text, rowWidth(), [&](QTextLine& line) {
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(margin, row++ * pitch));
    });
    layout->endLayout();
    // A hidden paragraph takes no rows, so the ones below close up over it.
    changed.setLineCount(block.isVisible() ? layout->lineCount() : 0);
    widest = std::max(widest, layout->maximumWidth());
}

void TRowLayout::sizeChanged()
{
    const QSizeF size = documentSize();
    // The signal goes out just when the size differs, so typing within a row does not make its
    // listeners adjust anew.
    if (size != lastSize) {
        lastSize = size;
        emit documentSizeChanged(size);
    }
}

int TRowLayout::pageCount() const
{
    return 1;
}

QSizeF TRowLayout::documentSize() const
{
    const QTextDocument* shown = document();
    const qreal margin = shown->documentMargin();
    qreal width = std::max<qreal>(shown->pageSize().width(), 0);
    if (shown->defaultTextOption().wrapMode() == QTextOption::NoWrap)
        width = std::max(width, widest + 2 * margin);
    // Ten rows of pitch 18 with a margin of 4 make a height of 188.
    return {width, shown->lineCount() * pitch + 2 * margin};
}

QRectF TRowLayout::frameBoundingRect(QTextFrame*) const
{
    return {QPointF(0, 0), documentSize()};
}

qreal TRowLayout::blockTop(const QTextBlock& block) const
{
    return document()->documentMargin() + block.firstLineNumber() * pitch;
}

QRectF TRowLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid())
        return {};
    return {0, blockTop(block), documentSize().width(), block.lineCount() * pitch};
}

TRowLayout::Row TRowLayout::rowAt(qreal y) const
{
    const QTextDocument* shown = document();
    const int rows = std::max(1, shown->lineCount());
    // Points above the first row or below the last are taken to the nearest one. With a margin of
    // 4 and a pitch of 18, y = 60 gives 56 / 18, thus row 3.
    const int line =
        std::clamp(int(std::floor((y - shown->documentMargin()) / pitch)), 0, rows - 1);
    QTextBlock block = shown->findBlockByLineNumber(line);
    if (!block.isValid())
        block = shown->lastBlock();
    return {block,
            std::clamp(line - block.firstLineNumber(), 0, std::max(0, block.lineCount() - 1))};
}

// For long paragraphs only. The layout returned belongs to the cache, and a later call may push it
// out, so use it before asking for another piece.
const QTextLayout& TRowLayout::pieceLayout(const QTextBlock& block, qsizetype i) const
{
    const ParagraphRows& rows = longParagraph(block)->rows;
    const qsizetype start = rows.piece(i).start;
    const qsizetype end = rows.pieceEnd(i);
    const PieceRead where{block.position(), start, end};
    QString& read = readPieces[where];
    // A null string marks an entry the lookup has just created, whose text is still to be read.
    if (read.isNull())
        read = BlockReader(block)(start, end - start);
    // The key is the text as shown, composed part included, so equal pieces share one layout and a
    // piece being composed in does not take the plain one.
    QString text = read;
    const QTextLayout* shown = block.layout();
    const int composedAt = shown->preeditAreaPosition();
    if (const QString composed = shown->preeditAreaText();
        !composed.isEmpty() && composedAt >= start && composedAt <= end)
        text.insert(composedAt - start, composed);
    if (QTextLayout* laidOut = pieceLayouts.object(text))
        return *laidOut;
    QTextLayout* layout = LayOutPiece(text, rules()).release();
    // The cache takes ownership. At a cost of 1 against a limit of 512, the new layout itself is
    // not the one dropped, so it can be returned.
    pieceLayouts.insert(text, layout);
    return *layout;
}

int TRowLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    const Row row = rowAt(point.y());
    const QTextBlock& block = row.block;
    if (TLongParagraph* paragraph = longParagraph(block)) {
        const ParagraphRows& rows = paragraph->rows;
        const qreal x = point.x() - document()->documentMargin();
        const qsizetype i = rows.pieceAtX(row.index, x);
        const Piece& piece = rows.piece(i);
        const QTextLine line = pieceLayout(block, i).lineAt(0);
        if (accuracy == Qt::ExactHit && (x < piece.x || x > piece.x + line.naturalTextWidth()))
            return -1;
        // The piece's line counts from its own left edge and first character. With a piece at x =
        // 40 that starts at character 300, a point at x = 75 is looked up at 35; if that is the
        // fifth boundary, the answer is 305.
        const int at = int(piece.start) + line.xToCursor(x - piece.x);
        // Past the end of a row that wraps, the caret stays in the row, where End puts it.
        if (at >= rows.pieceEnd(i) && i + 1 < rows.pieceCount() &&
            rows.piece(i + 1).row != row.index)
            return rowEnd(block.position() + int(piece.start));
        return block.position() + at;
    }
    const QTextLine line = block.layout()->lineAt(row.index);
    // A hidden or not yet laid out paragraph has no line here; its start is the nearest position
    // to offer.
    if (!line.isValid())
        return accuracy == Qt::ExactHit ? -1 : block.position();
    if (accuracy == Qt::ExactHit &&
        (point.x() < line.x() || point.x() > line.x() + line.naturalTextWidth()))
        return -1;
    return block.position() + line.xToCursor(point.x());
}

QRectF TRowLayout::caretRect(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int at = position - block.position();
    // An unset property reads as 0, and the caret still gets a width of 1.
    const qreal width = std::max(1, property("cursorWidth").toInt());
    if (TLongParagraph* paragraph = longParagraph(block)) {
        const ParagraphRows& rows = paragraph->rows;
        const qsizetype i = rows.pieceAt(at);
        const Piece& piece = rows.piece(i);
        const qreal x = pieceLayout(block, i).lineAt(0).cursorToX(int(at - piece.start));
        return {document()->documentMargin() + piece.x + x, blockTop(block) + piece.row * pitch,
                width, pitch};
    }
    const QTextLine line = block.layout()->lineForTextPosition(at);
    if (!line.isValid())
        return {document()->documentMargin(), blockTop(block), width, pitch};
    // The line was placed at the margin by layOutBlock, so its x already includes it, unlike that
    // of a piece above.
    return {line.cursorToX(at), blockTop(block) + line.y(), width, pitch};
}

int TRowLayout::rowStart(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int at = position - block.position();
    if (TLongParagraph* paragraph = longParagraph(block)) {
        const ParagraphRows& rows = paragraph->rows;
        // Goes from the position to its piece, from there to the row, and back to the first piece
        // of that row, since a row may hold several.
        return block.position() +
               int(rows.piece(rows.firstPieceOf(rows.piece(rows.pieceAt(at)).row)).start);
    }
    const QTextLine line = block.layout()->lineForTextPosition(at);
    return block.position() + (line.isValid() ? line.textStart() : 0);
}

int TRowLayout::rowEnd(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int at = position - block.position();
    // The last row ends just before the paragraph separator; this also stands when the block has
    // no line.
    int end = block.length() - 1;
    bool lastRow = true;
    if (TLongParagraph* paragraph = longParagraph(block)) {
        const ParagraphRows& rows = paragraph->rows;
        const int row = rows.piece(rows.pieceAt(at)).row;
        lastRow = row == rows.rowCount() - 1;
        // The next row's start is this row's end. If a row holds "hello " and the next starts at
        // 6, `end` is 6, and the space at 5 then brings it back to 5, so the caret does not show
        // up on the next row.
        if (!lastRow)
            end = int(rows.piece(rows.firstPieceOf(row + 1)).start);
    } else if (const QTextLine line = block.layout()->lineForTextPosition(at); line.isValid()) {
        lastRow = line.lineNumber() == block.layout()->lineCount() - 1;
        end = line.textStart() + line.textLength();
    }
    // A row that ends at a space or a line separator keeps the caret before it.
    if (!lastRow && end > 0 && document()->characterAt(block.position() + end - 1).isSpace())
        --end;
    return block.position() + end;
}

void TRowLayout::draw(QPainter* painter, const PaintContext& context)
{
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, INT_MAX, INT_MAX);
    painter->setPen(context.palette.color(QPalette::Text));
    const int cursorWidth = std::max(1, property("cursorWidth").toInt());
    // Starts at the paragraph under the top of the clip and stops at the first one below it, so
    // the cost follows what is visible and not the length of the document.
    for (QTextBlock block = rowAt(clip.top()).block; block.isValid(); block = block.next()) {
        const qreal top = blockTop(block);
        if (top > clip.bottom())
            break;
        if (longParagraph(block)) {
            drawLongBlock(painter, block, context);
            continue;
        }
        QTextLayout* layout = block.layout();
        const QPointF offset(0, top);
        layout->draw(painter, offset, selectionRanges(context, block.position(), 0, block.length()),
                     clip);
        int caret = context.cursorPosition - block.position();
        // Below -1 the cursor position encodes a place in the composed text as -(n + 2): -5 means
        // 3 characters into it. A value of -1 means no caret.
        if (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty())
            caret = layout->preeditAreaPosition() - (context.cursorPosition + 2);
        else if (context.cursorPosition >= 0 && !block.contains(context.cursorPosition))
            continue;
        if (context.cursorPosition != -1)
            layout->drawCursor(painter, offset, caret, cursorWidth);
    }
}

void TRowLayout::drawLongBlock(QPainter* painter, const QTextBlock& block,
                               const PaintContext& context)
{
    const ParagraphRows& rows = longParagraph(block)->rows;
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, INT_MAX, INT_MAX);
    const qreal margin = document()->documentMargin();
    const qreal top = blockTop(block);
    // Rows are found by division since all have the same height. With the paragraph's top at 40, a
    // pitch of 18 and a clip from 400, painting starts at row 20.
    const int firstRow = std::max(0, int(std::floor((clip.top() - top) / pitch)));
    const int lastRow =
        std::min(rows.rowCount() - 1, int(std::floor((clip.bottom() - top) / pitch)));
    for (int row = firstRow; row <= lastRow; ++row) {
        // Begins at the piece under the clip's left edge, so a very long unwrapped row is not
        // walked from its start.
        for (qsizetype i = rows.pieceAtX(row, clip.left() - margin);
             i < rows.pieceCount() && rows.piece(i).row == row; ++i) {
            const Piece& piece = rows.piece(i);
            const qreal left = margin + piece.x;
            if (left > clip.right())
                break;
            if (left + piece.width < clip.left())
                continue;
            pieceLayout(block, i).draw(
                painter, QPointF(left, top + row * pitch),
                selectionRanges(context, block.position(), int(piece.start), int(rows.pieceEnd(i))),
                clip);
        }
    }
}
