#include "TWrappingEditor.h"

#include "TWordWrapLayout.h"

TWrappingEditor::TWrappingEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    // Set before the layout description applies the font and wrap mode to the document.
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new TWordWrapLayout(text, *this));
    setDocument(text);
}
