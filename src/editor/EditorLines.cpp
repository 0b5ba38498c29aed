#include "EditorLines.h"

#include "WordWrap.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// A line separator ends its row on screen but is not part of the line's text.
void appendRow(QStringList& lines, QStringView row)
{
    if (row.endsWith(QChar::LineSeparator))
        row.chop(1);
    lines.append(row.toString());
}

void appendRows(QStringList& lines, const QString& text, const QTextLayout& layout)
{
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        appendRow(lines, QStringView(text).sliced(row.textStart(), row.textLength()));
    }
}

void appendParagraph(QStringList& lines, const QString& text)
{
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf(QChar::LineSeparator, start)) >= 0; start = end + 1)
        lines.append(text.sliced(start, end - start));
    lines.append(start == 0 ? text : text.sliced(start));
}

// Plain paragraphs carry only empty formats; leaving those out spares the layout resolving them.
bool isFormatted(const QTextLayout::FormatRange& range)
{
    return !range.format.properties().isEmpty();
}

// The rows the editor already shows for a paragraph, unless it has not laid it out or is
// composing input-method text inside it.
bool hasCurrentRows(const QTextBlock& block)
{
    const QTextLayout* shown = block.layout();
    return shown->lineCount() > 0 && shown->preeditAreaText().isEmpty();
}

// The lines of an editor's document whose rows are `width` wide, unless it does not wrap.
QStringList documentLines(const QTextDocument* document, bool wraps, qreal width,
                          QPaintDevice* device)
{
    QStringList lines;
    if (document->isEmpty())
        return lines;

    QTextBlock last = document->lastBlock();
    if (last.length() <= 1) // only the closing paragraph mark
        last = last.previous();
    const QTextBlock end = last.next();

    if (!wraps) {
        for (QTextBlock block = document->firstBlock(); block != end; block = block.next())
            appendParagraph(lines, block.text());
        return lines;
    }

    // The editor lays out only the paragraphs it has shown, so lay out every other paragraph
    // here the way its document layout would, without touching the editor's own layouts.
    QTextOption option = document->defaultTextOption();
    QTextLayout layout(QString(), document->defaultFont(), device);
    for (QTextBlock block = document->firstBlock(); block != end; block = block.next()) {
        const QString text = block.text();
        if (hasCurrentRows(block)) {
            appendRows(lines, text, *block.layout());
            continue;
        }
        option.setTextDirection(block.textDirection());
        layout.setTextOption(option);
        layout.setText(text);
        const QList<QTextLayout::FormatRange> formats = block.textFormats();
        if (std::any_of(formats.begin(), formats.end(), isFormatted))
            layout.setFormats(formats);
        else
            layout.clearFormats();
        layout.beginLayout();
        LayOutWordWrapped(layout, text, width);
        layout.endLayout();
        appendRows(lines, text, layout);
    }
    return lines;
}

} // namespace

QStringList EditorLines(const QPlainTextEdit& editor)
{
    const QTextDocument* document = editor.document();
    return documentLines(document, editor.lineWrapMode() != QPlainTextEdit::NoWrap,
                         EditorRowWidth(*editor.viewport(), *document), editor.viewport());
}

QString ExactText(const QTextCursor& selection)
{
    QString text = selection.selectedText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

QMimeData* ExactMimeData(const QTextCursor& selection)
{
    auto* data = new QMimeData;
    data->setText(ExactText(selection));
    return data;
}

QString ExactText(const QPlainTextEdit& editor)
{
    QTextCursor whole(editor.document());
    whole.select(QTextCursor::Document);
    return ExactText(whole);
}
