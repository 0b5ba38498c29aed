#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>

#include <functional>
#include <memory>
#include <vector>

// How the rows of a long paragraph are made: its font (for the device it is shown on), its text
// option (whose wrap mode says whether it wraps) and the width of its rows.
struct PieceRules
{
    QFont font;
    QTextOption option;
    qreal width = 0;

    bool wraps() const { return option.wrapMode() != QTextOption::NoWrap; }
};

// A piece of a long paragraph, laid out on its own: with word wrap on, one row; with word wrap
// off, a part of a row short enough to lay out in a moment.
struct Piece
{
    qsizetype start = 0; // in the paragraph
    qreal width = 0;     // of its text, drawn
    int row = 0;
    qreal x = 0;          // where it starts in its row
    bool endsRow = false; // the row goes on in the next piece unless this one ends it
};

// Rows from `first` up to before `end`.
struct RowRange
{
    int first = 0;
    int end = 0;
};

class QTextLayout;

// Takes the layout of a piece of `text` laid out on its own, one line as wide as the rows.
using LaidOutRow = std::function<void(const QString& text, std::unique_ptr<QTextLayout> layout)>;

// A piece's text laid out as it is shown: on one line as wide as the rows, its glyphs kept.
std::unique_ptr<QTextLayout> LayOutPiece(const QString& text, const PieceRules& rules);

// Reads the characters of a paragraph from `start`, at most `length` of them.
using ParagraphReader = std::function<QString(qsizetype start, qsizetype length)>;

// The rows of a paragraph too long to lay out whole at every change, kept in pieces: a change
// lays out again only the pieces from the change onward, until the rows are those of before.
// With word wrap on the rows are those that LayOutWordWrapped makes of the whole paragraph.
class ParagraphRows
{
public:
    void layOut(qsizetype length, const ParagraphReader& read, const PieceRules& rules);
    // After `removed` characters at `at` became `added` ones, in a paragraph laid out with the
    // same rules; answers the rows laid out again, the rest being as before but for where they
    // are when the number of rows changed.
    // The pieces a change lays out on their own as they are shown (with word wrap off, those that
    // end no row; with it on, the last row typed at the end) go to `keepLastRow`, which may keep
    // them to show them.
    RowRange change(qsizetype at, qsizetype removed, qsizetype added, const ParagraphReader& read,
                    const PieceRules& rules, const LaidOutRow& keepLastRow = {});

    qsizetype length() const { return paragraphLength; }
    int rowCount() const { return pieces.empty() ? 1 : pieces.back().row + 1; }
    qsizetype pieceCount() const { return qsizetype(pieces.size()); }
    const Piece& piece(qsizetype i) const { return pieces[std::size_t(i)]; }
    qsizetype pieceEnd(qsizetype i) const;
    // The piece that holds the character at `position`; the paragraph's end is in the last.
    qsizetype pieceAt(qsizetype position) const;
    // The first piece of a row.
    qsizetype firstPieceOf(int row) const;
    // The piece of a row that is at `x` across it: its first or last beyond its ends.
    qsizetype pieceAtX(int row, qreal x) const;
    // The width of the widest of some rows.
    qreal widestRow(RowRange rows) const;

private:
    RowRange changeWrapped(qsizetype at, qsizetype removed, qsizetype added,
                           const ParagraphReader& read, const PieceRules& rules,
                           const LaidOutRow& keepLastRow);
    RowRange changeUnwrapped(qsizetype at, qsizetype removed, qsizetype added,
                             const ParagraphReader& read, const PieceRules& rules,
                             const LaidOutRow& keepPieces);
    void endWithRowAfterSeparator(qsizetype length);
    void placeFrom(qsizetype first);

    std::vector<Piece> pieces;
    qsizetype paragraphLength = 0;
};
