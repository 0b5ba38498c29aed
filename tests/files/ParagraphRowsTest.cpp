#include "ParagraphRows.h"
#include "NamedCase.h"
#include "TestTexts.h"
#include "WordWrap.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <random>

namespace {

PieceRules rulesFor(QTextOption::WrapMode wrap)
{
    PieceRules rules{QFont(QStringLiteral("DejaVu Sans"), 10), QTextOption(), 300};
    rules.option.setWrapMode(wrap);
    return rules;
}

// A paragraph held as a string, changed as a document changes it.
struct TParagraph
{
    QString text;
    ParagraphRows rows;
    PieceRules rules;

    TParagraph(QString text, PieceRules rules) : text(std::move(text)), rules(std::move(rules))
    {
        rows.layOut(this->text.size(), reader(), this->rules);
    }

    ParagraphReader reader() const
    {
        return [this](qsizetype start, qsizetype length) { return text.mid(start, length); };
    }

    void replace(qsizetype at, qsizetype removed, const QString& added)
    {
        text.replace(at, removed, added);
        rows.change(at, removed, added.size(), reader(), rules);
    }
};

// The rows LayOutWordWrapped makes of the whole paragraph at once.
std::vector<qsizetype> wholeRows(const QString& text, const PieceRules& rules)
{
    QTextLayout layout(text, rules.font);
    layout.setTextOption(rules.option);
    layout.beginLayout();
    LayOutWordWrapped(layout, text, rules.width);
    layout.endLayout();
    std::vector<qsizetype> starts;
    for (int i = 0; i < layout.lineCount(); ++i)
        starts.push_back(layout.lineAt(i).textStart());
    return starts;
}

std::vector<qsizetype> pieceStarts(const ParagraphRows& rows)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < rows.pieceCount(); ++i)
        starts.push_back(rows.piece(i).start);
    return starts;
}

// Unwrapped pieces cover the paragraph in order, each short, none parting a character from its
// marks; a row ends exactly after each line separator, and each piece starts where the one
// before it ends across its row.
void expectUnwrappedPieces(const TParagraph& paragraph)
{
    const ParagraphRows& rows = paragraph.rows;
    const QString& text = paragraph.text;
    ASSERT_EQ(rows.length(), text.size());
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype i = 0; i < rows.pieceCount(); ++i) {
        const Piece& piece = rows.piece(i);
        const qsizetype end = rows.pieceEnd(i);
        // Only an empty paragraph, or the row after a final line separator, is empty.
        if (end == piece.start) {
            EXPECT_TRUE(text.isEmpty() ||
                        (i + 1 == rows.pieceCount() && i > 0 && rows.piece(i - 1).endsRow))
                << "piece " << i;
        }
        EXPECT_LE(end - piece.start, 300) << "piece " << i;
        clusters.setPosition(piece.start);
        EXPECT_TRUE(clusters.isAtBoundary()) << "piece " << i;
        const bool separated = end > piece.start && text[end - 1] == QChar::LineSeparator;
        EXPECT_EQ(piece.endsRow, separated) << "piece " << i;
        if (i > 0) {
            const Piece& before = rows.piece(i - 1);
            EXPECT_EQ(piece.row, before.row + (before.endsRow ? 1 : 0)) << "piece " << i;
            EXPECT_DOUBLE_EQ(piece.x, before.endsRow ? 0 : before.x + before.width)
                << "piece " << i;
        }
    }
    EXPECT_EQ(rows.rowCount(), text.count(QChar::LineSeparator) + 1);
}

QString separatedClusters(int length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("cafe\u0301 \U0001F600 na\u00EFve\u2028");
    return text.left(length);
}

struct EditsCase : NamedRow
{
    QString (*text)(int);
    QTextOption::WrapMode wrap;
};

class Edits : public testing::TestWithParam<EditsCase>
{
};

} // namespace

// Random edits anywhere, of any size, leave the rows a layout of the whole paragraph would make
// (word wrap on), or pieces as good as new (word wrap off).
TEST_P(Edits, LeaveTheRowsOfAFreshLayout)
{
    const EditsCase& c = GetParam();
    TParagraph paragraph(c.text(5000), rulesFor(c.wrap));
    std::mt19937 random(18);
    // Letters, spaces that open and close words, no-break spaces and hyphens that do not or do
    // break, long words, line separators, apostrophe pairs, and nothing (a plain deletion).
    const QString inserts[] = {
        QStringLiteral("x"), QStringLiteral(" "),       QStringLiteral("several new words "),
        WithoutSpaces(700),  QStringLiteral("\u2028"),  QStringLiteral("''"),
        QStringLiteral("-"), QStringLiteral("\u00A0("), {}};
    for (int edit = 0; edit < 400; ++edit) {
        const qsizetype at = random() % (paragraph.text.size() + 1);
        const qsizetype removed = std::min<qsizetype>(
            random() % 3 == 0 ? random() % 900 : random() % 3, paragraph.text.size() - at);
        paragraph.replace(at, removed, inserts[random() % std::size(inserts)]);
        if (c.wrap == QTextOption::NoWrap) {
            SCOPED_TRACE(testing::Message()
                         << "after edit " << edit << " at " << at << ", " << removed << " removed");
            expectUnwrappedPieces(paragraph);
            if (HasFailure())
                return;
        } else
            ASSERT_EQ(pieceStarts(paragraph.rows), wholeRows(paragraph.text, paragraph.rules))
                << "after edit " << edit << " at " << at << ", " << removed << " removed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ParagraphRows, Edits,
    testing::Values(EditsCase{"Sentences", &Sentences, QTextOption::WrapAtWordBoundaryOrAnywhere},
                    EditsCase{"WithoutSpaces", &WithoutSpaces,
                              QTextOption::WrapAtWordBoundaryOrAnywhere},
                    EditsCase{"SentencesUnwrapped", &Sentences, QTextOption::NoWrap},
                    EditsCase{"ClustersUnwrapped", &separatedClusters, QTextOption::NoWrap}),
    NamedCase());

// Deleting everything leaves one empty row; typing into it lays out again from nothing.
TEST(ParagraphRows, EmptyAndBackAgain)
{
    for (const auto wrap : {QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::NoWrap}) {
        TParagraph paragraph(Sentences(5000), rulesFor(wrap));
        paragraph.replace(0, paragraph.text.size(), {});
        EXPECT_EQ(paragraph.rows.rowCount(), 1);
        EXPECT_EQ(paragraph.rows.pieceCount(), 1);
        paragraph.replace(0, 0, Sentences(900));
        const TParagraph fresh(Sentences(900), rulesFor(wrap));
        EXPECT_EQ(paragraph.rows.rowCount(), fresh.rows.rowCount());
    }
}

// A row wider than the text read at a time is still found whole.
TEST(ParagraphRows, RowsLongerThanTheTextReadAtATime)
{
    PieceRules rules = rulesFor(QTextOption::WrapAtWordBoundaryOrAnywhere);
    rules.width = 1e6;
    const TParagraph paragraph(Sentences(20000), rules);
    EXPECT_EQ(pieceStarts(paragraph.rows), wholeRows(paragraph.text, rules));
}
