// The characters written as character codes: the table against Unicode's own data and Qt's, and
// each of its ranges as the generated code holds it.

#include "CharacterCodeRanges.h"
#include "DescribeDialog.h"
#include "NamedCase.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr char32_t lastCodePoint = 0x10ffff;

// Whether each code point is a control or format character or a line or paragraph separator, as
// the given UnicodeData.txt says.
std::vector<bool> writtenAsCodesIn(const char* unicodeData)
{
    std::vector<bool> listed(lastCodePoint + 1);
    std::ifstream file(unicodeData);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string code, name, category;
        std::getline(fields, code, ';');
        std::getline(fields, name, ';');
        std::getline(fields, category, ';');
        if (category == "Cc" || category == "Cf" || category == "Zl" || category == "Zp")
            listed[std::stoul(code, nullptr, 16)] = true;
    }
    return listed;
}

TEST(CharacterCodeRanges, AreInOrderAndApart)
{
    for (std::size_t i = 0; i < CharacterCodeRanges.size(); ++i) {
        EXPECT_LE(CharacterCodeRanges[i].first, CharacterCodeRanges[i].last) << i;
        if (i > 0) {
            EXPECT_GT(CharacterCodeRanges[i].first, CharacterCodeRanges[i - 1].last + 1) << i;
        }
    }
}

TEST(CharacterCodeRanges, HoldExactlyTheControlFormatAndSeparatorCharactersOfUnicodeData)
{
    const std::vector<bool> listed = writtenAsCodesIn(BREVANE_UNICODE_DATA);
    ASSERT_TRUE(listed[0x202e]) << "could not read " BREVANE_UNICODE_DATA;
    for (char32_t c = 0; c <= lastCodePoint; ++c)
        ASSERT_EQ(isWrittenAsCharacterCode(c), listed[c]) << std::hex << "U+" << unsigned(c);
}

// Qt may know an older Unicode than the table; then only characters it does not know yet differ.
TEST(CharacterCodeRanges, AgreeWithQtOnEveryCharacterQtKnows)
{
    for (char32_t c = 0; c <= lastCodePoint; ++c) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_NotAssigned && isWrittenAsCharacterCode(c))
            continue;
        ASSERT_EQ(isWrittenAsCharacterCode(c),
                  category == QChar::Other_Control || category == QChar::Other_Format ||
                      category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            << std::hex << "U+" << unsigned(c);
    }
}

// The character alone; QString::fromUcs4 would drop a byte-order mark.
QString textOf(char32_t c)
{
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(c));
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

std::string utf8(char32_t c)
{
    return textOf(c).toStdString();
}

// What the code holds for a character of the table: its code, or the codes of its UTF-16 pair;
// from 128 to 255 in four hexadecimal digits, which Delphi does not read as an ANSI character.
std::string codeOf(char32_t c)
{
    std::string code;
    for (QChar unit : textOf(c)) {
        const ushort u = unit.unicode();
        code +=
            (u >= 0x80 && u <= 0xff ? QString::asprintf("#$%04X", u) : QStringLiteral("#%1").arg(u))
                .toStdString();
    }
    return code;
}

std::string messageCode(char32_t c)
{
    return generate(describe({"a" + utf8(c) + "b"}, Information, {OK}, false)).front();
}

class EachRange : public testing::TestWithParam<CodeRange>
{
};

// Its first, middle and last characters become codes; the characters just outside stay as text.
TEST_P(EachRange, IsWrittenAsCodesAndItsNeighboursAsText)
{
    const CodeRange range = GetParam();
    for (char32_t c : {range.first, char32_t((range.first + range.last) / 2), range.last}) {
        EXPECT_EQ(messageCode(c), "MessageDlg ('a'" + codeOf(c) + "'b', ")
            << std::hex << "U+" << unsigned(c);
    }
    for (char32_t c : {range.first - 1, range.last + 1}) {
        if (range.first == 0 || c == '\'')
            continue;
        EXPECT_EQ(messageCode(c), "MessageDlg ('a" + utf8(c) + "b', ")
            << std::hex << "U+" << unsigned(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EachRange, testing::ValuesIn(CharacterCodeRanges),
                         [](const testing::TestParamInfo<CodeRange>& info) {
                             std::ostringstream name;
                             name << std::hex << std::uppercase << "U" << unsigned(info.param.first)
                                  << "To" << unsigned(info.param.last);
                             return name.str();
                         });

} // namespace
