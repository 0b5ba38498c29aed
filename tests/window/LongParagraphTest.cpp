// The message editor in paragraphs too long for Qt to lay out at every key, against Qt's own
// plain-text editor holding the same text at the same width and font: the rows, the caret's moves,
// the edits and their undo steps, clicks and input methods must be those the user knows.

#include "EditorLines.h"
#include "NamedCase.h"
#include "TMessageEditor.h"
#include "TRowLayout.h"
#include "TWrappingEditor.h"
#include "TestEditors.h"
#include "TestTexts.h"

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
    QString text = Sentences(length);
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
void expectRowsAsQt(const TMessageEditor& editor, const EditorSetup& setup, bool acrossToo = true)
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
        if (setup.wrap && acrossToo && std::abs(ours.x - theirs.x) > 0.5 && ++wrongRows < 5)
            ADD_FAILURE() << "position " << position << ": x " << ours.x << ", Qt " << theirs.x;
    }
    EXPECT_EQ(wrongRows, 0);
    // And "Generate Code" reads the lines the user sees.
    EXPECT_EQ(EditorLines(editor), EditorLines(*qt));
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
    testing::Values(RowsCase{"Sentences", &Sentences, 6000, true},
                    RowsCase{"SentencesUnwrapped", &Sentences, 6000, false},
                    RowsCase{"WithoutSpaces", &WithoutSpaces, 6000, true},
                    RowsCase{"WithoutSpacesUnwrapped", &WithoutSpaces, 6000, false},
                    RowsCase{"Clusters", &clusters, 6000, true, false},
                    RowsCase{"ClustersUnwrapped", &clusters, 6000, false},
                    RowsCase{"LineSeparators", &separated, 6000, true},
                    RowsCase{"LineSeparatorsUnwrapped", &separated, 6000, false},
                    // Deleting takes it under the length laid out in pieces, typing back over.
                    RowsCase{"AtTheLongLength", &Sentences, 4100, true}),
    NamedCase());

namespace {

// A key, or text typed key by key.
struct Stroke
{
    QKeyCombination key;
    QString typed;
};

Stroke key(QKeyCombination combination)
{
    return {combination, {}};
}

Stroke type(const char* text)
{
    return {{}, QString::fromUtf8(text)};
}

void press(QWidget* editor, const Stroke& stroke)
{
    if (!stroke.typed.isEmpty())
        QTest::keyClicks(editor, stroke.typed);
    else
        QTest::keyClick(editor, stroke.key.key(), stroke.key.keyboardModifiers());
}

struct KeysCase : NamedRow
{
    QString (*text)(int);
    bool wrap;
    int caret; // from the paragraph's start; negative from its end
    std::vector<Stroke> strokes;
    // Qt's layout of a whole paragraph sets a tab's stop apart from where its short paragraphs
    // do; a long paragraph keeps the short paragraphs' stops.
    bool typesTabs = false;
};

class Keys : public testing::TestWithParam<KeysCase>
{
};

// What a user sees of an editor after keys: its text and selection.
struct Seen
{
    QString text;
    int anchor;
    int position;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* os)
{
    *os << "anchor " << seen.anchor << ", caret " << seen.position << ", " << seen.text.size()
        << " characters";
}

// Where two texts part, for a failure to show instead of megabytes.
qsizetype firstDifference(const QString& a, const QString& b)
{
    const auto [i, j] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return i == a.end() && j == b.end() ? -1 : i - a.begin();
}

template <typename Editor> Seen seen(const Editor& editor)
{
    const QTextCursor cursor = editor.textCursor();
    return {editor.document()->toRawText(), cursor.anchor(), cursor.position()};
}

template <typename Editor> void placeCaret(Editor& editor, int caret)
{
    QTextCursor cursor = editor.textCursor();
    const QTextBlock paragraph = editor.document()->findBlockByNumber(1);
    cursor.setPosition(caret >= 0 ? paragraph.position() + caret
                                  : paragraph.position() + paragraph.length() - 1 + caret);
    editor.setTextCursor(cursor);
    editor.setFocus();
}

} // namespace

// Each key moves, selects and edits as in Qt's own editor, and the edits undo in the same steps.
TEST_P(Keys, MoveAndEditAsInQtsEditor)
{
    const KeysCase& c = GetParam();
    const EditorSetup& setup = c.wrap ? wrapped : unwrapped;
    const QString text = QStringLiteral("First line.\n") + c.text(6000) + QStringLiteral("\nLast.");
    const auto ours = makeEditor<TMessageEditor>(setup, text);
    const auto qt = makeEditor<TWrappingEditor>(setup, text);
    ours->setTabChangesFocus(false);
    qt->setTabChangesFocus(false);
    placeCaret(*ours, c.caret);
    placeCaret(*qt, c.caret);
    for (std::size_t i = 0; i < c.strokes.size(); ++i) {
        press(ours.get(), c.strokes[i]);
        press(qt.get(), c.strokes[i]);
        ASSERT_EQ(seen(*ours), seen(*qt)) << "after stroke " << i;
    }
    expectRowsAsQt(*ours, setup, !c.typesTabs);
    int steps = 0;
    while (qt->document()->isUndoAvailable()) {
        ASSERT_TRUE(ours->document()->isUndoAvailable()) << "undo step " << steps;
        ours->undo();
        qt->undo();
        ASSERT_EQ(firstDifference(seen(*ours).text, seen(*qt).text), -1) << "undo step " << steps;
        ++steps;
    }
    EXPECT_FALSE(ours->document()->isUndoAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    LongParagraph, Keys,
    testing::Values(
        KeysCase{"TypingAndBackspaceAtTheEnd",
                 &Sentences,
                 true,
                 0,
                 {key(Qt::ControlModifier | Qt::Key_End), type("abc"), key(Qt::Key_Backspace),
                  key(Qt::Key_Backspace), type("d e")}},
        KeysCase{"TypingInTheMiddleThenMovingAndTypingAgain",
                 &Sentences,
                 true,
                 3000,
                 {type("one"), key(Qt::Key_Left), key(Qt::Key_Left), type("two"),
                  key(Qt::Key_Right), key(Qt::Key_Right), type("three")}},
        KeysCase{"DeletingForwardAndBack",
                 &Sentences,
                 true,
                 2000,
                 {key(Qt::Key_Delete), key(Qt::Key_Delete), key(Qt::Key_Backspace),
                  key(Qt::Key_Delete), type("x"), key(Qt::Key_Delete)}},
        KeysCase{"Words",
                 &Sentences,
                 true,
                 2500,
                 {key(Qt::ControlModifier | Qt::Key_Left), key(Qt::ControlModifier | Qt::Key_Left),
                  key(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Right),
                  key(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Right), type("W"),
                  key(Qt::ControlModifier | Qt::Key_Right),
                  key(Qt::ControlModifier | Qt::Key_Backspace),
                  key(Qt::ControlModifier | Qt::Key_Delete)}},
        KeysCase{"RowsUpAndDownKeepTheirPlaceAcross",
                 &Sentences,
                 true,
                 3010,
                 {key(Qt::Key_Up), key(Qt::Key_Up), key(Qt::Key_Up), key(Qt::Key_Down),
                  key(Qt::ShiftModifier | Qt::Key_Down), type("r")}},
        KeysCase{"HomeAndEndOfRows",
                 &Sentences,
                 true,
                 1500,
                 {key(Qt::Key_End), type("e"), key(Qt::Key_Home), type("h"),
                  key(Qt::ShiftModifier | Qt::Key_End), key(Qt::Key_Delete), key(Qt::Key_Down),
                  key(Qt::Key_End)}},
        KeysCase{"OutOfTheParagraphAndBack",
                 &Sentences,
                 true,
                 30,
                 {key(Qt::Key_Up), key(Qt::Key_Up), key(Qt::Key_Down), key(Qt::Key_Down),
                  key(Qt::ControlModifier | Qt::Key_Home), key(Qt::Key_Down), type("x")}},
        KeysCase{"LastRowsAndTheDocumentEnd",
                 &Sentences,
                 true,
                 -20,
                 {key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Up),
                  key(Qt::ShiftModifier | Qt::Key_Down), key(Qt::ShiftModifier | Qt::Key_Down),
                  key(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Home)}},
        KeysCase{"WithoutSpaces",
                 &WithoutSpaces,
                 true,
                 3333,
                 {key(Qt::Key_Up), key(Qt::Key_End), type("z"), key(Qt::Key_Down),
                  key(Qt::Key_Home), key(Qt::ControlModifier | Qt::Key_Right), type("y"),
                  key(Qt::Key_Backspace)}},
        KeysCase{"ClustersAreNeverParted",
                 &clusters,
                 true,
                 3001,
                 {key(Qt::Key_Right), key(Qt::Key_Right), key(Qt::Key_Right), key(Qt::Key_Right),
                  key(Qt::Key_Delete), key(Qt::Key_Left), key(Qt::Key_Left), key(Qt::Key_Left),
                  key(Qt::Key_Backspace), key(Qt::ShiftModifier | Qt::Key_Left), type("q")}},
        KeysCase{"LineSeparators",
                 &separated,
                 true,
                 495,
                 {key(Qt::Key_End), key(Qt::Key_Right), key(Qt::Key_Up), key(Qt::Key_End),
                  key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Home), type("s")}},
        KeysCase{"Unwrapped",
                 &separated,
                 false,
                 1000,
                 {key(Qt::Key_End), type("e"), key(Qt::Key_Home), key(Qt::Key_Up),
                  key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::ShiftModifier | Qt::Key_End),
                  key(Qt::Key_Delete), type("u"), key(Qt::Key_Backspace)}},
        KeysCase{"TabTypesATab", &Sentences, true, 100, {key(Qt::Key_Tab), type("t")}, true}),
    NamedCase());

namespace {

struct ClickCase : NamedRow
{
    bool wrap;
    QPoint at; // in the viewport
};

class Clicks : public testing::TestWithParam<ClickCase>
{
};

} // namespace

// A click puts the caret where Qt's editor puts it for the same place on the same rows.
TEST_P(Clicks, PutTheCaretWhereQtsEditorDoes)
{
    const ClickCase& c = GetParam();
    const EditorSetup& setup = c.wrap ? wrapped : unwrapped;
    const QString text = QStringLiteral("First line.\n") + separated(6000);
    const auto ours = makeEditor<TMessageEditor>(setup, text);
    const auto qt = makeEditor<TWrappingEditor>(setup, text);
    QTest::mouseClick(ours->viewport(), Qt::LeftButton, {}, c.at);
    QTest::mouseClick(qt->viewport(), Qt::LeftButton, {}, c.at);
    EXPECT_EQ(seen(*ours), seen(*qt));
}

INSTANTIATE_TEST_SUITE_P(LongParagraph, Clicks,
                         testing::Values(ClickCase{"InARow", true, {120, 60}},
                                         ClickCase{"PastTheEndOfAWrappedRow", true, {415, 45}},
                                         ClickCase{"BeforeARow", true, {1, 80}},
                                         ClickCase{"OnTheShortLine", true, {30, 8}},
                                         ClickCase{"UnwrappedInARow", false, {200, 30}},
                                         ClickCase{"UnwrappedPastARow", false, {415, 25}}),
                         NamedCase());

// The view follows the caret through a long paragraph, and a page key moves it a page of rows
// and scrolls by a page, as Qt's editor does.
TEST(LongParagraph, TheViewFollowsTheCaretAndPages)
{
    const auto editor = makeEditor<TMessageEditor>(wrapped, Sentences(20000), 200);
    editor->setFocus();
    QScrollBar* scroll = editor->verticalScrollBar();
    const TRowLayout& layout = rowLayout(*editor);
    const auto caretShown = [&] {
        const QRectF caret = layout.caretRect(editor->textCursor().position());
        return caret.top() >= scroll->value() &&
               caret.bottom() <= scroll->value() + editor->viewport()->height();
    };
    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_GT(scroll->value(), 0);
    EXPECT_TRUE(caretShown());
    QTest::keyClicks(editor.get(), QStringLiteral(" and more words typed at the end"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(caretShown());

    QTest::keyClick(editor.get(), Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_LE(scroll->value(), editor->document()->documentMargin());
    const int top = scroll->value();
    const int rowsPerPage = int(std::ceil(editor->viewport()->height() / layout.rowPitch()));
    const qreal before = layout.caretRect(editor->textCursor().position()).top();
    QTest::keyClick(editor.get(), Qt::Key_PageDown);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(layout.caretRect(editor->textCursor().position()).top() - before,
                     rowsPerPage * layout.rowPitch());
    EXPECT_EQ(scroll->value(), top + scroll->pageStep());
    EXPECT_TRUE(caretShown());
    QTest::keyClick(editor.get(), Qt::Key_PageUp);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(layout.caretRect(editor->textCursor().position()).top(), before);
}

// An input method composes and commits in a long paragraph as in a short one, and is told of the
// text around the caret, not of the whole paragraph.
TEST(LongParagraph, InputMethodsComposeAndReadAroundTheCaret)
{
    const QString paragraph = Sentences(9000);
    const auto editor = makeEditor<TMessageEditor>(wrapped, paragraph);
    editor->setFocus();
    QTextCursor caret = editor->textCursor();
    caret.setPosition(5000);
    editor->setTextCursor(caret);
    QCoreApplication::processEvents();

    const QString around = editor->inputMethodQuery(Qt::ImSurroundingText).toString();
    const int at = editor->inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_LT(around.size(), 2000);
    EXPECT_EQ(around.left(at), paragraph.mid(5000 - at, at));
    EXPECT_EQ(around.mid(at), paragraph.mid(5000, around.size() - at));
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImTextBeforeCursor).toString(), around.left(at));
    const QRectF shown = editor->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_TRUE(QRectF(editor->viewport()->rect()).contains(shown.center()));

    QInputMethodEvent accent(QStringLiteral("\u00B4"), {});
    QCoreApplication::sendEvent(editor.get(), &accent);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00E9t\u00E9"), -1, 1);
    QCoreApplication::sendEvent(editor.get(), &commit);
    QString expected = paragraph;
    expected.replace(4999, 1, QStringLiteral("\u00E9t\u00E9"));
    EXPECT_EQ(editor->document()->toRawText(), expected);
    EXPECT_EQ(editor->textCursor().position(), 5002);
    editor->undo();
    EXPECT_EQ(editor->document()->toRawText(), paragraph);
}

// The window's answer to a typed text goes in, in a long paragraph as in a short one.
TEST(LongParagraph, TypesTheTextTheHandlerAnswers)
{
    const auto editor = makeEditor<TMessageEditor>(wrapped, Sentences(6000));
    QObject::connect(editor.get(), &TMessageEditor::keyPress,
                     [](QString& text) { text.replace(u'\'', QStringLiteral("''")); });
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.get(), QStringLiteral("it's"));
    EXPECT_TRUE(editor->document()->toRawText().endsWith(QStringLiteral("it''s")));
    editor->undo();
    EXPECT_EQ(editor->document()->toRawText(), Sentences(6000));
}
