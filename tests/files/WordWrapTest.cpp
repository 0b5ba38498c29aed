/*
 * Holds the rows LayOutWordWrapped makes against those of Qt's own line breaking, for each pairing
 * of a text with a font and width. Apostrophe pairs are tested by a rule instead: no row may hold
 * an odd number of apostrophes. The editor tests then take a TWrappingEditor and a QPlainTextEdit
 * through the same steps and compare rows, positions, paragraph heights and line counts after each
 * one.
 */
#include "WordWrap.h"
#include "NamedCase.h"
#include "TWordWrapLayout.h"
#include "TWrappingEditor.h"
#include "TestEditors.h"

#include <QFontInfo>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where each row of a laid-out paragraph starts and how long it is.
using Rows = std::vector<std::pair<int, int>>;

Rows rowsOf(const QTextLayout& layout)
{
    Rows rows;
    for (int i = 0; i < layout.lineCount(); ++i)
        rows.emplace_back(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    return rows;
}

// Letters and digits in no order a reader would take for words.
QString run(int length, int seed = 0)
{
    const QString symbols =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
    QString text;
    // The step of 37 shares no factor with the 63 symbols, so 63 characters pass before one
    // repeats, and i / 64 shifts the sequence by one every 64 characters. With seed 0 the indexes
    // start 0, 37, 11, which gives "AlL". The same length and seed give the same text on each run.
    for (int i = 0; i < length; ++i)
        text += symbols[(i * 37 + seed + i / 64) % symbols.size()];
    return text;
}

struct TextCase : NamedRow
{
    QString text;
};

struct Setup
{
    const char* family;
    int pointSize;
    int width;
};

// GoogleTest finds this by the type's namespace and prints a setup readably when a case fails, so
// it must stay in the same namespace as Setup.
void PrintTo(const Setup& s, std::ostream* os)
{
    *os << s.family << ' ' << s.pointSize << " at " << s.width;
}

// The editor cases at the end pick some of these by index, so a row put in anywhere but at the end
// changes which texts they run. None holds a line break, which keeps each text a single paragraph
// there.
const TextCase texts[] = {
    {"LongWordOnly", run(3000)},
    {"LongWordBetweenWords", "Save the file " + run(2000) + " before closing the window now"},
    {"LongWordsOneSpaceApart", run(900) + " " + run(700, 5) + " " + run(1200, 9)},
    {"LongWordAtTheVeryEnd", "short words first " + run(1000)},
    {"HyphensInsideALongWord", QString(run(400) + "-").repeated(5)},
    {"SlashesAndPlusAsInEncodedData", QString(run(90) + "/" + run(50, 3) + "+").repeated(20)},
    {"IdeographsBreakAnywhere", QStringLiteral("日本語のテキスト").repeated(200)},
    {"CombiningMarks", QStringLiteral("e\u0301a\u0308").repeated(600)},
    {"LettersOutsideTheBasicPlane", QStringLiteral("\U0001D400\U0001D401x").repeated(600)},
    {"NoBreakSpacesHoldWordsTogether", QStringLiteral("word\u00A0").repeated(500)},
    {"SoftHyphensInsideALongWord", QString(run(300) + QChar(QChar::SoftHyphen)).repeated(5)},
    {"TabsInsideALongRun", QString(run(300) + "\t").repeated(5)},
    {"HebrewRightToLeft", QStringLiteral("שלוםעולם").repeated(300)},
    {"LatinWithAccents", QStringLiteral("ÄÖÜäöüßéèêçñ").repeated(200)},
    {"ThaiWordsWithoutSpacesPastOneShapingItem", QStringLiteral("สวัสดีครับขอบคุณมาก").repeated(300)},
    {"KoreanSyllablesWithoutSpaces", QStringLiteral("안녕하세요감사합니다").repeated(300)},
};

// The widths must differ from one another: test names are built from the text's name and the width
// alone, and GoogleTest does not accept two tests of the same name.
const Setup setups[] = {
    {"DejaVu Sans", 9, 120},
    {"DejaVu Serif", 14, 333},
    {"DejaVu Sans Mono", 11, 191},
    {"DejaVu Sans", 9, 3}, // narrower than one character
};

class WordWrapRows : public testing::TestWithParam<std::tuple<TextCase, Setup>>
{
};

// Qt's own wrapping, slow on long words but the reference for every row.
TEST_P(WordWrapRows, AreTheRowsQtMakes)
{
    const auto& [text, setup] = GetParam();
    const QFont font(setup.family, setup.pointSize);
    ASSERT_EQ(QFontInfo(font).family(), setup.family);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QTextLayout reference(text.text, font);
    reference.setTextOption(option);
    reference.beginLayout();
    // Each row gets its width before the next is created, because the width decides where the row
    // ends and so where the next one starts.
    for (QTextLine row = reference.createLine(); row.isValid(); row = reference.createLine())
        row.setLineWidth(setup.width);
    reference.endLayout();

    QTextLayout layout(text.text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    int placed = 0;
    LayOutWordWrapped(layout, text.text, setup.width, [&](QTextLine&) { ++placed; });
    layout.endLayout();

    EXPECT_EQ(rowsOf(layout), rowsOf(reference));
    // The callback must run exactly once for each row the layout ends up with.
    EXPECT_EQ(placed, layout.lineCount());
    // The caller's wrap mode must still be set on the layout afterwards, whatever the call did
    // meanwhile.
    EXPECT_EQ(layout.textOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// A typed apostrophe is a pair; a row that ends between its halves makes two literals that each
// show an apostrophe. For a pair, and a run of two pairs, at every offset around the end of the
// first row, in a short paragraph (left to Qt's breaking) and in a long one.
TEST(WordWrapRows, NeverPartAnApostrophePair)
{
    const QFont font("DejaVu Sans", 9);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal width = 300;
    QTextLayout plain(QString(400, u'i'), font);
    plain.setTextOption(option);
    plain.beginLayout();
    QTextLine first = plain.createLine();
    first.setLineWidth(width);
    // The row length is measured rather than written down, so the offsets below follow the font
    // really used.
    const int rowLength = first.textLength();
    plain.endLayout();

    for (const int tail : {10, 400}) {
        for (const QString& pairs : {QStringLiteral("''"), QStringLiteral("''''")}) {
            // For a first row of 100 letters the pair starts at 95 up to 101, moving one character
            // at a time from before the row's end to past it.
            for (int offset = rowLength - 5; offset <= rowLength + 1; ++offset) {
                const QString text = QString(offset, u'i') + pairs + QString(tail, u'i');
                QTextLayout layout(text, font);
                layout.setTextOption(option);
                layout.beginLayout();
                LayOutWordWrapped(layout, text, width);
                layout.endLayout();

                QString joined;
                for (const auto& [start, length] : rowsOf(layout)) {
                    const QString row = text.mid(start, length);
                    // Counts the row's apostrophes by how much shorter a copy gets without them.
                    // "''''" may be split two and two, but one and three gives odd counts and
                    // fails.
                    const qsizetype before = row.size() - QString(row).remove(u'\'').size();
                    EXPECT_EQ(before % 2, 0) << "offset " << offset << ": " << row.toStdString();
                    joined += row;
                }
                // The rows must cover the text in order, with nothing lost or repeated.
                EXPECT_EQ(joined, text);
                // Even the shortest text is 7 characters longer than the measured row, so a single
                // row would mean nothing was wrapped.
                EXPECT_GE(layout.lineCount(), 2);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WordWrap, WordWrapRows,
                         testing::Combine(testing::ValuesIn(texts), testing::ValuesIn(setups)),
                         [](const testing::TestParamInfo<WordWrapRows::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param).width);
                         });

// Every row of every paragraph as the editor lays it out, with its place.
struct PlacedRow
{
    int block, start, length;
    QPointF position;
    // The height of the whole paragraph, repeated in each of its rows, not that of the row.
    qreal height;
    bool operator==(const PlacedRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PlacedRow& r)
{
    return os << '{' << r.block << ", " << r.start << '+' << r.length << " at " << r.position.x()
              << ',' << r.position.y() << " h " << r.height << '}';
}

std::vector<PlacedRow> placedRows(const QPlainTextEdit& editor)
{
    // The cast has to succeed for both editors, so the wrapping editor's layout must remain a kind
    // of QPlainTextDocumentLayout.
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(editor.document()->documentLayout());
    std::vector<PlacedRow> rows;
    for (QTextBlock block = editor.document()->firstBlock(); block.isValid();
         block = block.next()) {
        // Must come before the rows are counted: asking for the rectangle lays out a paragraph
        // that has none yet, such as one out of view.
        const QRectF place = layout->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine row = block.layout()->lineAt(i);
            rows.push_back({block.blockNumber(), row.textStart(), row.textLength(), row.position(),
                            place.height()});
        }
    }
    return rows;
}

class WrappingEditor : public testing::TestWithParam<TextCase>
{
};

// A wrapping editor has no font of its own but its window's.
TEST(WrappingEditor, WritesInTheFontOfItsWindow)
{
    QWidget window;
    // Set before the editors are created, so that both take it over from their parent as they are
    // built. The window also owns them and deletes them when the test ends.
    window.setFont(QFont(QStringLiteral("DejaVu Serif"), 13));
    const auto* wrapping = new TWrappingEditor(&window);
    const auto* plain = new QPlainTextEdit(&window);

    EXPECT_EQ(wrapping->document()->defaultFont(), plain->document()->defaultFont());
    // Equality alone would also hold if both editors had missed the window's font.
    EXPECT_EQ(wrapping->document()->defaultFont().family(), "DejaVu Serif");
}

// What the user does to a long paragraph: paste it, type into it, resize the window, switch
// wrapping off and on; each time the rows, their places and the line count are Qt's own.
TEST_P(WrappingEditor, ShowsTheRowsOfAPlainEditor)
{
    const QString text = "First paragraph\n" + GetParam().text + "\nlast";
    const EditorSetup setup{QFont(QStringLiteral("DejaVu Sans"), 9), 257, true};
    const std::unique_ptr<QPlainTextEdit> wrapping = makeEditor<TWrappingEditor>(setup, text, 200);
    const std::unique_ptr<QPlainTextEdit> plain = makeEditor(setup, text, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wrapping.get()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plain.get()));
    // Without this layout in place the test could pass by comparing two editors that wrap in the
    // same way.
    ASSERT_TRUE(qobject_cast<TWordWrapLayout*>(wrapping->document()->documentLayout()));

    const auto compare = [&](const char* step) {
        SCOPED_TRACE(step);
        // Goes first because placedRows lays out every paragraph; only then does the document's
        // line count include the rows of those out of view.
        EXPECT_EQ(placedRows(*wrapping), placedRows(*plain));
        EXPECT_EQ(wrapping->document()->lineCount(), plain->document()->lineCount());
    };
    compare("shown");

    for (QPlainTextEdit* editor : {wrapping.get(), plain.get()}) {
        // Block 1 is the case's text, between the short first and last paragraphs. The typing
        // lengthens its last row, and the later steps run on the text with "xyz" in it.
        QTextCursor cursor(editor->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor->setTextCursor(cursor);
        QTest::keyClicks(editor, QStringLiteral("xyz"));
    }
    compare("typed into");

    // Going from 257 to 401 must break the rows of every wrapped paragraph anew, with none left
    // from the old width.
    wrapping->resize(401, 200);
    plain->resize(401, 200);
    compare("widened");

    for (QPlainTextEdit* editor : {wrapping.get(), plain.get()})
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    compare("unwrapped");

    for (QPlainTextEdit* editor : {wrapping.get(), plain.get()})
        editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    compare("wrapped again");
}

INSTANTIATE_TEST_SUITE_P(WordWrap, WrappingEditor,
                         testing::Values(texts[0], texts[1], texts[4], texts[6], texts[9]),
                         NamedCase());

} // namespace
