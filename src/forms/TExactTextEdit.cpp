/*
 * Fills copies and drags with the selection's ExactText and no HTML.
 */
#include "TExactTextEdit.h"

#include "EditorLines.h"

#include <QMimeData>

QMimeData* TExactTextEdit::createMimeDataFromSelection() const
{
    // The caller takes ownership.
    auto* data = new QMimeData;
    data->setText(ExactText(textCursor()));
    return data;
}
