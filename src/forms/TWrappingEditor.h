#pragma once

#include <QPlainTextEdit>

// A plain-text editor that wraps a paragraph without spaces as quickly as one with them, and pastes
// as InsertPastedText does.
class TWrappingEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TWrappingEditor(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
