#pragma once

#include <QPlainTextEdit>

// A plain-text editor that wraps a paragraph without spaces as quickly as one with them, and pastes
// as InsertPastedText does.
class TWrappingEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TWrappingEditor(QWidget* parent = nullptr);

    // Empties the editor and its undo history and gives back the memory they held, which a
    // cleared document keeps for the text and undo steps it once had.
    void startAfresh();

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
