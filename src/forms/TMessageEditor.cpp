#include "TMessageEditor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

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
