#pragma once

#include "TExactTextEdit.h"

// The plain-text editor of the message. It asks its window about each text about to be typed, by
// a key or an input method's commit, and types the text the window answers. A paste or drop that
// would make a paragraph longer than LongestQuietParagraph asks first.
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
    void dropEvent(QDropEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Off while text dragged inside the editor is moved, which it already holds.
    bool asksBeforeLongParagraphs = true;
    // Whether the user declined the text of the last paste or drop.
    bool declined = false;
};
