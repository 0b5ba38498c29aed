// The message editor against Qt's own plain-text editor holding the same text at the same width
// and font, side by side in one window: in every script the rows, the caret's places, the keys'
// moves and edits, the selection drawn, double clicks and undo are the ones Qt gives.

#include "EditorLines.h"
#include "NamedCase.h"
#include "TMessageEditor.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

constexpr int editorWidth = 420;
constexpr int editorHeight = 300;

struct ScriptCase : NamedRow
{
    const char* pattern; // repeated to the length
    int length;
    bool wrap = true;
    bool qtMissesPlaces = false; // Qt's Up or Down misses a row, or a character beside the column
};

// The pattern repeated to `length` characters, never ending inside a surrogate pair.
QString repeated(const char* pattern, int length)
{
    const QString piece = QString::fromUtf8(pattern);
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// What the user sees of an editor: its text and selection.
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

Seen seen(const QPlainTextEdit& editor)
{
    const QTextCursor cursor = editor.textCursor();
    return {editor.document()->toRawText(), cursor.anchor(), cursor.position()};
}

// Each paragraph's rows as their first position and length, laid out as the editor shows them.
QStringList rows(const QPlainTextEdit& editor)
{
    QStringList found;
    const QTextDocument* text = editor.document();
    for (QTextBlock block = text->firstBlock(); block.isValid(); block = block.next()) {
        text->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            found << QStringLiteral("%1+%2")
                         .arg(block.position() + layout->lineAt(i).textStart())
                         .arg(layout->lineAt(i).textLength());
    }
    return found;
}

// The row that shows a place, of rows listed as `rows` gives them; a row's end is the next one's
// start.
int rowOf(const QStringList& rows, int place)
{
    int row = 0;
    while (row + 1 < rows.size() && rows[row + 1].section(u'+', 0, 0).toInt() <= place)
        ++row;
    return row;
}

int caretX(const QPlainTextEdit& editor, int place)
{
    QTextCursor at(editor.document());
    at.setPosition(place);
    return editor.cursorRect(at).x();
}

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

// Moves by characters, words, rows and pages, selects, types, deletes: in a right-to-left
// paragraph Right and Left go the way the text reads on screen.
const Stroke strokes[] = {
    key(Qt::Key_Right),
    key(Qt::Key_Right),
    key(Qt::Key_Right),
    key(Qt::Key_Left),
    key(Qt::ControlModifier | Qt::Key_Right),
    key(Qt::ControlModifier | Qt::Key_Right),
    key(Qt::ControlModifier | Qt::Key_Left),
    key(Qt::Key_Down),
    key(Qt::Key_Down),
    key(Qt::Key_Up),
    key(Qt::Key_End),
    key(Qt::Key_Home),
    key(Qt::ShiftModifier | Qt::Key_Right),
    key(Qt::ShiftModifier | Qt::Key_Right),
    key(Qt::ShiftModifier | Qt::Key_Down),
    key(Qt::ShiftModifier | Qt::Key_Left),
    type("xyz"),
    key(Qt::Key_Backspace),
    key(Qt::Key_Backspace),
    key(Qt::Key_Delete),
    key(Qt::ControlModifier | Qt::Key_Backspace),
    key(Qt::Key_PageDown),
    key(Qt::Key_PageUp),
    key(Qt::Key_Tab),
    key(Qt::ControlModifier | Qt::Key_End),
    key(Qt::ShiftModifier | Qt::Key_Up),
    key(Qt::Key_Delete),
    key(Qt::ControlModifier | Qt::Key_Home),
    key(Qt::Key_Down),
    type("q"),
};

bool movesOneRow(const Stroke& stroke)
{
    return stroke.key.key() == Qt::Key_Up || stroke.key.key() == Qt::Key_Down;
}

void press(QWidget* editor, const Stroke& stroke)
{
    if (!stroke.typed.isEmpty())
        QTest::keyClicks(editor, stroke.typed);
    else
        QTest::keyClick(editor, stroke.key.key(), stroke.key.keyboardModifiers());
}

class EveryScript : public testing::TestWithParam<ScriptCase>
{
protected:
    void SetUp() override
    {
        const ScriptCase& c = GetParam();
        text = QStringLiteral("A short first line.\n") + repeated(c.pattern, c.length) +
               QStringLiteral("\nAnd a short last one.");
        window.resize(2 * editorWidth + 10, editorHeight + 30);
        ours = place(new TMessageEditor(&window), 0);
        qt = place(new QPlainTextEdit(&window), editorWidth + 10);
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, editorHeight, 100, 25);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Connected only now: the text put in above is not a change the user made.
        QObject::connect(ours, &QPlainTextEdit::textChanged, [this] { ++changes; });
    }

    template <typename Editor> Editor* place(Editor* editor, int x)
    {
        editor->setFrameStyle(QFrame::NoFrame);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        editor->setTabChangesFocus(false);
        editor->setLineWrapMode(GetParam().wrap ? QPlainTextEdit::WidgetWidth
                                                : QPlainTextEdit::NoWrap);
        editor->setPlainText(text);
        editor->setGeometry(x, 0, editorWidth, editorHeight);
        return editor;
    }

    // Both editors' views as the user sees them once the focus has left them, caret and all.
    void expectTheSameDrawn(const char* when)
    {
        elsewhere->setFocus();
        EXPECT_EQ(ours->viewport()->grab().toImage(), qt->viewport()->grab().toImage()) << when;
    }

    QString text;
    QWidget window;
    TMessageEditor* ours = nullptr;
    QPlainTextEdit* qt = nullptr;
    QLineEdit* elsewhere = nullptr;
    int changes = 0;
};

} // namespace

TEST_P(EveryScript, RowsAndCaretPlacesAreQts)
{
    EXPECT_EQ(rows(*ours), rows(*qt));
    EXPECT_EQ(EditorLines(*ours), EditorLines(*qt));
    const int end = ours->document()->characterCount() - 1;
    // Every position of the short texts; a spread of positions of the long ones.
    const int step = 1 + end / 1200;
    int wrong = 0;
    for (int position = 0; position <= end; position += step) {
        QTextCursor a(ours->document());
        a.setPosition(position);
        QTextCursor b(qt->document());
        b.setPosition(position);
        if (ours->cursorRect(a) != qt->cursorRect(b) && ++wrong < 5)
            ADD_FAILURE() << "position " << position;
    }
    EXPECT_EQ(wrong, 0);
    expectTheSameDrawn("as shown first");
}

TEST_P(EveryScript, KeysMoveSelectEditAndUndoAsQtsEditorDoes)
{
    const int middle = ours->document()->firstBlock().length() + GetParam().length / 2;
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(ours), qt}) {
        QTextCursor caret = editor->textCursor();
        caret.setPosition(middle);
        editor->setTextCursor(caret);
    }
    int step = 0;
    int caretRow = rowOf(rows(*ours), middle);
    for (const Stroke& stroke : strokes) {
        ours->setFocus();
        press(ours, stroke);
        qt->setFocus();
        press(qt, stroke);
        if (movesOneRow(stroke) && seen(*ours) != seen(*qt)) {
            // Where Qt's Up or Down misses the place next to the caret, which
            // UpAndDownMoveOneRowPerPress shows, ours moves one row and Qt's editor follows it.
            ASSERT_EQ(std::abs(rowOf(rows(*ours), ours->textCursor().position()) - caretRow), 1)
                << "after stroke " << step;
            QTextCursor followed(qt->document());
            followed.setPosition(ours->textCursor().anchor());
            followed.setPosition(ours->textCursor().position(), QTextCursor::KeepAnchor);
            qt->setTextCursor(followed);
        }
        ASSERT_EQ(seen(*ours), seen(*qt)) << "after stroke " << step;
        caretRow = rowOf(rows(*ours), ours->textCursor().position());
        ++step;
        if (step == 16)
            expectTheSameDrawn("with a selection across rows");
    }
    EXPECT_EQ(rows(*ours), rows(*qt));

    int undoSteps = 0;
    while (qt->document()->isUndoAvailable()) {
        ASSERT_TRUE(ours->document()->isUndoAvailable()) << "undo step " << undoSteps;
        ours->undo();
        qt->undo();
        ASSERT_EQ(seen(*ours), seen(*qt)) << "undo step " << undoSteps;
        ++undoSteps;
    }
    EXPECT_FALSE(ours->document()->isUndoAvailable());
    EXPECT_EQ(ours->toPlainText(), text);
}

TEST_P(EveryScript, SelectAllThenHomeLeavesNothingSelectedOrDrawn)
{
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(ours), qt}) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    }
    EXPECT_FALSE(ours->textCursor().hasSelection());
    EXPECT_EQ(seen(*ours), seen(*qt));
    expectTheSameDrawn("after Ctrl+A, Ctrl+Home");
}

TEST_P(EveryScript, ADoubleClickSelectsWhatItSelectsInQtsEditor)
{
    QTextCursor inside(ours->document());
    inside.setPosition(ours->document()->firstBlock().length() + 10);
    const QPoint inTheParagraph(editorWidth / 3, ours->cursorRect(inside).center().y());
    QTest::mouseDClick(ours->viewport(), Qt::LeftButton, {}, inTheParagraph);
    QTest::mouseDClick(qt->viewport(), Qt::LeftButton, {}, inTheParagraph);
    EXPECT_TRUE(ours->textCursor().hasSelection());
    EXPECT_EQ(seen(*ours), seen(*qt));
}

// Input methods learn the caret's place from the editor, where Qt's editor puts it, where the
// caret is drawn. A screen reader gets the character after the caret beside it, on its row, and
// the caret's offset in characters; Qt's editor places that character as if the paragraphs above
// were not there.
TEST_P(EveryScript, TheCaretAsInputMethodsAndScreenReadersSeeIt)
{
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(ours), qt}) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        // Into the long paragraph's last row, past "And a short last one."
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(editor, Qt::Key_Left);
    }
    ASSERT_EQ(seen(*ours), seen(*qt));
    const QRect caret = ours->cursorRect();
    EXPECT_EQ(caret, qt->cursorRect());
    EXPECT_TRUE(ours->viewport()->rect().contains(caret.center()));
    EXPECT_EQ(ours->inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);

    const auto accessibleBox = [](QPlainTextEdit* editor) {
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(editor)->textInterface();
        const QRect shown = text->characterRect(text->cursorPosition());
        return QRect(editor->viewport()->mapFromGlobal(shown.topLeft()), shown.size());
    };
    const QRect box = accessibleBox(ours);
    EXPECT_EQ(box.top(), caret.top());
    EXPECT_EQ(box.height(), caret.height());
    EXPECT_LE(std::min(std::abs(box.left() - caret.x()), std::abs(box.right() + 1 - caret.x())), 1)
        << "caret at " << caret.x() << ", box from " << box.left() << " to " << box.right();
    EXPECT_NE(accessibleBox(qt).top(), caret.top());

    QTextCursor before = ours->textCursor();
    before.setPosition(0, QTextCursor::KeepAnchor);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ours)->textInterface()->cursorPosition(),
              before.selectedText().toUcs4().size());
}

// Up and Down, with and without Shift, from the middle of the long paragraph's first row to the
// last row and back to the first: each press moves one row as drawn, to the place Qt's editor
// gives where it moves one row too; elsewhere the caret keeps to its column on screen. Shift
// keeps the anchor.
TEST_P(EveryScript, UpAndDownMoveOneRowPerPress)
{
    const int start = ours->document()->firstBlock().length() + 10;
    const QStringList drawnRows = rows(*ours);
    const int lastRow = int(drawnRows.size()) - 1;
    const int firstRow = rowOf(drawnRows, start);
    std::vector<int> expectedRows;
    for (int row = firstRow + 1; row <= lastRow; ++row)
        expectedRows.push_back(row);
    for (int row = lastRow - 1; row >= 0; --row)
        expectedRows.push_back(row);
    const auto rowsOf = [&](const std::vector<int>& places) {
        std::vector<int> found;
        for (const int place : places)
            found.push_back(rowOf(drawnRows, place));
        return found;
    };

    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        const auto walk = [&](QPlainTextEdit* editor) {
            QTextCursor caret = editor->textCursor();
            caret.setPosition(start);
            editor->setTextCursor(caret);
            editor->setFocus();
            std::vector<int> places;
            for (int press = 0; press < lastRow - firstRow; ++press) {
                QTest::keyClick(editor, Qt::Key_Down, modifiers);
                places.push_back(editor->textCursor().position());
            }
            for (int press = 0; press < lastRow; ++press) {
                QTest::keyClick(editor, Qt::Key_Up, modifiers);
                places.push_back(editor->textCursor().position());
            }
            EXPECT_EQ(editor->textCursor().anchor(),
                      modifiers ? start : editor->textCursor().position());
            return places;
        };
        const std::vector<int> ourPlaces = walk(ours);
        const std::vector<int> qtPlaces = walk(qt);
        ASSERT_EQ(rowsOf(ourPlaces), expectedRows);
        if (!GetParam().qtMissesPlaces) {
            EXPECT_EQ(ourPlaces, qtPlaces);
            continue;
        }
        EXPECT_NE(qtPlaces, ourPlaces);
        // The paragraph's rows are full, save its last, so the caret finds a place within a
        // character's width of where it started.
        const int goalX = caretX(*ours, start);
        const int character = QFontMetrics(ours->font()).height();
        for (size_t press = 0; press < ourPlaces.size(); ++press) {
            if (expectedRows[press] > 0 && expectedRows[press] < lastRow - 1) {
                EXPECT_NEAR(caretX(*ours, ourPlaces[press]), goalX, character) << "press " << press;
            }
        }
    }
}

TEST_P(EveryScript, MovingTheCaretChangesNoText)
{
    ours->setFocus();
    for (const Qt::Key move : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_End,
                               Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp})
        QTest::keyClick(ours, move);
    QTest::keyClick(ours, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(changes, 0);
    QTest::keyClick(ours, Qt::Key_X);
    EXPECT_EQ(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    MessageEditor, EveryScript,
    testing::Values(
        ScriptCase{"Latin", "Delete the file now? It can not be undone, so keep a copy. ", 1000},
        ScriptCase{"Hebrew",
                   "\u05DE\u05D7\u05D5\u05E7 \u05D0\u05EA \u05D4\u05E7\u05D5\u05D1\u05E5 "
                   "\u05E2\u05DB\u05E9\u05D9\u05D5? \u05DC\u05D0 \u05E0\u05D9\u05EA\u05DF "
                   "\u05DC\u05D1\u05D8\u05DC. ",
                   1000, true, true},
        ScriptCase{"HebrewLong",
                   "\u05DE\u05D7\u05D5\u05E7 \u05D0\u05EA \u05D4\u05E7\u05D5\u05D1"
                   "\u05E5 \u05E2\u05DB\u05E9\u05D9\u05D5? \u05DC\u05D0 \u05E0"
                   "\u05D9\u05EA\u05DF \u05DC\u05D1\u05D8\u05DC. ",
                   10000, true, true},
        ScriptCase{"Arabic",
                   "\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0630\u0641 \u0627"
                   "\u0644\u0645\u0644\u0641 \u0627\u0644\u0622\u0646\u061F ",
                   1000, true, true},
        ScriptCase{"ArabicLong",
                   "\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0630\u0641 "
                   "\u0627\u0644\u0645\u0644\u0641 \u0627\u0644\u0622\u0646\u061F ",
                   10000, true, true},
        ScriptCase{"ArabicUnwrapped",
                   "\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0630\u0641 "
                   "\u0627\u0644\u0645\u0644\u0641 \u0627\u0644\u0622\u0646"
                   "\u061F ",
                   1000, false},
        ScriptCase{"MixedDirection",
                   "Delete \u05D4\u05E7\u05D5\u05D1\u05E5 report.txt \u0645"
                   "\u0646 \u0627\u0644\u0645\u062C\u0644\u062F 2024 now? ",
                   1000},
        ScriptCase{"MixedDirectionLong",
                   "Delete \u05D4\u05E7\u05D5\u05D1\u05E5 report.txt "
                   "\u0645\u0646 \u0627\u0644\u0645\u062C\u0644\u062F "
                   "2024 now? ",
                   10000},
        ScriptCase{"CombiningMarks",
                   "re\u0301sume\u0301 cafe\u0301 n\u0303o Z\u0327\u0301 "
                   "a\u0308\u0304 ",
                   1000},
        ScriptCase{"CombiningMarksLong",
                   "re\u0301sume\u0301 cafe\u0301 n\u0303o Z\u0327\u0301 "
                   "a\u0308\u0304 ",
                   10000},
        ScriptCase{"Emoji",
                   "Hi \U0001F600 there \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                   "family \U0001F44D\U0001F3FD ok ",
                   1000, true, true},
        ScriptCase{"EmojiLong",
                   "Hi \U0001F600 there \U0001F468\u200D\U0001F469\u200D"
                   "\U0001F467 family \U0001F44D\U0001F3FD ok ",
                   10000, true, true},
        ScriptCase{"Tabs", "name\tvalue\twith some words\t", 1000},
        ScriptCase{"TabsLong", "name\tvalue\twith some words\t", 10000},
        ScriptCase{"WithoutSpacesLong", "abcdefghijklmnopqrstuvwxyz0123456789", 10000}),
    NamedCase());
