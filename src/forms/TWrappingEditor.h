#pragma once

#include <QPlainTextEdit>

// A plain-text editor that wraps a paragraph without spaces as quickly as one with them.
class TWrappingEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TWrappingEditor(QWidget* parent = nullptr);
};
