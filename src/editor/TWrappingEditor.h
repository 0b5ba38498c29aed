#pragma once

#include <QPlainTextEdit>

// A plain-text editor that wraps a paragraph without spaces as quickly as one with them, pastes
// as InsertPastedText does, and moves Up and Down one row per press in every script.
class TWrappingEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TWrappingEditor(QWidget* parent = nullptr);

    // Empties the editor and its undo history and gives back the memory they held, which a
    // cleared document keeps for the text and undo steps it once had.
    void startAfresh();

    // Each paragraph stands at the side its direction reads from, right for Hebrew or Arabic.
    void standParagraphsByDirection();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool paragraphsStandByDirection = false;
};
