// Message lines that a literal cannot hold as they are: control characters, written as character
// codes, and lines longer than a literal may be, split into pieces of at most 255 characters.

#include "DescribeDialog.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

namespace {

const std::string typeLine = "mtInformation, [mbOK], 0);";

// The code of a one-line message, type Information, button OK, no result test: its code lines,
// then the type on a line of its own.
Lines oneLineCode(Lines messageCode)
{
    messageCode.push_back(typeLine);
    return messageCode;
}

struct PieceCase : NamedRow
{
    std::string line;
    Lines messageCode; // the code lines of the message argument
};

class OneLineMessage : public testing::TestWithParam<PieceCase>
{
};

TEST_P(OneLineMessage, IsWrittenAsExpected)
{
    EXPECT_EQ(generate(describe({GetParam().line}, Information, {OK}, false)),
              oneLineCode(GetParam().messageCode));
}

const std::string a253 = repeated(253, "a");
const std::string a254 = repeated(254, "a");
const std::string a255 = repeated(255, "a");

INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, OneLineMessage,
    testing::Values(
        PieceCase{"InTheMiddle", "x\x1ay", {"MessageDlg ('x'#26'y', "}},
        PieceCase{"AtTheStart", "\x1ay", {"MessageDlg (#26'y', "}},
        PieceCase{"AtTheEnd", "x\x1a", {"MessageDlg ('x'#26, "}},
        PieceCase{"Only", "\x01\x02", {"MessageDlg (#1#2, "}},
        PieceCase{"Nul", std::string("a\0b", 3), {"MessageDlg ('a'#0'b', "}},
        PieceCase{"Delete", "a\x7f", {"MessageDlg ('a'#127, "}},
        PieceCase{"EveryCodeWritten", "\x1f\x0d\x0a\x09\x1b", {"MessageDlg (#31#13#10'\t'#27, "}},
        PieceCase{"TabStaysAsItIs", "a\tb", {"MessageDlg ('a\tb', "}},
        // Each lone apostrophe is a run of its own, completed to a pair.
        PieceCase{"BetweenApostrophes", "'\x1a'", {"MessageDlg (''''#26'''', "}},
        PieceCase{"AfterAnApostrophe", "It's\x1a", {"MessageDlg ('It''s'#26, "}}),
    NamedCase());

// Characters that would turn or hide the code line around them in every editor that shows it.
INSTANTIATE_TEST_SUITE_P(
    FormatCharacters, OneLineMessage,
    testing::Values(
        PieceCase{"RightToLeftOverride", "abc\u202Edef", {"MessageDlg ('abc'#8238'def', "}},
        PieceCase{"EveryEmbeddingAndOverride",
                  "\u202A\u202B\u202C\u202D\u202E",
                  {"MessageDlg (#8234#8235#8236#8237#8238, "}},
        PieceCase{
            "EveryIsolate", "a\u2066\u2067\u2068\u2069", {"MessageDlg ('a'#8294#8295#8296#8297, "}},
        PieceCase{"ZeroWidthCharacters",
                  "\u200B\u200C\u200D\u200E\u200Fz",
                  {"MessageDlg (#8203#8204#8205#8206#8207'z', "}},
        PieceCase{"ByteOrderMark", "\uFEFF'", {"MessageDlg (#65279'''', "}},
        PieceCase{"NeighboursStayText",
                  "\u2010\u2027\u2065\u2070\u202F\uFEFE",
                  {"MessageDlg ('\u2010\u2027\u2065\u2070\u202F\uFEFE', "}},
        // A literal may not break its line, and editors break lines at these.
        PieceCase{
            "LineAndParagraphSeparators", "a\u2028b\u2029", {"MessageDlg ('a'#8232'b'#8233, "}},
        // From 128 to 255, only four hexadecimal digits name the Unicode character in Delphi.
        PieceCase{"NextLineAndSoftHyphen",
                  "a\u0085b\u00ADc\u0080\u009F",
                  {"MessageDlg ('a'#$0085'b'#$00AD'c'#$0080#$009F, "}},
        PieceCase{
            "ArabicLetterMark", "\u0627\u061C\u0628", {"MessageDlg ('\u0627'#1564'\u0628', "}},
        // Beyond the Basic Multilingual Plane, a code names each unit of the UTF-16 pair.
        PieceCase{"TagCharacters",
                  "\U0001F3F4\U000E0067\U000E0062\U000E007F",
                  {"MessageDlg ('\U0001F3F4'#56128#56423#56128#56418#56128#56447, "}},
        PieceCase{"PairOfCodesMoves",
                  repeated(244, "a") + "\U000E0001",
                  {"MessageDlg ('" + repeated(244, "a") + "' +", "#56128#56321, "}},
        PieceCase{"PairOfCodesFits",
                  repeated(243, "a") + "\U000E0001",
                  {"MessageDlg ('" + repeated(243, "a") + "'#56128#56321, "}},
        PieceCase{"LongestCodeMoves",
                  repeated(250, "a") + "\uFEFF",
                  {"MessageDlg ('" + repeated(250, "a") + "' +", "#65279, "}}),
    NamedCase());

INSTANTIATE_TEST_SUITE_P(
    Lengths, OneLineMessage,
    testing::Values(
        PieceCase{"Length255", a255, {"MessageDlg ('" + a255 + "', "}},
        PieceCase{"Length256", a255 + "a", {"MessageDlg ('" + a255 + "' +", "'a', "}},
        PieceCase{"Length300",
                  repeated(300, "a"),
                  {"MessageDlg ('" + a255 + "' +", "'" + repeated(45, "a") + "', "}},
        PieceCase{"Length510", a255 + a255, {"MessageDlg ('" + a255 + "' +", "'" + a255 + "', "}},
        PieceCase{"Length511",
                  a255 + a255 + "a",
                  {"MessageDlg ('" + a255 + "' +", "'" + a255 + "' +", "'a', "}},
        PieceCase{"ApostrophePairsCountTwo",
                  repeated(254, "'") + "ab",
                  {"MessageDlg ('" + repeated(254, "'") + "a' +", "'b', "}},
        PieceCase{"OnlyControlCharacters",
                  repeated(100, "\x1a"),
                  {"MessageDlg (" + repeated(85, "#26") + " +", repeated(15, "#26") + ", "}}),
    NamedCase());

// Elements that do not fit in what is left of a piece start the next one whole.
INSTANTIATE_TEST_SUITE_P(
    CutsBetweenElements, OneLineMessage,
    testing::Values(
        PieceCase{"ApostrophePairFits", a253 + "'", {"MessageDlg ('" + a253 + "''', "}},
        PieceCase{"ApostrophePairMoves", a254 + "'b", {"MessageDlg ('" + a254 + "' +", "'''b', "}},
        PieceCase{"EscapedPairMoves", a254 + "''b", {"MessageDlg ('" + a254 + "' +", "'''b', "}},
        // Pairs count from the start of the run: the first fits, the second moves.
        PieceCase{
            "RunSplitsBetweenPairs", a253 + "'''", {"MessageDlg ('" + a253 + "''' +", "'''', "}},
        PieceCase{"SurrogatePairFits", a253 + "\U0001F600", {"MessageDlg ('" + a253 + "😀', "}},
        PieceCase{
            "SurrogatePairMoves", a254 + "\U0001F600", {"MessageDlg ('" + a254 + "' +", "'😀', "}},
        PieceCase{"TwoByteCharactersCountOnce",
                  repeated(256, "é"),
                  {"MessageDlg ('" + repeated(255, "é") + "' +", "'é', "}},
        PieceCase{
            "ThreeByteCharacterMoves", a254 + "日本", {"MessageDlg ('" + a254 + "日' +", "'本', "}},
        PieceCase{"CodeFits", a253 + "\x01", {"MessageDlg ('" + a253 + "'#1, "}},
        PieceCase{"CodeOfThreeMoves", a253 + "\x1a", {"MessageDlg ('" + a253 + "' +", "#26, "}},
        PieceCase{"CodeOfFourMoves",
                  repeated(252, "a") + "\x7f",
                  {"MessageDlg ('" + repeated(252, "a") + "' +", "#127, "}}),
    NamedCase());

struct Special : NamedRow
{
    std::string text;
    std::size_t length;  // as counted in a piece
    std::string written; // inside a literal of plain text
};

class SpecialCharacter : public testing::TestWithParam<Special>
{
};

// Plain text is searched sixteen bytes at a time; a character that needs care is found, and
// counted, at every place in a word and past it.
TEST_P(SpecialCharacter, IsFoundAndCountedAtEveryOffset)
{
    const Special& special = GetParam();
    for (std::size_t offset = 1; offset < 140; ++offset) {
        const std::string before(offset, 'x');
        const std::string line = before + special.text + std::string(400 - offset, 'y');
        const std::string firstLine = "MessageDlg ('" + before + special.written +
                                      std::string(255 - offset - special.length, 'y') + "' +";
        EXPECT_EQ(generate(describe({line}, Information, {OK}, false)).front(), firstLine)
            << "offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, SpecialCharacter,
                         testing::Values(Special{"Apostrophe", "'", 2, "''"},
                                         Special{"ControlCharacter", "\x1a", 3, "'#26'"},
                                         Special{"Delete", "\x7f", 4, "'#127'"},
                                         Special{"Override", "\u202E", 5, "'#8238'"},
                                         Special{"NextLine", "\u0085", 6, "'#$0085'"},
                                         Special{"LanguageTag", "\U000E0001", 12, "'#56128#56321'"},
                                         Special{"Tab", "\t", 1, "\t"},
                                         Special{"TwoBytes", "é", 1, "é"},
                                         Special{"FourBytes", "\U0001F600", 2, "\U0001F600"}),
                         NamedCase());

} // namespace
