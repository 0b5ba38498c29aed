/*
 * Works out how long a paragraph an insertion would make, and asks the user whether to go ahead.
 * The measuring reads the document without changing it, so it can be done before the text goes in.
 */
#include "LongParagraphs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

// What QTextCursor::insertText starts a new paragraph at.
bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

} // namespace

qsizetype LongestParagraphWith(const QTextCursor& at, const QString& text)
{
    const QTextBlock first = at.document()->findBlock(at.selectionStart());
    const QTextBlock last = at.document()->findBlock(at.selectionEnd());
    const qsizetype before = at.selectionStart() - first.position();
    // The last block's length includes its separator, which is not part of the line.
    const qsizetype after = last.position() + last.length() - 1 - at.selectionEnd();
    qsizetype longest = 0;
    qsizetype paragraph = before;
    for (const QChar c : text) {
        // CR LF closes two paragraphs here, but the empty one between cannot raise the maximum.
        if (endsParagraph(c)) {
            longest = std::max(longest, paragraph);
            paragraph = 0;
        } else {
            ++paragraph;
        }
    }
    // Replacing "cd" in "abcdef" with "x\nyz" gives 2 + 1 = 3 for "abx" and 2 + 2 = 4 for "yzef",
    // so the result is 4.
    return std::max(longest, paragraph + after);
}

bool AcceptsLongParagraph(qsizetype length, QWidget* parent)
{
    QMessageBox question(
        QMessageBox::Question, QCoreApplication::applicationName(),
        QStringLiteral("This text makes a paragraph of %L1 characters. A dialog cannot show a "
                       "line that long, and typing in it will be slow.\n\nInsert it anyway?")
            .arg(length),
        QMessageBox::Yes | QMessageBox::No, parent);
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}
