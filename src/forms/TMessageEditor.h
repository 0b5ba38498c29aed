#pragma once

#include <QPlainTextEdit>

// A text editor that offers each key press to its window before handling it itself.
class TMessageEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    // A handler that accepts the event swallows the key.
    void keyPress(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
