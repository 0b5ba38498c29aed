/*
 * Drives the message editor with keys, input method events, the clipboard and the window's
 * buttons, then checks its text, caret, rows and undo history. Typed or committed apostrophes must
 * arrive doubled, while pasted ones stay single. EditorLines reads the rows as wrapped on screen;
 * the wrapping test passes them through GeneratorLines and DisplayedMessage to show that a doubled
 * apostrophe survives a row's end. The last tests walk the caret through right-to-left rows and
 * compare the editor with a plain QPlainTextEdit set up alike.
 */
#include "TWindowFixture.h"

#include "DialogCodeGenerator.h"
#include "EditorLines.h"
#include "NamedCase.h"
#include "Utf8Text.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <numeric>

using MessageEditor = TWindowFixture;

namespace {

// Sends a key press and release for each character, so the text goes through the editor's key
// handling and into its undo history. setPlainText does neither.
void typeText(QWidget* editor, const QString& text)
{
    QTest::keyClicks(editor, text);
}

// Text typed into the editor, by a key or through an input method. An input method sends a
// pre-edit text, then a commit that may replace text around the caret (a dead key's pending
// accent, a compose sequence's result, a word from a candidate list).
struct TypingCase : NamedRow
{
    QString text;
    // Where the selection starts and where the caret stands. Equal values mean a caret without a
    // selection.
    int anchor;
    int position;
    enum { Key, InputMethod } way;
    QString preedit; // shown before the commit, as a dead key shows its accent
    QString commit;  // or the key's text
    // Counted from the caret, as QInputMethodEvent defines it, so a negative start reaches back.
    // With "ab`" and the caret at 3, start -1 and length 1 remove the accent at index 2; two
    // apostrophes take its place, giving "ab''" with the caret at 4.
    int replacementStart;
    int replacementLength;
    QString expected;
    int expectedCaret;
};

class TypedText : public TWindowFixture, public testing::WithParamInterface<TypingCase>
{
};

} // namespace

TEST_P(TypedText, DoublesEveryApostropheAtTheCaretInOneUndoStep)
{
    const TypingCase& c = GetParam();
    QPlainTextEdit* editor = messageEditor();
    editor->setPlainText(c.text);
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(c.anchor);
    // Keeping the anchor turns the move into a selection. Without it the caret would just jump and
    // nothing would be selected for the text to replace.
    cursor.setPosition(c.position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    if (c.way == TypingCase::Key) {
        QTest::keyClicks(editor, c.commit);
    } else {
        // Pre-edit text is shown at the caret but is no part of the document, so it must leave no
        // trace in the final text.
        if (!c.preedit.isEmpty()) {
            QInputMethodEvent preedit(c.preedit, {});
            QCoreApplication::sendEvent(editor, &preedit);
        }
        // An event built without arguments has an empty pre-edit text, so the commit also ends the
        // composition begun above.
        QInputMethodEvent commit;
        commit.setCommitString(c.commit, c.replacementStart, c.replacementLength);
        QCoreApplication::sendEvent(editor, &commit);
    }

    EXPECT_EQ(editor->toPlainText(), c.expected);
    EXPECT_EQ(editor->textCursor().position(), c.expectedCaret);
    // The editor has text now, so its commands are there to use.
    EXPECT_TRUE(button("Button7")->isEnabled());
    EXPECT_TRUE(button("Button8")->isEnabled());
    // A single undo has to bring back the starting text, so removing the selection or replaced
    // text and inserting both apostrophes must form one step. setPlainText cleared the history, so
    // there is no earlier step to fall back to.
    editor->undo();
    EXPECT_EQ(editor->toPlainText(), c.text);
}

// The expected caret is where the insertion starts plus the doubled length: 3 + 2 = 5 at a caret,
// and 1 + 2 = 3 when the selection from 1 to 2 is replaced.
INSTANTIATE_TEST_SUITE_P(Keys, TypedText,
                         testing::Values(TypingCase{"AtTheCaret", "Dont stop\nnow", 3, 3,
                                                    TypingCase::Key, "", "'", 0, 0,
                                                    "Don''t stop\nnow", 5},
                                         TypingCase{"IntoTheEmptyEditor", "", 0, 0, TypingCase::Key,
                                                    "", "'", 0, 0, "''", 2},
                                         TypingCase{"ReplacesTheSelection", "a-b", 1, 2,
                                                    TypingCase::Key, "", "'", 0, 0, "a''b", 3}),
                         NamedCase());

// A commit can carry several characters, and each apostrophe in it doubles: "l'a'" becomes the six
// characters "l''a''", which takes the caret from 4 to 10. The last case has none and must go in
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Commits, TypedText,
    testing::Values(TypingCase{"DeadKeyThenSpace", "Dont", 3, 3, TypingCase::InputMethod, "'", "'",
                               0, 0, "Don''t", 5},
                    TypingCase{"IntoTheEmptyEditor", "", 0, 0, TypingCase::InputMethod, "", "'", 0,
                               0, "''", 2},
                    TypingCase{"WordWithApostrophes", "say ", 4, 4, TypingCase::InputMethod, "",
                               "l'a'", 0, 0, "say l''a''", 10},
                    TypingCase{"ReplacesTheSelection", "a-b", 1, 2, TypingCase::InputMethod, "",
                               "'", 0, 0, "a''b", 3},
                    TypingCase{"ReplacesTextBeforeTheCaret", "ab`", 3, 3, TypingCase::InputMethod,
                               "", "'", -1, 1, "ab''", 4},
                    TypingCase{"WithoutApostropheUnchanged", "ab", 2, 2, TypingCase::InputMethod,
                               "", "\u00E9", 0, 0, "ab\u00E9", 3}),
    NamedCase());

namespace {

struct ApostropheKey : NamedRow
{
    Qt::KeyboardModifiers modifiers;
    // What the key adds to the text, empty when it acts as a command.
    const char* typed;
};

class ApostropheWithModifiers : public TWindowFixture,
                                public testing::WithParamInterface<ApostropheKey>
{
};

} // namespace

// With Ctrl, Alt or Meta the key is a command, which types nothing, apostrophe or not.
TEST_P(ApostropheWithModifiers, OnlyTypedApostrophesAreDoubled)
{
    const ApostropheKey& key = GetParam();
    QPlainTextEdit* editor = messageEditor();
    editor->setPlainText("ab");
    editor->setFocus();
    // The caret goes to the end so that whatever is typed follows "ab", as the expected text
    // assumes.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Apostrophe, key.modifiers);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("ab") + QString::fromLatin1(key.typed));
}

// Shift and the keypad flag still type. The pairs with Shift show that it does not turn a Ctrl or
// Alt command back into text.
INSTANTIATE_TEST_SUITE_P(
    Keys, ApostropheWithModifiers,
    testing::Values(ApostropheKey{"Plain", Qt::NoModifier, "''"},
                    ApostropheKey{"Shift", Qt::ShiftModifier, "''"},
                    ApostropheKey{"Keypad", Qt::KeypadModifier, "''"},
                    ApostropheKey{"Ctrl", Qt::ControlModifier, ""},
                    ApostropheKey{"Alt", Qt::AltModifier, ""},
                    ApostropheKey{"CtrlShift", Qt::ControlModifier | Qt::ShiftModifier, ""},
                    ApostropheKey{"AltShift", Qt::AltModifier | Qt::ShiftModifier, ""},
                    ApostropheKey{"Meta", Qt::MetaModifier, ""}),
    NamedCase());

TEST_F(MessageEditor, PastedApostrophesStaySingle)
{
    QPlainTextEdit* editor = messageEditor();
    QGuiApplication::clipboard()->setText("It's");
    editor->paste();
    EXPECT_EQ(editor->toPlainText(), "It's");
}

TEST_F(MessageEditor, WordWrapSwitchKeepsTextCaretAndSelection)
{
    QPlainTextEdit* editor = messageEditor();
    // 40 times five characters, less the trailing space, makes 199. Trimming keeps a space at the
    // very end from clouding the comparison of rows.
    const QString paragraph = QString("word ").repeated(40).trimmed(); // about three rows wide
    editor->setPlainText(paragraph);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(10);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    const qsizetype wrappedRows = EditorLines(*editor).size();
    // The paragraph has to wrap at first, or switching the wrap off would change nothing and prove
    // nothing.
    EXPECT_GE(wrappedRows, 2);

    click("CheckBox12");
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(EditorLines(*editor), QStringList{paragraph});
    EXPECT_EQ(editor->textCursor().anchor(), 10);
    EXPECT_EQ(editor->textCursor().position(), 20);

    click("CheckBox12");
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Width and font have not changed, so the same paragraph must wrap into as many rows as
    // before.
    EXPECT_EQ(EditorLines(*editor).size(), wrappedRows);
    EXPECT_EQ(editor->toPlainText(), paragraph);
}

TEST_F(MessageEditor, AllowTabsDecidesWhatTabDoes)
{
    QPlainTextEdit* editor = messageEditor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    // Tab went to the next control in the window and left the text empty.
    EXPECT_EQ(QApplication::focusWidget(), button("CheckBox12"));

    click("CheckBox13");
    // The Tab above moved the focus away, so it has to return before the key is tried again.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->toPlainText(), "\t");
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

TEST_F(MessageEditor, ClearEmptiesTheEditorAndDisablesItsCommands)
{
    // Typed rather than set, because setPlainText would leave an empty undo history and the check
    // on it below would pass without Clear doing anything. The paste adds a second kind of step.
    typeText(messageEditor(), "Hello");
    ASSERT_TRUE(button("Button7")->isEnabled());
    QGuiApplication::clipboard()->setText(" there");
    messageEditor()->paste();
    click("Button7");
    EXPECT_TRUE(messageEditor()->toPlainText().isEmpty());
    EXPECT_FALSE(button("Button7")->isEnabled());
    EXPECT_FALSE(button("Button8")->isEnabled());
    // The undo history would hold on to every text typed or pasted.
    EXPECT_EQ(messageEditor()->document()->availableUndoSteps(), 0);
    messageEditor()->undo();
    EXPECT_TRUE(messageEditor()->toPlainText().isEmpty());
}

// Clear gives the editor a new document, which keeps its font, word wrap and long paragraphs.
TEST_F(MessageEditor, ClearKeepsTheEditorsSettings)
{
    QPlainTextEdit* editor = messageEditor();
    // Wrap is switched off before Clear, so a new document that fell back to wrapping would show
    // up in the rows below.
    click("CheckBox12");
    ASSERT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    typeText(editor, "Hello");
    click("Button7");
    EXPECT_EQ(editor->document()->defaultFont(), editor->font());
    // 6000 characters without a place to break, then two words. Unwrapped it must stay one row;
    // wrapped it must give more than ten.
    const QString line = QString(6000, u'x') + QStringLiteral(" and words");
    editor->setPlainText(line);
    EXPECT_EQ(EditorLines(*editor), QStringList{line});
    click("CheckBox12");
    EXPECT_GT(EditorLines(*editor).size(), 10);
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // Shows that the editor still takes keys at the end of so long a paragraph in its new
    // document.
    typeText(editor, "!");
    EXPECT_EQ(editor->toPlainText(), line + u'!');
}

TEST_F(MessageEditor, CopyPutsTheWholeTextOnTheClipboardAndLeavesItSelected)
{
    messageEditor()->setPlainText("First line\nSecond line\n");
    // Emptied first, so that text left by an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    click("Button8");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First line\nSecond line\n");
    // Only the lengths are compared, because selectedText() has U+2029 where toPlainText() has a
    // newline.
    EXPECT_EQ(messageEditor()->textCursor().selectedText().size(),
              messageEditor()->toPlainText().size());
}

// With word wrap on, each row is a literal of its own; a typed apostrophe at any offset around the
// end of a row still shows as one apostrophe in the dialog, and the editor shows the rows the
// generator reads.
TEST_F(MessageEditor, WrappedRowsKeepATypedApostropheWhole)
{
    QPlainTextEdit* editor = messageEditor();
    // One word with no place to break, so a row ends wherever the width runs out and an apostrophe
    // can fall right at that point.
    const QString word(300, u'i');
    editor->setPlainText(word);
    const QStringList plainRows = EditorLines(*editor);
    ASSERT_GE(plainRows.size(), 2);
    const int rowLength = plainRows.first().size();

    // Runs from three characters before the first row's end to one past it; a row of 100 gives
    // offsets 97 to 101. At 99 the pair takes indexes 99 and 100, so a break left at 100 would
    // split it between two rows.
    for (int offset = rowLength - 3; offset <= rowLength + 1; ++offset) {
        editor->setPlainText(word);
        QTextCursor caret = editor->textCursor();
        caret.setPosition(offset);
        editor->setTextCursor(caret);
        QTest::keyClick(editor, Qt::Key_Apostrophe);
        ASSERT_EQ(editor->toPlainText(), word.left(offset) + "''" + word.mid(offset));

        const QStringList rows = EditorLines(*editor);
        const QTextLayout* shown = editor->document()->firstBlock().layout();
        QStringList shownRows;
        // The text has no newline, so the first block holds all of it and positions in its layout
        // are also positions in the text.
        for (int i = 0; i < shown->lineCount(); ++i)
            shownRows << editor->toPlainText().mid(shown->lineAt(i).textStart(),
                                                   shown->lineAt(i).textLength());
        EXPECT_EQ(shownRows, rows) << "offset " << offset;
        const std::string displayed = DisplayedMessage(GeneratorLines(rows));
        // Rows are separate lines of the message, joined by "\r\n". With those removed, the word
        // must come back with one apostrophe at the offset; a split pair would show up here.
        EXPECT_EQ(QString::fromStdString(displayed).remove("\r\n"),
                  word.left(offset) + "'" + word.mid(offset))
            << "offset " << offset;
    }
}

namespace {

struct RowWalk : NamedRow
{
    const char* pattern; // repeated to the length
    // Counted in UTF-16 units of the decoded text, not in bytes of the pattern.
    int length;
};

class RowWalks : public TWindowFixture, public testing::WithParamInterface<RowWalk>
{
};

// The rows of the one paragraph that Down visits from its start, one press per row.
std::vector<int> rowsVisited(QPlainTextEdit& editor, int presses)
{
    // Leaves the caret on row 0, which is not recorded: each entry is the row reached after a
    // press. The caret's document position serves as a position in the layout because the first
    // block starts at 0.
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
    std::vector<int> visited;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(&editor, Qt::Key_Down);
        visited.push_back(editor.document()
                              ->firstBlock()
                              .layout()
                              ->lineForTextPosition(editor.textCursor().position())
                              .lineNumber());
    }
    return visited;
}

} // namespace

// Ctrl+Home, then Down reaches every row of a wrapped right-to-left paragraph in turn in the
// window's message editor; Qt's editor with the same text, font and width stops on one.
TEST_P(RowWalks, DownReachesEveryRowOfARightToLeftParagraph)
{
    const QString piece = QString::fromUtf8(GetParam().pattern);
    QString text;
    // Appends whole pieces until the length is reached or passed, then cuts the excess, so the
    // last piece may end in mid-word.
    while (text.size() < GetParam().length)
        text += piece;
    text.truncate(GetParam().length);
    QPlainTextEdit* editor = messageEditor();
    editor->setPlainText(text);
    QPlainTextEdit plain;
    // Font, frame and size have to match, or the two editors would wrap differently and their
    // walks could not be compared. The equal row counts checked below confirm it.
    plain.setFont(editor->font());
    plain.setFrameStyle(editor->frameStyle());
    plain.resize(editor->size());
    plain.setPlainText(text);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));

    const int rowCount = editor->document()->firstBlock().layout()->lineCount();
    ASSERT_GT(rowCount, 3);
    // With five rows the expected walk is 1, 2, 3, 4: four presses, with no row skipped or visited
    // twice.
    std::vector<int> everyRow(rowCount - 1);
    std::iota(everyRow.begin(), everyRow.end(), 1);
    EXPECT_EQ(rowsVisited(*editor, rowCount - 1), everyRow);
    const std::vector<int> qts = rowsVisited(plain, rowCount - 1);
    EXPECT_EQ(plain.document()->firstBlock().layout()->lineCount(), rowCount);
    // This one tests Qt, not the window: it fails if Qt's own editor gets to the last row, even
    // when the message editor behaves as it should.
    EXPECT_LT(qts.back(), rowCount - 1) << "Qt's editor reached the last row";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RowWalks,
    testing::Values(RowWalk{"Hebrew",
                            "\u05DE\u05D7\u05D5\u05E7 \u05D0\u05EA \u05D4\u05E7\u05D5\u05D1\u05E5 "
                            "\u05E2\u05DB\u05E9\u05D9\u05D5? \u05DC\u05D0 \u05E0\u05D9\u05EA\u05DF "
                            "\u05DC\u05D1\u05D8\u05DC. ",
                            449},
                    RowWalk{"ArabicLong",
                            "\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0630\u0641 "
                            "\u0627\u0644\u0645\u0644\u0641 \u0627\u0644\u0622\u0646\u061F ",
                            10000}),
    NamedCase());
