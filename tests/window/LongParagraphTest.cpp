// The message editor in paragraphs too long for Qt to lay out at every key, against Qt's own
// plain-text editor holding the same text at the same width and font: the rows, the caret's moves,
// the edits and their undo steps, clicks and input methods must be those the user knows.

#include "NamedCase.h"
#include "TMessageEditor.h"
#include "TRowLayout.h"
#include "TWrappingEditor.h"
#include "TestEditors.h"

#include <QInputMethodEvent>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const EditorSetup wrapped{QFont(QStringLiteral("DejaVu Sans"), 10), 420, true};
const EditorSetup unwrapped{QFont(QStringLiteral("DejaVu Sans"), 10), 420, false};

// Sentences with spaces, apostrophe pairs and a no-break space now and then.
QString sentences(int length)
{
    const QString words = QStringLiteral("Delete the user''s file now? It can't be undone, "
                                         "so keep a copy\u00A0first. ");
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words.mid(i % 7);
    return text.left(length);
}

QString withoutSpaces(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + (i * 7 + i / 26) % 26);
    return text;
}

// Letters with combining accents and characters beyond the basic plane, which no caret may part.
// Qt's own layout shapes a paragraph in runs of 4096 characters, and a cluster cut there comes out
// wider; the text keeps its clusters off that place, so that Qt's rows are the ones to match.
QString clusters(int length)
{
    QString text = QStringLiteral("xy");
    while (text.size() < length)
        text += QStringLiteral("re\u0301sume\u0301 \U0001F600 cafe\u0301 ");
    return text;
}

// Rows ended by line separators as well as by wrapping.
QString separated(int length)
{
    QString text = sentences(length);
    for (int i = 500; i < text.size(); i += 700)
        text[i] = QChar::LineSeparator;
    return text;
}

TRowLayout& rowLayout(const TMessageEditor& editor)
{
    return *qobject_cast<TRowLayout*>(editor.document()->documentLayout());
}

// Where Qt's editor shows each position: its row counted from the document's top, and its x.
struct Place
{
    int row;
    qreal x;
};

Place qtPlace(const QPlainTextEdit& editor, int position)
{
    const QTextDocument* text = editor.document();
    // Asking for a paragraph's place makes the editor lay it out as it shows it.
    QAbstractTextDocumentLayout* layout = text->documentLayout();
    int row = 0;
    QTextBlock block = text->firstBlock();
    for (; !block.contains(position) && block.next().isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        row += block.layout()->lineCount();
    }
    layout->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return {row + line.lineNumber(), line.cursorToX(position - block.position())};
}

Place ourPlace(const TMessageEditor& editor, int position)
{
    const TRowLayout& layout = rowLayout(editor);
    const QRectF caret = layout.caretRect(position);
    const qreal margin = editor.document()->documentMargin();
    return {int(std::lround((caret.top() - margin) / layout.rowPitch())), caret.left()};
}

// Every position is on the row Qt's editor shows it on; with word wrap on, where Qt shows it
// across the row. Unwrapped rows are drawn in pieces, each shaped on its own, so x may drift by
// the kerning at a cut.
void expectRowsAsQt(const TMessageEditor& editor, const EditorSetup& setup)
{
    // The raw text keeps the no-break spaces and line separators that toPlainText() changes.
    const auto qt = makeEditor<TWrappingEditor>(setup, editor.document()->toRawText());
    const int end = editor.document()->characterCount() - 1;
    ASSERT_EQ(qt->document()->characterCount() - 1, end);
    int wrongRows = 0;
    for (int position = 0; position <= end; ++position) {
        const Place ours = ourPlace(editor, position);
        const Place theirs = qtPlace(*qt, position);
        if (ours.row != theirs.row && ++wrongRows < 5)
            ADD_FAILURE() << "position " << position << ": row " << ours.row << ", Qt "
                          << theirs.row;
        if (setup.wrap && std::abs(ours.x - theirs.x) > 0.5 && ++wrongRows < 5)
            ADD_FAILURE() << "position " << position << ": x " << ours.x << ", Qt " << theirs.x;
    }
    EXPECT_EQ(wrongRows, 0);
}

struct RowsCase : NamedRow
{
    QString (*text)(int);
    int length;
    bool wrap;
    bool edits = true; // whether edits may move a cluster onto Qt's cut
};

class Rows : public testing::TestWithParam<RowsCase>
{
};

} // namespace

TEST_P(Rows, AreQtsRowsBeforeAndAfterEdits)
{
    const RowsCase& c = GetParam();
    const EditorSetup& setup = c.wrap ? wrapped : unwrapped;
    const QString text = QStringLiteral("A short first line.\n") + c.text(c.length) +
                         QStringLiteral("\nAnd a short last one.");
    const auto editor = makeEditor<TMessageEditor>(setup, text);
    ASSERT_TRUE(TRowLayout::isLong(editor->document()->findBlockByNumber(1)));
    expectRowsAsQt(*editor, setup);
    if (!c.edits)
        return;

    // Edits at the paragraph's start, middle and end, typing and deleting across its rows.
    editor->setFocus();
    const int start = editor->document()->findBlockByNumber(1).position();
    for (const int at : {start, start + c.length / 2, start + c.length - 1}) {
        QTextCursor caret = editor->textCursor();
        caret.setPosition(at);
        editor->setTextCursor(caret);
        QTest::keyClicks(editor.get(), QStringLiteral("Wide words here"));
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(editor.get(), Qt::Key_Backspace);
        QTest::keyClick(editor.get(), Qt::Key_Delete);
        QTest::keyClicks(editor.get(), QStringLiteral("x"));
    }
    expectRowsAsQt(*editor, setup);
}

INSTANTIATE_TEST_SUITE_P(
    LongParagraph, Rows,
    testing::Values(RowsCase{"Sentences", &sentences, 6000, true},
                    RowsCase{"SentencesUnwrapped", &sentences, 6000, false},
                    RowsCase{"WithoutSpaces", &withoutSpaces, 6000, true},
                    RowsCase{"WithoutSpacesUnwrapped", &withoutSpaces, 6000, false},
                    RowsCase{"Clusters", &clusters, 6000, true, false},
                    RowsCase{"ClustersUnwrapped", &clusters, 6000, false},
                    RowsCase{"LineSeparators", &separated, 6000, true},
                    RowsCase{"LineSeparatorsUnwrapped", &separated, 6000, false},
                    // Deleting takes it under the length laid out in pieces, typing back over.
                    RowsCase{"AtTheLongLength", &sentences, 4100, true}),
    NamedCase());
