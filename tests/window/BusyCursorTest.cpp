/*
 * Checks when the program-wide wait cursor is shown, by reading the application's override cursor
 * rather than a widget's own. The first tests put guard objects on the stack, around the size
 * limit and nested; the others work through the window and sample the cursor inside a Qt signal
 * that fires during the work, because it is gone again afterwards. These connect first, act second
 * and compare last. The override cursor is shared by the whole application, so each test also
 * expects none at its end.
 */
#include "TWindowFixture.h"

#include "TBusyCursor.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

#include <optional>

namespace {

// The shape of the cursor the program puts over all its windows, if any.
std::optional<Qt::CursorShape> overrideShape()
{
    // Qt returns a null pointer while no override cursor is set; nullopt keeps that apart from a
    // set arrow cursor.
    if (const QCursor* cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// Puts a 7 at indexes 0, 7, 14 and so on among x's: length 15 gives 7xxxxxx7xxxxxx7. There is no
// space at which a row could wrap.
QString withoutSpaces(qsizetype length)
{
    QString text(length, u'x');
    for (qsizetype i = 0; i < length; i += 7)
        text[i] = u'7';
    return text;
}

struct GuardCase
{
    qsizetype characters;
    bool busy;
};

class BusyCursorGuard : public testing::TestWithParam<GuardCase>
{
};

TEST_P(BusyCursorGuard, ShowsTheBusyCursorForLargeTextOnlyAndRestoresIt)
{
    ASSERT_EQ(overrideShape(), std::nullopt);
    {
        const TBusyCursor busy(GetParam().characters);
        EXPECT_EQ(overrideShape(), GetParam().busy ? std::optional(Qt::WaitCursor) : std::nullopt);
    }
    EXPECT_EQ(overrideShape(), std::nullopt);
}

// The limit lies between the two middle rows: 99,999 characters show no cursor, 100,000 do.
INSTANTIATE_TEST_SUITE_P(Characters, BusyCursorGuard,
                         testing::Values(GuardCase{0, false}, GuardCase{99'999, false},
                                         GuardCase{100'000, true}, GuardCase{5'000'000, true}));

TEST(BusyCursorGuard, NestedGuardsKeepTheCursorUntilTheOuterEnds)
{
    {
        const TBusyCursor outer(200'000);
        {
            const TBusyCursor inner(300'000);
            // A guard below the limit must neither hide nor end the cursor of the guards around
            // it.
            const TBusyCursor small(10);
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(overrideShape(), std::nullopt);
}

using BusyCursor = TWindowFixture;

// The code view is filled while "Generate Code" still works.
TEST_F(BusyCursor, ShownWhileGeneratingFromALargeMessageOnly)
{
    for (const auto& [message, busy] :
         {std::pair{QString(200'000, u'a'), true}, std::pair{QStringLiteral("Sure?"), false}}) {
        messageEditor()->setPlainText(message);
        // Neither case expects this shape, so a signal that never fires fails both of them.
        std::optional<Qt::CursorShape> whileFilling{Qt::BlankCursor};
        const auto connection = QObject::connect(memo("Memo2"), &QPlainTextEdit::textChanged,
                                                 [&] { whileFilling = overrideShape(); });
        button("Button2")->click();
        QObject::disconnect(connection);

        EXPECT_EQ(whileFilling, busy ? std::optional(Qt::WaitCursor) : std::nullopt);
        EXPECT_EQ(overrideShape(), std::nullopt);
    }
}

// Selecting a long unwrapped row takes Qt's editor seconds; the copy arrives while it works.
TEST_F(BusyCursor, ShownWhileCopyingLargeTextOnly)
{
    for (const auto& [editorName, copyButton] :
         {std::pair{"Memo1", "Button8"}, std::pair{"Memo2", "Button3"}}) {
        for (const auto& [text, busy] :
             {std::pair{QString(200'000, u'a'), true}, std::pair{QStringLiteral("Sure?"), false}}) {
            memo(editorName)->setPlainText(text);
            std::optional<Qt::CursorShape> whileCopying{Qt::BlankCursor};
            // The clipboard outlives this test, and the lambda writes to a local of this round:
            // without the disconnect below, a later copy would write to a dead variable.
            const auto connection =
                QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                 [&] { whileCopying = overrideShape(); });
            button(copyButton)->click();
            QObject::disconnect(connection);

            EXPECT_EQ(whileCopying, busy ? std::optional(Qt::WaitCursor) : std::nullopt)
                << copyButton;
            EXPECT_EQ(overrideShape(), std::nullopt);
        }
    }
}

// The editor's rows grow in number while the pasted paragraph is laid out.
TEST_F(BusyCursor, ShownWhileALongParagraphIsPastedAndLaidOut)
{
    QPlainTextEdit* editor = messageEditor();
    editor->setFocus();
    QGuiApplication::clipboard()->setText(withoutSpaces(150'000));
    // Keeps a shape for each size change, so a cursor that vanishes halfway is noticed.
    std::vector<std::optional<Qt::CursorShape>> whileLayingOut;
    QObject::connect(editor->document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged,
                     [&] { whileLayingOut.push_back(overrideShape()); });

    // The question about so long a paragraph comes first, without the busy cursor.
    std::optional<Qt::CursorShape> whileAsked{Qt::BlankCursor};
    TModalAnswerer<QMessageBox> accept([&whileAsked](QMessageBox* question) {
        whileAsked = overrideShape();
        question->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);

    EXPECT_TRUE(accept.wasAnswered());
    EXPECT_EQ(whileAsked, std::nullopt);
    // Qt counts the closing paragraph separator too: 150,000 pasted characters and one more.
    ASSERT_EQ(editor->document()->characterCount(), 150'001);
    // With no samples the loop below would pass without checking anything.
    ASSERT_FALSE(whileLayingOut.empty());
    for (const auto& shape : whileLayingOut)
        EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(overrideShape(), std::nullopt);
}

} // namespace
