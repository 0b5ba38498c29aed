#include "TMessageEditor.h"

#include <QKeyEvent>

void TMessageEditor::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    emit keyPress(event);
    if (!event->isAccepted())
        QPlainTextEdit::keyPressEvent(event);
}
