#pragma once

#include "ParagraphRows.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QHash>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

// The document layout of a plain-text editor whose paragraphs may be megabytes long. Every row is
// as high as the font's rows; paragraphs of ordinary length are laid out by Qt, with the rows Qt
// would make but for the apostrophe pairs that LayOutWordWrapped keeps whole. A long paragraph is
// kept in pieces (ParagraphRows), so that a change lays out again only the rows it moves; its
// caret is drawn by the editor, which moves it with the positions this layout answers.
class TRowLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    explicit TRowLayout(QTextDocument* document);

    static bool isLong(const QTextBlock& block);
    // The rows of a long paragraph laid out with word wrap on, if it is one.
    static const ParagraphRows* wrappedRows(const QTextBlock& block);
    bool holdsLongParagraphs() const;

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    qreal rowPitch() const { return pitch; }
    // The caret at a document position, in document coordinates.
    QRectF caretRect(int position) const;
    // Where the row holding a position begins and where the End key puts the caret in it.
    int rowStart(int position) const;
    int rowEnd(int position) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Row
    {
        QTextBlock block;
        int index; // in the paragraph
    };

    PieceRules rules() const;
    qreal rowWidth() const;
    void layOutAll();
    void layOutBlock(const QTextBlock& block);
    QRectF changedInside(const QTextBlock& block, int from, int removed, int added);
    qreal blockTop(const QTextBlock& block) const;
    Row rowAt(qreal y) const;
    const QTextLayout& pieceLayout(const QTextBlock& block, qsizetype piece) const;
    void drawLongBlock(QPainter* painter, const QTextBlock& block, const PaintContext& context);
    void sizeChanged();

    QFont shownFont;
    qreal pitch = 0;
    qreal widest = 0;
    QSizeF lastSize;
    int blockCount = 0;
    std::shared_ptr<int> longParagraphs = std::make_shared<int>(0);
    mutable QCache<QString, QTextLayout> pieceLayouts{512};
    // The text of the pieces read since the document last changed: the caret, the input method
    // and the painting each ask for the same few.
    struct PieceRead
    {
        int block;
        qsizetype start;
        qsizetype end;

        bool operator==(const PieceRead&) const = default;
        friend size_t qHash(const PieceRead& read, size_t seed = 0)
        {
            return qHashMulti(seed, read.block, read.start, read.end);
        }
    };
    mutable QHash<PieceRead, QString> readPieces;
};
