/*
 * Checks that EditorLines gives, as text, the rows an editor shows. The first cases use a
 * monospaced font and a width measured to hold 20 characters, so their expected rows are written
 * by hand. The parity cases have no such list and take the editor's own layout as the reference.
 * EditorLines has to run before that layout is read, because reading it through rowsOnceInView
 * lays out every paragraph.
 */
#include "EditorLines.h"
#include "NamedCase.h"
#include "TMessageEditor.h"
#include "TestEditors.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// With a monospaced font the rows of each case can be written down by counting characters.
const QString monoFamily = QStringLiteral("DejaVu Sans Mono");
// The expected rows below are counted for this number: "alpha1234 beta56789 " is exactly 20
// characters with its closing space. Another value means writing those rows anew.
constexpr int columns = 20;

QFont monoFont()
{
    return QFont(monoFamily, 10);
}

// Room for `columns` characters and half of one more, besides the document's margins.
int monoWidth()
{
    QPlainTextEdit probe;
    const qreal advance = QFontMetricsF(monoFont()).horizontalAdvance(u'x');
    // The spare half character absorbs the rounding up without letting a 21st character in. With a
    // margin of 4 and an advance of 8 the width is 8 + 20.5 * 8 = 172, while 21 characters would
    // need 176.
    return int(std::ceil(2 * probe.document()->documentMargin() + (columns + 0.5) * advance));
}

// The rows the editor's own layout holds for a paragraph it has laid out.
QStringList layoutRows(const QTextBlock& block)
{
    QStringList rows;
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        QString row = text.mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
        if (row.endsWith(QChar::LineSeparator))
            row.chop(1);
        rows << row;
    }
    return rows;
}

// What the editor shows once every paragraph has been in view: each laid out as the editor
// lays out a paragraph that scrolls into view.
QStringList rowsOnceInView(const QTextDocument& document)
{
    QStringList rows;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        // An empty last paragraph is not a line. "abc\n" holds the paragraphs "abc" and "" and
        // gives one row; "\n" holds two empty ones and gives one empty row.
        if (!block.next().isValid() && block.text().isEmpty())
            break;
        // Called for its effect, not its result: asking for the rectangle makes the plain-text
        // layout lay out a paragraph that has no rows yet. Without it layoutRows would find none.
        document.documentLayout()->blockBoundingRect(block);
        rows << layoutRows(block);
    }
    return rows;
}

struct LinesCase : NamedRow
{
    QString text;
    bool wrap;
    QStringList expected;
};

class EditorLinesCases : public testing::TestWithParam<LinesCase>
{
};

TEST_P(EditorLinesCases, ReadsTheRowsOrParagraphs)
{
    // QFontInfo tells which font is really used. A substitute could have other character widths,
    // and the counted rows would no longer hold.
    ASSERT_EQ(QFontInfo(monoFont()).family(), monoFamily) << "install fonts-dejavu-core";
    const LinesCase& c = GetParam();
    const EditorSetup setup{monoFont(), monoWidth(), c.wrap};

    EXPECT_EQ(EditorLines(*makeEditor(setup, c.text)), c.expected) << "plain-text editor";
    EXPECT_EQ(EditorLines(*makeEditor<TMessageEditor>(setup, c.text)), c.expected)
        << "message editor";
}

// Six words of nine characters: two and their spaces fill a row of 20, and a third would need 29.
const QString threeRows =
    QStringLiteral("alpha1234 beta56789 gamma1234 delta5678 epsilon12 zeta56789");
const QString longRun(45, u'x');
const QString overlong = QString(5000, u'y');

// A row keeps the space it breaks after, so the wrapped rows joined together give the paragraph
// back. A line separator ends a row even with wrapping off.
INSTANTIATE_TEST_SUITE_P(
    EditorLines, EditorLinesCases,
    testing::Values(
        LinesCase{"WrappedParagraphIsThreeRows",
                  threeRows,
                  true,
                  {"alpha1234 beta56789 ", "gamma1234 delta5678 ", "epsilon12 zeta56789"}},
        LinesCase{"UnwrappedParagraphIsOneLine", threeRows, false, {threeRows}},
        LinesCase{"WordWiderThanTheEditorBreaksAnywhere",
                  longRun,
                  true,
                  {QString(20, u'x'), QString(20, u'x'), QString(5, u'x')}},
        LinesCase{"RowOfExactlyTheWidthStaysWhole",
                  "abcdefghijklmnopqrst",
                  true,
                  {"abcdefghijklmnopqrst"}},
        LinesCase{"OneClosingBreakIsNotALine", "abc\n", true, {"abc"}},
        LinesCase{"OneClosingBreakUnwrapped", "abc\n", false, {"abc"}},
        LinesCase{"TwoClosingBreaksGiveAnEmptyLine", "abc\n\n", true, {"abc", ""}},
        LinesCase{"TwoClosingBreaksUnwrapped", "abc\n\n", false, {"abc", ""}},
        LinesCase{"LoneBreakIsOneEmptyLine", "\n", true, {""}},
        LinesCase{"EmptyEditorHasNoLines", "", true, {}},
        LinesCase{"EmptyEditorUnwrapped", "", false, {}},
        LinesCase{"EmptyLinesInsideAreKept", "a\n\nb", false, {"a", "", "b"}},
        LinesCase{"CrLfBreaksArePlainBreaks", "one\r\ntwo\r\n", false, {"one", "two"}},
        LinesCase{"WrappedRowsBeforeAClosingBreak",
                  "alpha1234 beta56789 gamma1234\n",
                  true,
                  {"alpha1234 beta56789 ", "gamma1234"}},
        LinesCase{"LineSeparatorEndsARow", QStringLiteral("one\u2028two"), true, {"one", "two"}},
        LinesCase{"LineSeparatorUnwrapped", QStringLiteral("one\u2028two"), false, {"one", "two"}},
        LinesCase{"OverlongLineIsReadWhole", overlong + "\nend", false, {overlong, "end"}}),
    NamedCase());

// The code view's plain-text editor and the message editor, whose lines are read alike.
template <class Editor> class EditorLinesOf : public testing::Test
{
};

using EditorKinds = testing::Types<QPlainTextEdit, TMessageEditor>;
TYPED_TEST_SUITE(EditorLinesOf, EditorKinds);

TYPED_TEST(EditorLinesOf, FollowTheWrapSwitch)
{
    const auto editor = makeEditor<TypeParam>({monoFont(), monoWidth(), true}, threeRows);
    ASSERT_EQ(EditorLines(*editor).size(), 3);

    // The same editor is switched both ways, so rows kept from the earlier mode would show up
    // here.
    setWrapped(*editor, false);
    EXPECT_EQ(EditorLines(*editor), QStringList{threeRows});

    setWrapped(*editor, true);
    EXPECT_EQ(EditorLines(*editor).size(), 3);
}

// The editor lays out only the paragraphs it has shown; those out of view still count their rows.
TEST(EditorLines, CountsRowsOfParagraphsOutOfView)
{
    constexpr int paragraphs = 400;
    QStringList text;
    QStringList expected;
    for (int i = 0; i < paragraphs; ++i) {
        // Three digits give each paragraph the same length. "p007 alpha1234 " takes 15 characters
        // and the next word would make 24, so each paragraph breaks there into two rows.
        const QString number = QString::number(i).rightJustified(3, u'0');
        text << "p" + number + " alpha1234 beta56789 gamma123";
        expected << "p" + number + " alpha1234 "
                 << "beta56789 gamma123";
    }
    const auto editor = makeEditor({monoFont(), monoWidth(), true}, text.join(u'\n'), 100);
    // Painting the editor lays out the paragraphs in view. The check below makes sure the middle
    // one is not among them, or the test would prove nothing about paragraphs out of view.
    editor->grab();
    const QTextBlock middle = editor->document()->findBlockByNumber(paragraphs / 2);
    ASSERT_EQ(middle.layout()->lineCount(), 0) << "the middle paragraph should be out of view";

    EXPECT_EQ(EditorLines(*editor), expected);
    EXPECT_EQ(middle.layout()->lineCount(), 0) << "reading lines must not lay out the editor";

    // The scroll bar of a plain-text editor counts lines, so the paragraph's first line number, as
    // the document counts it now, brings it to the top.
    editor->verticalScrollBar()->setValue(middle.firstLineNumber());
    editor->grab();
    ASSERT_EQ(editor->cursorForPosition(QPoint(0, 0)).blockNumber(), paragraphs / 2);
    // Two rows to a paragraph put those of paragraph 200 at 400 and 401 in the expected list.
    EXPECT_EQ(layoutRows(middle), expected.mid(2 * (paragraphs / 2), 2)); // the rows it now shows
}

struct ParityCase : NamedRow
{
    const char* family;
    int pointSize;
    int viewportWidth;
    // When set, the text is put in under the default font and the font follows, so the rows must
    // be those of the new font.
    bool fontAfterText;
    bool largeBoldRun = false;
};

class EditorLinesParity : public testing::TestWithParam<ParityCase>
{
};

template <class Editor> void expectRowsOfTheEditorsOwnLayout(const ParityCase& c)
{
    const QString text = QStringLiteral(
        "Are you sure you want to delete all the selected records from the customer table?\n"
        "\tIndented\twith\ttabs and a rather long tail of words that has to wrap somewhere\n"
        "Averylongwordwithoutanyspacethatmustbebrokenanywherebecauseitcannotfitonarowatall\n"
        "\n"
        "Ünïcödé façade – “quoted” naïve café, 日本語のテキストも折り返します。\n"
        "short\n");
    const QFont font(c.family, c.pointSize);
    ASSERT_EQ(QFontInfo(font).family(), c.family);
    const auto editor =
        makeEditor<Editor>({c.fontAfterText ? QFont() : font, c.viewportWidth, true}, text);
    if (c.fontAfterText)
        editor->setFont(font);
    if (c.largeBoldRun) {
        QTextCharFormat large;
        large.setFontPointSize(2 * c.pointSize);
        large.setFontWeight(QFont::Bold);
        QTextCursor cursor(editor->document());
        // Positions 15 and 60 both fall inside words of the first paragraph, "you" and "from", so
        // the font changes in the middle of a word as well as along a row.
        cursor.setPosition(15);
        cursor.setPosition(60, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(large);
    }
    editor->grab();

    // Read before rowsOnceInView, which lays out every paragraph and would leave none for
    // EditorLines to meet unlaid.
    const QStringList lines = EditorLines(*editor);

    EXPECT_EQ(lines, rowsOnceInView(*editor->document()));
    // The text has six paragraphs before its closing break, so unwrapped it would give six lines;
    // a seventh proves that something wrapped.
    EXPECT_GT(lines.size(), 6) << "the text should wrap at this width";
}

// Proportional fonts, tabs, odd widths: wherever a row breaks, it breaks where the editor does.
TEST_P(EditorLinesParity, RowsEqualTheEditorsOwnLayout)
{
    {
        SCOPED_TRACE("plain-text editor");
        expectRowsOfTheEditorsOwnLayout<QPlainTextEdit>(GetParam());
    }
    {
        SCOPED_TRACE("message editor");
        expectRowsOfTheEditorsOwnLayout<TMessageEditor>(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EditorLines, EditorLinesParity,
    testing::Values(ParityCase{"SansNarrow", "DejaVu Sans", 9, 120, false},
                    ParityCase{"SansWide", "DejaVu Sans", 9, 333, false},
                    ParityCase{"SerifLarge", "DejaVu Serif", 14, 257, false},
                    ParityCase{"MonoOddWidth", "DejaVu Sans Mono", 11, 191, false},
                    ParityCase{"FontChangedAfterText", "DejaVu Serif", 12, 210, true},
                    ParityCase{"LargeBoldRun", "DejaVu Sans", 9, 200, false, true}),
    NamedCase());

} // namespace
