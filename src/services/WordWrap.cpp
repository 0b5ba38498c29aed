#include "WordWrap.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextDocument>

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

// Whether Qt may wrap nowhere from just after `start` up to a little past `end`.
bool insideOneWord(const QString& text, QTextBoundaryFinder& breaks, qsizetype start, qsizetype end)
{
    if (end + wordTail >= text.size())
        return false;
    for (qsizetype i = start; i <= end + wordTail; ++i) {
        const QChar c = text[i];
        if (isBreakableSpace(c) || c == QChar::SoftHyphen || c == QChar::ObjectReplacementCharacter)
            return false;
        if (i > start) {
            breaks.setPosition(i);
            if (breaks.isAtBoundary())
                return false;
        }
    }
    return true;
}

} // namespace

qreal EditorRowWidth(const QPlainTextEdit& editor)
{
    const QTextDocument* document = editor.document();
    qreal width = editor.viewport()->width();
    if (width <= 0)
        width = INT_MAX;
    width -= 2 * document->documentMargin();
    if (document->defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(document->defaultFont()).horizontalAdvance(QChar(0x21B5));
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
            if (!breaks)
                breaks.emplace(QTextBoundaryFinder::Line, text);
            cutInsideWord = insideOneWord(text, *breaks, start, start + row.textLength());
        }
        if (!cutInsideWord)
            row.setLineWidth(width);
        if (placeRow)
            placeRow(row);
    }
}
