/*
 * Builds copied and dragged data from the selection through ExactMimeData.
 */
#include "TExactTextEdit.h"

#include "EditorLines.h"

QMimeData* TExactTextEdit::createMimeDataFromSelection() const
{
    return ExactMimeData(textCursor());
}
