#include "WordWrap.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QWidget>

#include <climits>
#include <optional>

namespace {

// Characters after the end of a row that must still belong to its word for the row to be cut
// inside the word; more than the longest cluster of a character with its marks.
constexpr qsizetype wordTail = 4;

// A space where Qt may wrap: no-break spaces hold their neighbours together.
bool isBreakableSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

qsizetype nextBreakableSpace(const QString& text, qsizetype from)
{
    while (from < text.size() && !isBreakableSpace(text[from]))
        ++from;
    return from;
}

// Letters, digits and underscores of ASCII, between which Unicode never breaks a line.
bool isPlainWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_';
}

// Whether Qt may wrap nowhere from just after `start` up to a little past `end`. Only text of
// other characters needs Unicode's line breaking rules, found for the whole text on first need.
bool insideOneWord(const QString& text, std::optional<QTextBoundaryFinder>& breaks, qsizetype start,
                   qsizetype end)
{
    if (end + wordTail >= text.size())
        return false;
    for (qsizetype i = start; i <= end + wordTail; ++i) {
        const QChar c = text[i];
        if (isPlainWordCharacter(c) && (i == start || isPlainWordCharacter(text[i - 1])))
            continue;
        if (isBreakableSpace(c) || c == QChar::SoftHyphen || c == QChar::ObjectReplacementCharacter)
            return false;
        if (i > start) {
            if (!breaks)
                breaks.emplace(QTextBoundaryFinder::Line, text);
            breaks->setPosition(i);
            if (breaks->isAtBoundary())
                return false;
        }
    }
    return true;
}

// Whether a row from start to end parts the two apostrophes that one typed apostrophe became,
// which would make each row's literal show an apostrophe of its own. Pairs count from the start
// of their run, and no row before this one ended inside a pair.
bool partsApostrophePair(const QString& text, qsizetype start, qsizetype end)
{
    if (end <= start || end >= text.size() || text[end] != u'\'' || text[end - 1] != u'\'')
        return false;
    qsizetype runStart = end - 1;
    while (runStart > start && text[runStart - 1] == u'\'')
        --runStart;
    return (end - runStart) % 2 == 1;
}

// Moves the end of a row that parts a pair before the pair, or past it when the row holds no
// more than the pair's first half.
void keepApostrophePairsWhole(QTextLine& row, const QString& text, qreal width)
{
    const qsizetype start = row.textStart();
    const qsizetype length = row.textLength();
    if (partsApostrophePair(text, start, start + length))
        row.setNumColumns(int(length > 1 ? length - 1 : length + 1), width);
}

} // namespace

qreal EditorRowWidth(const QWidget& viewport, const QTextDocument& document)
{
    qreal width = viewport.width();
    if (width <= 0)
        width = INT_MAX;
    width -= 2 * document.documentMargin();
    if (document.defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(document.defaultFont()).horizontalAdvance(QChar(0x21B5));
    return width;
}

void LayOutWordWrapped(QTextLayout& layout, const QString& text, qreal width,
                       const std::function<void(QTextLine&)>& placeRow)
{
    const QTextOption atWords = layout.textOption();
    QTextOption anywhere = atWords;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    const bool wrapsAnywhereInWords =
        atWords.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    std::optional<QTextBoundaryFinder> breaks;
    qsizetype space = -1;

    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        const qsizetype start = row.textStart();
        if (wrapsAnywhereInWords && space < start)
            space = nextBreakableSpace(text, start);
        bool cutInsideWord = false;
        if (wrapsAnywhereInWords && space - start > LongWordLength) {
            // Qt would cut this row anywhere when its first word is wider than the row, which a
            // row cut anywhere that ends inside that word shows.
            layout.setTextOption(anywhere);
            row.setLineWidth(width);
            layout.setTextOption(atWords);
            cutInsideWord = insideOneWord(text, breaks, start, start + row.textLength());
        }
        if (!cutInsideWord)
            row.setLineWidth(width);
        keepApostrophePairsWhole(row, text, width);
        if (placeRow)
            placeRow(row);
    }
}
