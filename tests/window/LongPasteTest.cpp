// A paste or drop that would make a paragraph too long to type in asks first, in the window.

#include "TWindowFixture.h"

#include "EditorLines.h"
#include "LongParagraphs.h"
#include "NamedCase.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>

namespace {

const QString before = QStringLiteral("before ");

// One paragraph of words, tabs and no-break spaces, which must arrive exactly as they are.
QString paragraph(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("word\u00A0word\tword ");
    text.truncate(length);
    return text;
}

QString lines(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += paragraph(99) + u'\n';
    text.truncate(length);
    return text;
}

struct LongPaste : NamedRow
{
    enum { Paste, Drop } way;
    QString text;
    // The key that answers the question, or none when no question may come.
    std::optional<QKeyCombination> answer;
    bool inserted;
};

class LongParagraphQuestion : public TWindowFixture, public testing::WithParamInterface<LongPaste>
{
};

} // namespace

TEST_P(LongParagraphQuestion, AsksBeforeAParagraphTooLongToTypeIn)
{
    const LongPaste& c = GetParam();
    QPlainTextEdit* editor = messageEditor();
    editor->setPlainText(before);
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    const int undoSteps = editor->document()->availableUndoSteps();

    QString asked;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::NoButton;
    TModalAnswerer<QMessageBox> answerer([&](QMessageBox* box) {
        asked = box->text();
        defaultAnswer = box->standardButton(box->defaultButton());
        QTest::keyClick(box, c.answer.value_or(Qt::Key_Escape).key(),
                        c.answer.value_or(Qt::Key_Escape).keyboardModifiers());
    });
    if (c.way == LongPaste::Paste) {
        QGuiApplication::clipboard()->setText(c.text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Dragged from another window, whose text moves: the source deletes it when the drop is
        // taken as a move, as QDrag::exec then reports.
        QMimeData dragged;
        dragged.setText(c.text);
        const Qt::DropActions actions = Qt::MoveAction;
        // Past the end of the first row, where the text goes after "before ".
        const QPoint at(editor->viewport()->width() - 5, 5);
        QDragEnterEvent enter(at, actions, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->viewport(), &enter);
        QDragMoveEvent move(at, actions, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->viewport(), &move);
        QDropEvent drop(at, actions, &dragged, Qt::LeftButton, Qt::NoModifier);
        ASSERT_EQ(drop.proposedAction(), Qt::MoveAction);
        QCoreApplication::sendEvent(editor->viewport(), &drop);
        EXPECT_EQ(drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction,
                  c.inserted ? Qt::MoveAction : Qt::IgnoreAction);
    }
    QCoreApplication::processEvents();

    EXPECT_EQ(answerer.wasAnswered(), c.answer.has_value());
    if (c.answer) {
        const qsizetype length = before.size() + c.text.size();
        EXPECT_TRUE(asked.contains(QLocale().toString(length))) << asked.toStdString();
        EXPECT_EQ(defaultAnswer, QMessageBox::No);
    }
    EXPECT_EQ(ExactText(*editor), c.inserted ? before + c.text : before);
    if (!c.inserted) {
        EXPECT_EQ(editor->document()->availableUndoSteps(), undoSteps);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MessageEditor, LongParagraphQuestion,
    testing::Values(
        LongPaste{"ShortLinesAskNothing", LongPaste::Paste, lines(100'000), {}, true},
        LongPaste{"UpToTheLimitAsksNothing",
                  LongPaste::Paste,
                  paragraph(LongestQuietParagraph - before.size()),
                  {},
                  true},
        LongPaste{"OneMoreAsksAndReturnSaysNo", LongPaste::Paste,
                  paragraph(LongestQuietParagraph - before.size() + 1), Qt::Key_Return, false},
        LongPaste{"EscapeSaysNo", LongPaste::Paste, paragraph(100'000), Qt::Key_Escape, false},
        LongPaste{"YesInsertsItExactly", LongPaste::Paste, paragraph(100'000), Qt::Key_Y, true},
        LongPaste{"ShortDropAsksNothing", LongPaste::Drop, paragraph(1'000), {}, true},
        LongPaste{"DropAsksAndNoInsertsNothing", LongPaste::Drop, paragraph(100'000),
                  Qt::Key_Return, false},
        LongPaste{"DropYesInsertsItExactly", LongPaste::Drop, paragraph(100'000), Qt::Key_Y, true}),
    NamedCase());
