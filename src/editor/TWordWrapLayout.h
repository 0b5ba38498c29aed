#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

// The document layout of a plain-text editor that wraps a long paragraph in time linear in its
// length, where Qt's own takes time growing with the square of its longest word, and keeps it
// shaped for drawing. The rows are the ones Qt would make, except that no row ends inside an
// apostrophe pair; other short paragraphs are left to Qt.
class TWordWrapLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    TWordWrapLayout(QTextDocument* document, const QPlainTextEdit& editor);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Stands each paragraph at the side its direction reads from, as GTK's labels do; otherwise
    // every paragraph stands left, as in Qt's own plain-text layout.
    void setParagraphsStandByDirection(bool byDirection);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool wrapsWords() const;
    static void keepShaped(const QTextBlock& block);
    void layOutParagraph(const QTextBlock& block);
    void standByDirection(const QTextBlock& block) const;

    const QPlainTextEdit& editor;
    int blockCount;
    bool paragraphsStandByDirection = false;
};
