/*
 * Checks how ExpandDesktopExec turns a desktop entry's Exec line and a file path into a program
 * and its arguments. The table at the end feeds one parameterised test, which compares the whole
 * list, so a missing, extra or wrongly split argument fails. No program is started.
 */
#include "TShellLauncher.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by the argument's namespace, so it has to stay outside the unnamed one
// below.
void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[';
    // The quotes keep an empty argument visible: "ed" and "" print as ["ed" "" ].
    for (const QString& item : list)
        *out << '"' << item.toStdString() << "\" ";
    *out << ']';
}

namespace {

// An empty command is the expected result for a line that cannot be read.
struct ExecCase
{
    // Also the test's name suffix, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    QString exec;
    QString path;
    QStringList command;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExecCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopExec : public testing::TestWithParam<ExecCase>
{
};

TEST_P(DesktopExec, GivesProgramAndArguments)
{
    const ExecCase& c = GetParam();
    EXPECT_EQ(ExpandDesktopExec(c.exec, c.path), c.command);
}

// Serves as both path and expected argument: its blanks, quotes and %f must come through
// untouched.
const QString hostile = QStringLiteral("/tmp/a b/x; rm -rf ~ $(x) `id` 'q' \"d\" %f.tmp");

// Two rounds of unescaping explain the backslash rows: four in the line become two as a string
// escape, then one inside the quotes. Likewise \s is a blank before splitting, so ed\s-w gives two
// arguments.
INSTANTIATE_TEST_SUITE_P(
    Lines, DesktopExec,
    testing::Values(
        ExecCase{"FileCode", "gedit %F", "/tmp/Code.tmp", {"gedit", "/tmp/Code.tmp"}},
        ExecCase{"EachFileCodeTakesThePath", "ed %f %u %U", "/p", {"ed", "/p", "/p", "/p"}},
        ExecCase{"OtherCodesAreDropped",
                 "kate -b %i %c %k %d %D %n %N %v %m %U",
                 "/p",
                 {"kate", "-b", "/p"}},
        ExecCase{"CodeInsideAnArgument", "ed --file=%f", "/p", {"ed", "--file=/p"}},
        ExecCase{
            "DoublePercentIsAPercentSign", "ed --ratio=50%% %f", "/p", {"ed", "--ratio=50%", "/p"}},
        ExecCase{"NoFileCodeGetsThePathAppended", "mousepad", "/p", {"mousepad", "/p"}},
        ExecCase{"QuotedProgramWithSpaces",
                 "\"/opt/My Editor/bin/edit\" --new %f",
                 "/p",
                 {"/opt/My Editor/bin/edit", "--new", "/p"}},
        ExecCase{"EscapesInsideQuotes",
                 R"(sh -c "echo \"\$HOME\" \`x\`" %f)",
                 "/p",
                 {"sh", "-c", "echo \"$HOME\" `x`", "/p"}},
        ExecCase{
            "FourBackslashesAreOneInQuotes", R"(ed "a\\\\b" %f)", "/p", {"ed", R"(a\b)", "/p"}},
        ExecCase{"StringEscapesComeFirst", R"(ed\s-w "a\sb" %f)", "/p", {"ed", "-w", "a b", "/p"}},
        ExecCase{"EmptyQuotedArgumentIsKept", "ed \"\" %f", "/p", {"ed", "", "/p"}},
        ExecCase{"RunsOfBlanksSeparateOnce", "  ed   -w\t%f  ", "/p", {"ed", "-w", "/p"}},
        ExecCase{"PathWithSpacesAndShellSignsStaysOneArgument", "ed %f", hostile, {"ed", hostile}},
        ExecCase{"PathIsNotExpandedAgain", "ed x%fy", "/a%Ub", {"ed", "x/a%Uby"}},
        ExecCase{"UnterminatedQuoteIsUnreadable", "\"ed %f", "/p", {}},
        ExecCase{"EmptyLineIsUnreadable", "", "/p", {}},
        ExecCase{"OnlyDroppedCodesIsUnreadable", "%i %c", "/p", {}}),
    [](const testing::TestParamInfo<ExecCase>& info) { return info.param.name; });

} // namespace
