#include "TWrappingEditor.h"

#include "PastedText.h"
#include "RowMoves.h"
#include "TWordWrapLayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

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
    auto* layout = new TWordWrapLayout(text, *this);
    layout->setParagraphsStandByDirection(paragraphsStandByDirection);
    text->setDocumentLayout(layout);
    text->setDefaultFont(font());
    setDocument(text);
    // Later, as the event that asked for it may still hold on to it.
    if (old)
        old->deleteLater();
}

void TWrappingEditor::standParagraphsByDirection()
{
    paragraphsStandByDirection = true;
    static_cast<TWordWrapLayout*>(document()->documentLayout())
        ->setParagraphsStandByDirection(true);
}

void TWrappingEditor::keyPressEvent(QKeyEvent* event)
{
    const bool selects = event->matches(QKeySequence::SelectNextLine) ||
                         event->matches(QKeySequence::SelectPreviousLine);
    const bool down = event->matches(QKeySequence::MoveToNextLine) ||
                      event->matches(QKeySequence::SelectNextLine);
    const bool up = event->matches(QKeySequence::MoveToPreviousLine) ||
                    event->matches(QKeySequence::SelectPreviousLine);
    const bool movesCaret =
        textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable);
    const std::optional<QTextCursor> oneRowAway =
        (up || down) && movesCaret
            ? CaretOneRowAway(*this, down,
                              selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor)
            : std::nullopt;
    QPlainTextEdit::keyPressEvent(event);
    // Qt's own move stands wherever it does as well, to the place it chooses.
    if (!oneRowAway || DoesAsWell(*document(), textCursor().position(), *oneRowAway))
        return;
    setTextCursor(*oneRowAway);
    // As Qt's own keys select, for the middle button to paste.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (oneRowAway->hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

void TWrappingEditor::insertFromMimeData(const QMimeData* source)
{
    InsertPastedText(source,
                     [this](const QMimeData& read) { QPlainTextEdit::insertFromMimeData(&read); });
}
