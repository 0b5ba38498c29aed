#pragma once

#include <QPlainTextEdit>

// A plain-text editor whose copies and drags carry its characters exactly, no-break spaces
// included, as plain text.
class TExactTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
