#include "TWrappingEditor.h"

#include "PastedText.h"
#include "TWordWrapLayout.h"

TWrappingEditor::TWrappingEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    startAfresh();
}

void TWrappingEditor::startAfresh()
{
    // Qt deletes the document it made itself when given another; this editor's own it leaves.
    QTextDocument* old = document()->parent() == this ? document() : nullptr;
    // Set before the layout description applies the font and wrap mode to the document; the font
    // inherited from the window so far is the editor's own, which a new document does not take.
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new TWordWrapLayout(text, *this));
    text->setDefaultFont(font());
    setDocument(text);
    // Later, as the event that asked for it may still hold on to it.
    if (old)
        old->deleteLater();
}

void TWrappingEditor::insertFromMimeData(const QMimeData* source)
{
    InsertPastedText(source,
                     [this](const QMimeData& read) { QPlainTextEdit::insertFromMimeData(&read); });
}
