// The check reads any text without failing: random token soup, real units cut anywhere, and
// nesting deeper than any routine has. Each finding's place must lie within the text.

#include "DialogTargets.h"
#include "SourceCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The check takes its targets as row numbers of DialogTargets, so asking for all of them means 0
// up to the size less one.
std::vector<std::size_t> everyTarget()
{
    std::vector<std::size_t> rows(DialogTargets.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Every place the check names lies on a line of the source, at most one past its last byte.
void expectPlacesWithin(std::string_view source, const SourceCheck& check)
{
    std::vector<std::size_t> lineLengths{0};
    for (char c : source) {
        if (c == '\n')
            lineLengths.push_back(0);
        else
            ++lineLengths.back();
    }
    const auto within = [&](std::size_t line, std::size_t column) {
        // The line is tested before it is used as an index; in another order a line of 0 or one
        // past the end would read outside the vector. For a line of 2 bytes, columns 1 to 3 pass.
        return line >= 1 && line <= lineLengths.size() && column >= 1 &&
               column <= lineLengths[line - 1] + 1;
    };
    for (const CheckFinding& f : check.findings) {
        EXPECT_TRUE(within(f.line, f.column)) << f.line << ":" << f.column;
        EXPECT_FALSE(f.targets.empty());
        EXPECT_FALSE(f.message.empty());
    }
    for (const SkippedCall& s : check.skipped)
        EXPECT_TRUE(within(s.line, s.column)) << s.line << ":" << s.column;
    // A skipped call must also be counted as a call, so the skipped ones cannot outnumber the
    // total.
    EXPECT_GE(check.calls, check.skipped.size());
}

// Includes openers without their closers, such as a lone quote or brace, and two bytes that are
// not valid UTF-8 when a space follows them.
const char* const Pieces[] = {
    "begin",
    "end",
    "if",
    "then",
    "else",
    "case",
    "of",
    "otherwise",
    "repeat",
    "until",
    "while",
    "do",
    "for",
    "to",
    "with",
    "try",
    "finally",
    "except",
    "on",
    "asm",
    "record",
    "class",
    "procedure",
    "function",
    "var",
    "Result",
    "Answer",
    "Exit",
    "Abort",
    "raise",
    "Break",
    "Continue",
    "not",
    "and",
    "or",
    "in",
    "MessageDlg",
    "QuestionDlg",
    "TaskMessageDlg",
    "MessageDlgPos",
    "Dialogs",
    "Vcl",
    "mrYes",
    "mrNo",
    "mrCancel",
    "mrHelp",
    "mbYes",
    "mbNo",
    "mbYesNo",
    "mtWarning",
    "'IsDefault'",
    "''",
    "'x'",
    "'\xD7\xA9\xF0\x9F\x98\x80'",
    "0",
    "$1F",
    "#13",
    "(",
    ")",
    "[",
    "]",
    ",",
    ";",
    ":",
    ":=",
    "=",
    "<>",
    ".",
    "..",
    "^",
    "@",
    "+",
    "{",
    "}",
    "{$IFDEF A}",
    "(*",
    "*)",
    "//",
    "'",
    "#",
    "\n",
    "\t",
    "\r\n",
    "\xC3",
    "\xFF",
};

TEST(CheckRobustness, RandomTokenSoup)
{
    // A fixed seed repeats the same texts on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(20240617);
    // Both ends of the distribution are included, hence the size less one.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(Pieces) - 1);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        const std::size_t count = length(random);
        for (std::size_t i = 0; i < count; ++i) {
            source += Pieces[piece(random)];
            // Without the space, begin and end would run together into one identifier and few
            // keywords would survive.
            source += ' ';
        }
        expectPlacesWithin(source, CheckPascalSource(source, everyTarget()));
    }
}

TEST(CheckRobustness, RandomBytes)
{
    std::mt19937 random(7);
    // Drawn as int because the standard does not allow this distribution for character types; the
    // value is cast when it is appended.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
        // A whole call and an open test come first, so the noise falls where the check is reading
        // the statement after then.
        std::string source = "begin if MessageDlg ('a', mtWarning, [mbYes, mbNo], 0) = mrNo then ";
        for (int i = 0; i < 300; ++i)
            source += char(byte(random));
        expectPlacesWithin(source, CheckPascalSource(source, everyTarget()));
    }
}

TEST(CheckRobustness, DeepNestingAndLongChains)
{
    const std::string call = "MessageDlg ('a', mtWarning, [mbYes, mbNo], 0)";
    std::string nested = "procedure P;\nbegin\n";
    // Gives 30,000 open blocks and 120,000 open parentheses, none of them closed. Reading that
    // recursed once per level could use up the stack here.
    for (int i = 0; i < 30000; ++i)
        nested += "begin if ((((";
    nested += call + " = mrNo then Exit;\n";
    expectPlacesWithin(nested, CheckPascalSource(nested, everyTarget()));

    std::string chain = "procedure P;\nbegin\n  if (" + call + " = mrNo)";
    // Long instead of deep: one condition with 30,000 further operands, which must still count as
    // a single call.
    for (int i = 0; i < 30000; ++i)
        chain += " or A" + std::to_string(i);
    chain += " then Exit;\n  Overwrite;\nend;\n";
    const SourceCheck check = CheckPascalSource(chain, everyTarget());
    expectPlacesWithin(chain, check);
    EXPECT_EQ(check.calls, 1u);
}

// Units of the Lazarus sources that hold dialog calls, cut at many places.
TEST(CheckRobustness, RealUnitsCutAnywhere)
{
    const char* const units[] = {
        "/usr/lib/lazarus/2.2.6/components/sqlite/sqlitecomponenteditor.pas",
        "/usr/lib/lazarus/2.2.6/components/jcf2/ReadWrite/FileConverter.pas",
        "/usr/lib/lazarus/2.2.6/ide/cleandirdlg.pas",
        "/usr/lib/lazarus/2.2.6/tools/lazdatadesktop/frmmain.pp",
        "/usr/lib/lazarus/2.2.6/lcl/include/promptdialog.inc",
    };
    std::mt19937 random(11);
    for (const char* path : units) {
        std::ifstream in(path, std::ios::binary);
        // Stops the test at the first file that cannot be opened, so these Lazarus sources must be
        // installed at the paths above.
        ASSERT_TRUE(in) << path;
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string unit = bytes.str();
        const SourceCheck whole = CheckPascalSource(unit, everyTarget());
        // Cutting a unit in which the check sees no call would prove little.
        EXPECT_GT(whole.calls, 0u) << path;
        expectPlacesWithin(unit, whole);
        // Both ends may be drawn: 0 gives an empty part, and the full size gives an empty tail,
        // which substr accepts without throwing.
        std::uniform_int_distribution<std::size_t> cut(0, unit.size());
        for (int round = 0; round < 150; ++round) {
            const std::string_view part = std::string_view(unit).substr(0, cut(random));
            expectPlacesWithin(part, CheckPascalSource(part, everyTarget()));
            // The same cut out of the middle: a unit that starts anywhere.
            const std::string_view tail = std::string_view(unit).substr(cut(random));
            // The tail's start is drawn afresh, and its places count from that start, so they are
            // held against the tail and not the unit.
            expectPlacesWithin(tail, CheckPascalSource(tail, everyTarget()));
        }
    }
}

} // namespace
