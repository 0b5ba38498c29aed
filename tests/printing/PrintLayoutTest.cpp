/*
 * Checks how LayOutPrintedLines breaks lines at the printable width and spreads them over pages,
 * without any printer. Each row gives lines, sizes and the pages expected, and the test passes a
 * simple width function in place of font metrics, so the results can be worked out by hand.
 */
#include "NamedCase.h"
#include "TCodePrinter.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay outside the unnamed
// namespace, next to the type it prints.
void PrintTo(const PrintedLine& line, std::ostream* out)
{
    *out << "{y " << line.y << ", \"" << line.text.toStdString() << "\"}";
}

namespace {

struct LayoutCase : NamedRow
{
    QStringList lines;
    int lineHeight;
    int printableWidth;
    int pageHeight;
    // For each page, its lines with their distance from the top of that page, which starts again
    // at 0.
    QList<PrintedPage> pages;
};

// Names the case in test output instead of dumping its bytes.
// Every character is ten units wide, so widths in the table read as character counts.
int tenPerCharacter(const QString& text)
{
    // The size counts UTF-16 units, not visible characters: an emoji is 20 wide, a flag 40 and the
    // letter with its combining accent 20. At width 60 two flags need 80, and a cut at the limit
    // would split the second, so it moves down whole. At width 40, "caf" and the bare e would just
    // fit, but the accent makes it 50, so the letter and its accent move together.
    return 10 * static_cast<int>(text.size());
}

const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
// Two regional indicators, each a surrogate pair, that show as one flag.
const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
const QString eAcute = QStringLiteral("e\u0301"); // e and a combining acute accent

class PrintLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(PrintLayout, PlacesLinesAndPages)
{
    const LayoutCase& c = GetParam();
    // The width function is a parameter, so the sizes need only share one unit, whichever it is.
    EXPECT_EQ(
        LayOutPrintedLines(c.lines, c.lineHeight, c.printableWidth, c.pageHeight, tenPerCharacter),
        c.pages);
}

// Page height 60 with lines 10 high: a line may begin at 40 at the lowest (60 - 2 * 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLayout,
    testing::Values(
        LayoutCase{"NoLinesNoPages", {}, 10, 100, 60, {}},
        LayoutCase{"LinesFollowEachOther",
                   {"begin", "", "end;"},
                   12,
                   100,
                   600,
                   {{{0, "begin"}, {12, ""}, {24, "end;"}}}},
        LayoutCase{
            "LineThatJustFitsStaysWhole", {"0123456789"}, 10, 100, 600, {{{0, "0123456789"}}}},
        LayoutCase{"WideLineBreaksAfterLastFittingCharacter",
                   {"0123456789abcdefghijKLMNO", "next"},
                   10,
                   100,
                   600,
                   {{{0, "0123456789"}, {10, "abcdefghij"}, {20, "KLMNO"}, {30, "next"}}}},
        LayoutCase{"BreaksMidWordWithoutLookingForSpaces",
                   {"if a = b then x"},
                   10,
                   75,
                   600,
                   {{{0, "if a = "}, {10, "b then "}, {20, "x"}}}},
        LayoutCase{"LineBeginningAtTheLimitStaysOnThePage",
                   {"1", "2", "3", "4", "5"},
                   10,
                   100,
                   60,
                   {{{0, "1"}, {10, "2"}, {20, "3"}, {30, "4"}, {40, "5"}}}},
        LayoutCase{"LineBeginningBelowTheLimitStartsANewPage",
                   {"1", "2", "3", "4", "5", "6", "7"},
                   10,
                   100,
                   60,
                   {{{0, "1"}, {10, "2"}, {20, "3"}, {30, "4"}, {40, "5"}}, {{0, "6"}, {10, "7"}}}},
        LayoutCase{"BrokenLineContinuesOnTheNextPage",
                   {"1", "2", "3", "4", "abcdefghijKL"},
                   10,
                   100,
                   60,
                   {{{0, "1"}, {10, "2"}, {20, "3"}, {30, "4"}, {40, "abcdefghij"}}, {{0, "KL"}}}},
        LayoutCase{"PageTooShortForTwoLinesTakesOneEach",
                   {"a", "b"},
                   10,
                   100,
                   15,
                   {{{0, "a"}}, {{0, "b"}}}},
        LayoutCase{"PageNarrowerThanACharacterTakesOneCharacterPerLine",
                   {"abc"},
                   10,
                   5,
                   600,
                   {{{0, "a"}, {10, "b"}, {20, "c"}}}},
        LayoutCase{
            "SurrogatePairIsNeverSplit", {smile + smile}, 10, 30, 600, {{{0, smile}, {10, smile}}}},
        LayoutCase{"FlagIsNeverSplit", {flag + flag}, 10, 60, 600, {{{0, flag}, {10, flag}}}},
        LayoutCase{"FlagWiderThanThePageStaysWhole",
                   {flag + "ab"},
                   10,
                   30,
                   600,
                   {{{0, flag}, {10, "ab"}}}},
        LayoutCase{"AccentStaysWithItsLetter",
                   {"caf" + eAcute + "s"},
                   10,
                   40,
                   600,
                   {{{0, "caf"}, {10, eAcute + "s"}}}}),
    NamedCase());

} // namespace
