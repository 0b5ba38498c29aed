#include "TWrappingEditor.h"

#include "ErrorBox.h"
#include "TBusyCursor.h"
#include "TWordWrapLayout.h"

#include <QMimeData>

#include <stdexcept>

TWrappingEditor::TWrappingEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    // Set before the layout description applies the font and wrap mode to the document; the font
    // inherited from the window so far is the editor's own, which a new document does not take.
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new TWordWrapLayout(text, *this));
    text->setDefaultFont(font());
    setDocument(text);
}

// Reading another program's clipboard waits for it in an event loop, during which that program
// may quit or the clipboard replace the data behind `source`: it is read once, and only the text
// read goes in.
void TWrappingEditor::insertFromMimeData(const QMimeData* source)
{
    const QString text = source->text();
    ReportingErrors([&] {
        if (text.isNull())
            throw std::runtime_error(
                "Nothing was pasted: the clipboard held no text that could be read");
        const TBusyCursor busy(text.size());
        QMimeData read;
        read.setText(text);
        QPlainTextEdit::insertFromMimeData(&read);
    });
}
