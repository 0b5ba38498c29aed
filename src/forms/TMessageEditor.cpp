#include "TMessageEditor.h"

#include "EditorLines.h"
#include "PastedText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

TMessageEditor::TMessageEditor(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    // As a plain-text editor wraps: a word wider than the row is cut where the row ends.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TMessageEditor::keyPressEvent(QKeyEvent* event)
{
    QString text = event->text();
    if (!text.isEmpty())
        emit keyPress(text);
    if (text == event->text()) {
        QTextEdit::keyPressEvent(event);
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
    QTextEdit::inputMethodEvent(event);
}

QMimeData* TMessageEditor::createMimeDataFromSelection() const
{
    return ExactMimeData(textCursor());
}

void TMessageEditor::insertFromMimeData(const QMimeData* source)
{
    InsertPastedText(source,
                     [this](const QMimeData& read) { QTextEdit::insertFromMimeData(&read); });
}
