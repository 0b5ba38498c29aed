#include "TWindowFixture.h"

#include "EditorLines.h"

#include <QClipboard>

using MessageEditor = TWindowFixture;

namespace {

void typeText(QWidget* editor, const QString& text)
{
    QTest::keyClicks(editor, text);
}

} // namespace

TEST_F(MessageEditor, TypedApostropheBecomesTwoAtTheCaret)
{
    QPlainTextEdit* editor = memo("Memo1");
    editor->setPlainText("Dont stop\nnow");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(3);
    editor->setTextCursor(cursor);
    QTest::keyClick(editor, Qt::Key_Apostrophe);
    EXPECT_EQ(editor->toPlainText(), "Don''t stop\nnow");
    EXPECT_EQ(editor->textCursor().position(), 5);
}

TEST_F(MessageEditor, TypedApostropheReplacesTheSelectionAndUndoesInOneStep)
{
    QPlainTextEdit* editor = memo("Memo1");
    typeText(editor, "a-b");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QTest::keyClick(editor, Qt::Key_Apostrophe);
    EXPECT_EQ(editor->toPlainText(), "a''b");

    editor->undo();
    EXPECT_EQ(editor->toPlainText(), "a-b");
}

TEST_F(MessageEditor, ApostropheInTheEmptyEditorEnablesItsCommands)
{
    QPlainTextEdit* editor = memo("Memo1");
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Apostrophe);
    EXPECT_EQ(editor->toPlainText(), "''");
    EXPECT_TRUE(button("Button7")->isEnabled());
    EXPECT_TRUE(button("Button8")->isEnabled());
}

TEST_F(MessageEditor, PastedApostrophesStaySingle)
{
    QPlainTextEdit* editor = memo("Memo1");
    QGuiApplication::clipboard()->setText("It's");
    editor->paste();
    EXPECT_EQ(editor->toPlainText(), "It's");
}

TEST_F(MessageEditor, WordWrapSwitchKeepsTextCaretAndSelection)
{
    QPlainTextEdit* editor = memo("Memo1");
    const QString paragraph = QString("word ").repeated(40).trimmed(); // about three rows wide
    editor->setPlainText(paragraph);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(10);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    const qsizetype wrappedRows = EditorLines(*editor).size();
    EXPECT_GE(wrappedRows, 2);

    click("CheckBox12");
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(EditorLines(*editor), QStringList{paragraph});
    EXPECT_EQ(editor->textCursor().anchor(), 10);
    EXPECT_EQ(editor->textCursor().position(), 20);

    click("CheckBox12");
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(EditorLines(*editor).size(), wrappedRows);
    EXPECT_EQ(editor->toPlainText(), paragraph);
}

TEST_F(MessageEditor, AllowTabsDecidesWhatTabDoes)
{
    QPlainTextEdit* editor = memo("Memo1");
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), button("CheckBox12"));

    click("CheckBox13");
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->toPlainText(), "\t");
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

TEST_F(MessageEditor, ClearEmptiesTheEditorAndDisablesItsCommands)
{
    typeText(memo("Memo1"), "Hello");
    ASSERT_TRUE(button("Button7")->isEnabled());
    click("Button7");
    EXPECT_TRUE(memo("Memo1")->toPlainText().isEmpty());
    EXPECT_FALSE(button("Button7")->isEnabled());
    EXPECT_FALSE(button("Button8")->isEnabled());
}

TEST_F(MessageEditor, CopyPutsTheWholeTextOnTheClipboardAndLeavesItSelected)
{
    memo("Memo1")->setPlainText("First line\nSecond line\n");
    QGuiApplication::clipboard()->clear();
    click("Button8");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First line\nSecond line\n");
    EXPECT_EQ(memo("Memo1")->textCursor().selectedText().size(),
              memo("Memo1")->toPlainText().size());
}
