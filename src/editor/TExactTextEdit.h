#pragma once

#include "TWrappingEditor.h"

// A plain-text editor whose copies and drags carry its characters exactly, no-break spaces
// included, as plain text.
class TExactTextEdit : public TWrappingEditor
{
    Q_OBJECT

public:
    using TWrappingEditor::TWrappingEditor;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
