/*
 * Tests how the arguments of a check become a CheckOptions, without running a program.
 * TargetsNamed turns part of a caption into rows of the DialogTargets table, and
 * ParseCheckArguments builds on the same rows for --target, so targets are compared as row numbers
 * in ascending order. Arguments that cannot be used end in a UsageError, whose text is tested as
 * well.
 */
#include "CheckOptions.h"

#include "DialogTargets.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Keeps the order of the rows, so comparing captions also tests the order in which they are found,
// and a failure shows names instead of numbers.
std::vector<std::string_view> captionsOf(const std::vector<std::size_t>& rows)
{
    std::vector<std::string_view> captions;
    for (const std::size_t row : rows)
        captions.push_back(DialogTargets.at(row).caption);
    return captions;
}

std::vector<std::size_t> everyRow()
{
    std::vector<std::size_t> rows(DialogTargets.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = row;
    return rows;
}

} // namespace

TEST(TargetNames, APartOfACaptionNamesEveryTargetThatHoldsItIgnoringCase)
{
    using Captions = std::vector<std::string_view>;
    EXPECT_EQ(captionsOf(TargetsNamed("delphi 12")), Captions{"Delphi 12 and later"});
    EXPECT_EQ(captionsOf(TargetsNamed("VCL STYLE")),
              (Captions{"Delphi 10.4 and later, VCL style", "Delphi XE2 to 10.3, VCL style"}));
    // "Delphi XE2 to 10.3, VCL style" stays out, as the whole part has to occur in the caption.
    EXPECT_EQ(captionsOf(TargetsNamed("10.4")),
              (Captions{"Delphi 10.4 to 11.2", "Delphi 10.4 and later, VCL style"}));

    // A family is every target of it, however many widget sets the table lists.
    const std::vector<std::size_t> lazarus = TargetsNamed("lazarus");
    const std::vector<std::size_t> delphi = TargetsNamed("Delphi");
    EXPECT_FALSE(lazarus.empty());
    // Holds as long as each target belongs to exactly one of the two families; a row with neither
    // word in its caption would make the sum too small.
    EXPECT_EQ(lazarus.size() + delphi.size(), DialogTargets.size());
    for (const std::string_view caption : captionsOf(lazarus))
        EXPECT_TRUE(caption.starts_with("Lazarus")) << caption;

    EXPECT_TRUE(TargetsNamed("Kylix").empty());
    EXPECT_TRUE(TargetsNamed("").empty());
}

TEST(CheckArguments, TargetsRepeatAndAddUpOnceEachInTableOrder)
{
    // The targets are given out of table order, and "12" names again what "delphi 12" already did.
    // The result must hold that row once.
    const CheckOptions options = ParseCheckArguments(
        {"--target", "Lazarus", "--target=delphi 12", "--target", "12", "a.pas"});
    std::vector<std::size_t> expected = TargetsNamed("Delphi 12");
    for (const std::size_t row : TargetsNamed("Lazarus"))
        expected.push_back(row);
    // Row numbers in ascending order are table order, whichever family comes first in the table.
    std::ranges::sort(expected);
    EXPECT_EQ(options.targets, expected);
}

TEST(CheckArguments, WithoutTargetsEveryTargetIsCheckedInFpcForm)
{
    const CheckOptions options = ParseCheckArguments({"src", "more units"});
    EXPECT_EQ(options.targets, everyRow());
    EXPECT_EQ(options.format, ReportFormat::Fpc);
    EXPECT_FALSE(options.verbose);
    EXPECT_EQ(options.paths, (std::vector<std::string>{"src", "more units"}));
}

TEST(CheckArguments, FormatsVerboseAndPathsAfterTheEndOfOptions)
{
    EXPECT_EQ(ParseCheckArguments({"--format", "gcc", "a.pas"}).format, ReportFormat::Gcc);
    // An option is still recognised after a path.
    EXPECT_EQ(ParseCheckArguments({"a.pas", "--format=sarif"}).format, ReportFormat::Sarif);
    EXPECT_EQ(ParseCheckArguments({"--format=fpc", "a.pas"}).format, ReportFormat::Fpc);
    EXPECT_TRUE(ParseCheckArguments({"--verbose", "a.pas"}).verbose);
    // After "--" even a known option such as --verbose is taken as a path.
    EXPECT_EQ(ParseCheckArguments({"--", "--verbose", "-x.pas"}).paths,
              (std::vector<std::string>{"--verbose", "-x.pas"}));
}

struct BadArguments : NamedRow
{
    std::vector<std::string> arguments;
    const char* saying;
};

class CheckArgumentsRefused : public testing::TestWithParam<BadArguments>
{
};

TEST_P(CheckArgumentsRefused, WithAMessageThatSaysWhy)
{
    try {
        ParseCheckArguments(GetParam().arguments);
        // Reached only if nothing was thrown. An exception of another type is not caught here, and
        // gtest reports it as a failure.
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_NE(std::string_view(error.what()).find(GetParam().saying), std::string_view::npos)
            << error.what();
    }
}

// In OnlyOptions, "Lazarus" is used up as the value of --target and does not count as a path.
// UnknownTarget appears twice because its message must both quote the rejected name and list each
// caption on an indented line.
const BadArguments badArguments[] = {
    {{"NoPath"}, {}, "file or folder"},
    {{"OnlyOptions"}, {"--verbose", "--target", "Lazarus"}, "file or folder"},
    {{"UnknownTarget"}, {"--target", "Kylix", "a.pas"}, "\"Kylix\""},
    {{"UnknownTargetListsTheCaptions"}, {"--target", "Kylix", "a.pas"}, "  Delphi before 2007\n"},
    {{"EmptyTarget"}, {"--target=", "a.pas"}, "the targets are"},
    {{"TargetWithoutValue"}, {"a.pas", "--target"}, "--target needs a value"},
    {{"UnknownFormat"}, {"--format", "xml", "a.pas"}, "fpc, gcc and sarif"},
    {{"FormatWithoutValue"}, {"a.pas", "--format"}, "--format needs a value"},
    {{"UnknownOption"}, {"--fix", "a.pas"}, "unknown option --fix"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CheckArgumentsRefused, testing::ValuesIn(badArguments),
                         NamedCase());
