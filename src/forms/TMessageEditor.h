#pragma once

#include "TExactTextEdit.h"

// A text editor that offers each key press and each input method commit to its window before
// handling it itself.
class TMessageEditor : public TExactTextEdit
{
    Q_OBJECT

public:
    using TExactTextEdit::TExactTextEdit;

signals:
    // A handler that accepts the event swallows the key.
    void keyPress(QKeyEvent* event);
    // A handler may change the text the input method commits.
    void inputMethod(QInputMethodEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
