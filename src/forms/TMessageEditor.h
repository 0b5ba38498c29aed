#pragma once

#include "TExactTextEdit.h"

// A text editor that asks its window about each text about to be typed, by a key or an input
// method's commit, and types the text the window answers.
class TMessageEditor : public TExactTextEdit
{
    Q_OBJECT

public:
    using TExactTextEdit::TExactTextEdit;

signals:
    // A handler may change the text, or empty it to type nothing.
    void keyPress(QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
