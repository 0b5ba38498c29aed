/*
 * Makes a reader that holds the document's pointer and the block's position and length as they are
 * now, so it must not be used after an edit.
 */
#include "BlockText.h"

#include <QTextBlock>
#include <QTextDocument>

ParagraphReader BlockReader(const QTextBlock& block)
{
    const QTextDocument* document = block.document();
    const int position = block.position();
    const qsizetype length = block.length() - 1;
    return [=](qsizetype start, qsizetype count) {
        // With 10 characters, asking for 5 from 8 gives 2.
        count = std::clamp<qsizetype>(length - start, 0, count);
        QString text(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            text[i] = document->characterAt(int(position + start + i));
        return text;
    };
}
