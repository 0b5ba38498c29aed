#include "ParagraphRows.h"

#include "WordWrap.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace {

// Characters laid out at a time with word wrap on: a few rows of any usual width.
constexpr qsizetype rowWindow = 512;
// With word wrap off, pieces are at most this long, so that a change lays out and shows again
// little more than a screen's width.
constexpr qsizetype longestPiece = 64;

// The rows LayOutWordWrapped makes of the paragraph from the row that starts at `start`, up to
// the paragraph's end or until `stopAt` says that a row starting at some later place is one of
// the rows of before. When the paragraph's last row is laid out on its own, `keepLastRow` may
// keep its layout.
std::vector<Piece> wrappedRows(qsizetype start, qsizetype length, const ParagraphReader& read,
                               const PieceRules& rules,
                               const std::function<bool(qsizetype)>& stopAt = {},
                               const LaidOutRow& keepLastRow = {})
{
    std::vector<Piece> rows;
    qsizetype window = rowWindow;
    while (true) {
        const QString text = read(start, window);
        const bool toTheEnd = start + text.size() >= length;
        auto layout = std::make_unique<QTextLayout>(text, rules.font);
        layout->setTextOption(rules.option);
        layout->setCacheEnabled(bool(keepLastRow));
        layout->beginLayout();
        LayOutWordWrapped(*layout, text, rules.width,
                          [](QTextLine& row) { row.setLeadingIncluded(true); });
        layout->endLayout();
        // The last row may go on past the window, so only the paragraph's own last row is kept.
        const int whole = toTheEnd ? layout->lineCount() : layout->lineCount() - 1;
        if (whole <= 0 && !toTheEnd) {
            window *= 2;
            continue;
        }
        for (int i = 0; i < whole; ++i) {
            const QTextLine line = layout->lineAt(i);
            const qsizetype rowStart = start + line.textStart();
            if (!rows.empty() && stopAt && stopAt(rowStart))
                return rows;
            rows.push_back({rowStart, line.naturalTextWidth(), 0, 0, true});
        }
        if (toTheEnd) {
            if (keepLastRow && layout->lineCount() == 1)
                keepLastRow(text, std::move(layout));
            return rows;
        }
        start += layout->lineAt(whole).textStart();
        window = rowWindow;
    }
}

// The width of a piece's text as shown, on one line; `keep` may keep its layout.
qreal drawnWidth(const QString& text, const PieceRules& rules, const LaidOutRow& keep = {})
{
    std::unique_ptr<QTextLayout> layout = LayOutPiece(text, rules);
    const qreal width = layout->lineAt(0).naturalTextWidth();
    if (keep)
        keep(text, std::move(layout));
    return width;
}

// Where to end a piece of `text` at most `longest` long: after a line separator, which ends its
// row, or else where no character and its marks are parted.
qsizetype pieceLength(const QString& text, qsizetype longest)
{
    if (const qsizetype separator = text.indexOf(QChar::LineSeparator);
        separator >= 0 && separator < longest)
        return separator + 1;
    if (text.size() <= longest)
        return text.size();
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    clusters.setPosition(longest);
    if (clusters.isAtBoundary())
        return longest;
    const qsizetype before = clusters.toPreviousBoundary();
    if (before > 0)
        return before;
    clusters.setPosition(longest);
    return clusters.toNextBoundary();
}

// Pieces of the paragraph's characters from `start` to `end`, with word wrap off; `keep` may keep
// the layouts of those that end no row.
std::vector<Piece> unwrappedPieces(qsizetype start, qsizetype end, const ParagraphReader& read,
                                   const PieceRules& rules, const LaidOutRow& keep = {})
{
    std::vector<Piece> pieces;
    // A little more than a piece, for the clusters that the cut must not part.
    constexpr qsizetype margin = 32;
    while (start < end) {
        const QString text = read(start, std::min(end - start, longestPiece + margin));
        const qsizetype length = start + text.size() >= end ? pieceLength(text, text.size())
                                                            : pieceLength(text, longestPiece);
        QStringView shown = QStringView(text).first(length);
        const bool endsRow = shown.endsWith(QChar::LineSeparator);
        if (endsRow)
            shown.chop(1);
        pieces.push_back({start, drawnWidth(shown.toString(), rules, endsRow ? LaidOutRow() : keep),
                          0, 0, endsRow});
        start += length;
    }
    return pieces;
}

} // namespace

std::unique_ptr<QTextLayout> LayOutPiece(const QString& text, const PieceRules& rules)
{
    QTextOption option = rules.option;
    option.setWrapMode(QTextOption::NoWrap);
    auto layout = std::make_unique<QTextLayout>(text, rules.font);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLeadingIncluded(true);
    // As wide as the rows, which is where Qt's tab stops come from.
    line.setLineWidth(rules.width);
    layout->endLayout();
    return layout;
}

void ParagraphRows::layOut(qsizetype length, const ParagraphReader& read, const PieceRules& rules)
{
    paragraphLength = length;
    pieces = rules.wraps() ? wrappedRows(0, length, read, rules)
                           : unwrappedPieces(0, length, read, rules);
    if (pieces.empty())
        pieces.push_back({});
    if (!rules.wraps())
        endWithRowAfterSeparator(length);
    placeFrom(0);
}

RowRange ParagraphRows::change(qsizetype at, qsizetype removed, qsizetype added,
                               const ParagraphReader& read, const PieceRules& rules,
                               const LaidOutRow& keepLastRow)
{
    const RowRange changed = rules.wraps()
                                 ? changeWrapped(at, removed, added, read, rules, keepLastRow)
                                 : changeUnwrapped(at, removed, added, read, rules, keepLastRow);
    paragraphLength += added - removed;
    return changed;
}

// A line separator at the end of an unwrapped paragraph is followed by an empty row.
void ParagraphRows::endWithRowAfterSeparator(qsizetype length)
{
    if (pieces.back().endsRow) {
        pieces.push_back({length, 0, 0, 0, false});
    } else if (pieces.size() > 1 && pieces.back().start == length &&
               !pieces[pieces.size() - 2].endsRow) {
        pieces.pop_back();
    }
}

RowRange ParagraphRows::changeWrapped(qsizetype at, qsizetype removed, qsizetype added,
                                      const ParagraphReader& read, const PieceRules& rules,
                                      const LaidOutRow& keepLastRow)
{
    const qsizetype delta = added - removed;
    // A word's start is usually near: without a space in these, the rows reach back the most.
    const qsizetype looked = 32;
    const qsizetype from =
        at - RowsReachBack(read(std::max<qsizetype>(0, at - looked), std::min(at, looked)));
    const qsizetype first = pieceAt(std::max<qsizetype>(0, from));
    const qsizetype changedRow = pieceAt(at);
    qsizetype reused = pieceCount();
    // A row that starts after the change where an old one started lays out as the old one did,
    // and so do all the rows after it.
    const auto isOldRow = [&](qsizetype start) {
        if (start < at + added)
            return false;
        const qsizetype old = start - delta;
        const auto found = std::lower_bound(
            pieces.begin() + first, pieces.end(), old,
            [](const Piece& piece, qsizetype position) { return piece.start < position; });
        if (found == pieces.end() || found->start != old)
            return false;
        reused = found - pieces.begin();
        return true;
    };
    std::vector<Piece> rows = wrappedRows(piece(first).start, paragraphLength + delta, read, rules,
                                          isOldRow, keepLastRow);
    // Rows before the change that came out as they were need not be shown again.
    qsizetype same = 0;
    while (first + same < changedRow && same + 1 < qsizetype(rows.size()) &&
           rows[same + 1].start == piece(first + same + 1).start)
        ++same;
    for (auto i = pieces.begin() + reused; i != pieces.end(); ++i)
        i->start += delta;
    pieces.erase(pieces.begin() + first, pieces.begin() + reused);
    pieces.insert(pieces.begin() + first, rows.begin(), rows.end());
    if (pieces.empty())
        pieces.push_back({});
    placeFrom(first);
    return {int(first + same), int(first + rows.size())};
}

RowRange ParagraphRows::changeUnwrapped(qsizetype at, qsizetype removed, qsizetype added,
                                        const ParagraphReader& read, const PieceRules& rules,
                                        const LaidOutRow& keepPieces)
{
    const qsizetype delta = added - removed;
    const qsizetype first = pieceAt(at);
    const qsizetype last = pieceAt(at + removed);
    const std::vector<Piece> cut = unwrappedPieces(
        piece(first).start, pieceEnd(last) + delta, read, rules,
        // Only a typed key's few, not a paste's thousands.
        pieceEnd(last) + delta - piece(first).start <= 4 * longestPiece ? keepPieces
                                                                        : LaidOutRow());
    for (auto i = pieces.begin() + last + 1; i != pieces.end(); ++i)
        i->start += delta;
    pieces.erase(pieces.begin() + first, pieces.begin() + last + 1);
    pieces.insert(pieces.begin() + first, cut.begin(), cut.end());
    if (pieces.empty())
        pieces.push_back({});
    endWithRowAfterSeparator(paragraphLength + delta);
    const qsizetype placed = std::min(first, pieceCount() - 1);
    placeFrom(placed);
    const qsizetype lastCut = std::min(first + qsizetype(cut.size()), pieceCount() - 1);
    return {piece(placed).row, piece(lastCut).row + 1};
}

void ParagraphRows::placeFrom(qsizetype first)
{
    int row = 0;
    qreal x = 0;
    if (first > 0) {
        const Piece& before = piece(first - 1);
        row = before.endsRow ? before.row + 1 : before.row;
        x = before.endsRow ? 0 : before.x + before.width;
    }
    for (auto i = pieces.begin() + first; i != pieces.end(); ++i) {
        i->row = row;
        i->x = x;
        if (i->endsRow) {
            ++row;
            x = 0;
        } else {
            x += i->width;
        }
    }
}

qsizetype ParagraphRows::pieceEnd(qsizetype i) const
{
    return i + 1 < pieceCount() ? piece(i + 1).start : paragraphLength;
}

qsizetype ParagraphRows::pieceAt(qsizetype position) const
{
    const auto after =
        std::upper_bound(pieces.begin(), pieces.end(), position,
                         [](qsizetype at, const Piece& piece) { return at < piece.start; });
    return std::max<qsizetype>(0, after - pieces.begin() - 1);
}

qsizetype ParagraphRows::firstPieceOf(int row) const
{
    const auto found =
        std::lower_bound(pieces.begin(), pieces.end(), row,
                         [](const Piece& piece, int wanted) { return piece.row < wanted; });
    return std::min<qsizetype>(found - pieces.begin(), pieceCount() - 1);
}

qsizetype ParagraphRows::pieceAtX(int row, qreal x) const
{
    const auto first = pieces.begin() + firstPieceOf(row);
    const auto end = row + 1 < rowCount() ? pieces.begin() + firstPieceOf(row + 1) : pieces.end();
    const auto after =
        std::upper_bound(first, end, x, [](qreal at, const Piece& piece) { return at < piece.x; });
    return std::max(first, after - 1) - pieces.begin();
}

qreal ParagraphRows::widestRow(RowRange rows) const
{
    qreal widest = 0;
    for (int row = rows.first; row < std::min(rows.end, rowCount()); ++row) {
        const qsizetype next = row + 1 < rowCount() ? firstPieceOf(row + 1) : pieceCount();
        const Piece& last = piece(std::max<qsizetype>(0, next - 1));
        widest = std::max(widest, last.x + last.width);
    }
    return widest;
}
