// The measure the round trip holds generated code to, checked on lines written by hand.

#include "StringConstants.h"

#include <gtest/gtest.h>

namespace {

// An empty list means the line holds no constant at all, while a list holding 0 means it holds an
// empty literal.
struct ConstantsCase
{
    const char* line;
    std::vector<std::size_t> lengths;
};

class StringConstantLengths : public testing::TestWithParam<ConstantsCase>
{
};

TEST_P(StringConstantLengths, CountAsDelphiDoes)
{
    EXPECT_EQ(stringConstantLengths(GetParam().line), GetParam().lengths);
}

// 'x'#26'y' is one constant of 1 + 3 + 1 = 5, but a + between parts ends it, so #13#10 + 'b' gives
// 6 and 1. Inside quotes, codes and + are plain text, hence 16. The emoji takes two UTF-16 units:
// 1 + 1 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(Lines, StringConstantLengths,
                         testing::Values(ConstantsCase{"mtInformation, [mbOK], 0);", {}},
                                         ConstantsCase{"MessageDlg ('', ", {0}},
                                         ConstantsCase{"MessageDlg ('It''s', ", {5}},
                                         ConstantsCase{"'x'#26'y' +", {5}},
                                         ConstantsCase{"#1#2, ", {4}},
                                         ConstantsCase{"'a'#127", {5}},
                                         ConstantsCase{"#$0085'b'#$00AD, ", {13}},
                                         ConstantsCase{" + #13#10 + 'b'", {6, 1}},
                                         ConstantsCase{"'a + #13#10 + ''b' + 'c'", {16, 1}},
                                         ConstantsCase{"'é日😀' +", {4}}));

} // namespace
