#include "TWordWrapLayout.h"

#include "TBusyCursor.h"
#include "WordWrap.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

// Long paragraphs, and those that Qt could wrap between the apostrophes of a pair.
bool laidOutHere(const QTextBlock& block)
{
    return block.isValid() &&
           (block.length() > LongWordLength || block.text().contains(QLatin1String("''")));
}

} // namespace

TWordWrapLayout::TWordWrapLayout(QTextDocument* document, const QPlainTextEdit& editor)
    : QPlainTextDocumentLayout(document), editor(editor), blockCount(document->blockCount())
{
}

bool TWordWrapLayout::wrapsWords() const
{
    return document()->defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QRectF TWordWrapLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (laidOutHere(block) && block.layout()->lineCount() == 0) {
        // Qt lays out a paragraph on first asking for its place: get there first, or, unwrapped,
        // let it keep what it lays out.
        const TBusyCursor busy(block.length());
        keepShaped(block);
        if (wrapsWords())
            const_cast<TWordWrapLayout*>(this)->layOutParagraph(block);
    }
    const QRectF place = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (paragraphsStandByDirection)
        standByDirection(block);
    return place;
}

void TWordWrapLayout::setParagraphsStandByDirection(bool byDirection)
{
    paragraphsStandByDirection = byDirection;
    requestUpdate();
}

// Every drawing and every caret position asks for the paragraph's place first, after Qt has laid
// it out, so its rows are moved here.
void TWordWrapLayout::standByDirection(const QTextBlock& block) const
{
    const qreal margin = document()->documentMargin();
    const bool rightToLeft = block.text().isRightToLeft();
    QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine row = layout->lineAt(i);
        const qreal x = rightToLeft ? margin + row.width() - row.naturalTextWidth() : margin;
        if (row.x() != x)
            row.setPosition(QPointF(x, row.y()));
    }
}

void TWordWrapLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument* changed = document();
    const QTextBlock first = changed->findBlock(from);
    const QTextBlock last = changed->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    // A change inside one paragraph makes Qt lay it out again at once, and twice over.
    if (first == last && changed->blockCount() == blockCount && laidOutHere(first) &&
        wrapsWords()) {
        const TBusyCursor busy(first.length());
        keepShaped(first);
        layOutParagraph(first);
        requestUpdate();
    } else {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
    blockCount = changed->blockCount();
}

// Otherwise Qt drops a paragraph's shaped text once laid out, and shapes all of it again for every
// cursor move and repaint.
void TWordWrapLayout::keepShaped(const QTextBlock& block)
{
    block.layout()->setCacheEnabled(true);
}

// As QPlainTextDocumentLayout lays out a paragraph, with rows of the same text and place.
void TWordWrapLayout::layOutParagraph(const QTextBlock& block)
{
    QTextDocument* changed = document();
    const qreal margin = changed->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setTextOption(changed->defaultTextOption());
    // A paragraph's layout shows the text being composed in an input method inside it.
    QString text = block.text();
    if (const QString composed = layout->preeditAreaText(); !composed.isEmpty())
        text.insert(layout->preeditAreaPosition(), composed);
    qreal height = 0;
    layout->beginLayout();
    LayOutWordWrapped(*layout, text, EditorRowWidth(*editor.viewport(), *changed),
                      [&](QTextLine& row) {
                          row.setLeadingIncluded(true);
                          row.setPosition(QPointF(margin, height));
                          height += row.height();
                          if (row.leading() < 0)
                              height += std::ceil(row.leading());
                      });
    layout->endLayout();

    const int lineCount = changed->lineCount();
    QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (changed->lineCount() != lineCount)
        emit documentSizeChanged(documentSize());
}
