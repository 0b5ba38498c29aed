#pragma once

#include <QPlainTextEdit>

// A plain-text editor that wraps a paragraph without spaces as quickly as one with them, and shows
// the busy cursor while a large paste goes in. A paste reads the clipboard once and inserts what it
// read; when it read nothing, it inserts nothing and says so.
class TWrappingEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TWrappingEditor(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
