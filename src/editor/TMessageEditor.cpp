#include "TMessageEditor.h"

#include "LongParagraphs.h"
#include "PastedText.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

void TMessageEditor::keyPressEvent(QKeyEvent* event)
{
    QString text = event->text();
    if (!text.isEmpty())
        emit keyPress(text);
    if (text == event->text()) {
        TExactTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // With Ctrl, Alt or Meta the key is a command rather than typing: it cannot type another
    // text, so one the handler changes types nothing.
    const Qt::KeyboardModifiers typing =
        Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    if (!(event->modifiers() & ~typing))
        insertPlainText(text);
}

// Dead keys, compose sequences and input methods deliver typed text here rather than as keys.
void TMessageEditor::inputMethodEvent(QInputMethodEvent* event)
{
    QString text = event->commitString();
    if (!text.isEmpty()) {
        emit keyPress(text);
        if (text != event->commitString())
            event->setCommitString(text, event->replacementStart(), event->replacementLength());
    }
    TExactTextEdit::inputMethodEvent(event);
}

void TMessageEditor::dropEvent(QDropEvent* event)
{
    // Qt removes the text moved before it inserts it again, so a "No" would lose it.
    const bool fromHere = event->source() == this || event->source() == viewport();
    const QScopedValueRollback asking(asksBeforeLongParagraphs, !fromHere);
    const QScopedValueRollback answered(declined, false);
    TExactTextEdit::dropEvent(event);
    // Taken as a move, the drop would have its source delete the text that was not inserted.
    if (declined) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void TMessageEditor::insertFromMimeData(const QMimeData* source)
{
    InsertPastedText(
        source, [this](const QMimeData& read) { QPlainTextEdit::insertFromMimeData(&read); },
        [this](const QString& text) {
            if (!asksBeforeLongParagraphs)
                return true;
            const qsizetype length = LongestParagraphWith(textCursor(), text);
            declined = length > LongestQuietParagraph && !AcceptsLongParagraph(length, this);
            return !declined;
        });
}
