#include "TMessageEditor.h"

#include <QKeyEvent>

void TMessageEditor::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    emit keyPress(event);
    if (!event->isAccepted())
        TExactTextEdit::keyPressEvent(event);
}

void TMessageEditor::inputMethodEvent(QInputMethodEvent* event)
{
    emit inputMethod(event);
    TExactTextEdit::inputMethodEvent(event);
}
