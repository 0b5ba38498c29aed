/*
 * Checks how the raw bytes of a source become UTF-8 text with LF line ends. Each row of the table
 * goes through DecodeSource once, and both the text and the flag must match. A last test decodes a
 * large input to show that nothing is cut off.
 */
#include "SourceText.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

struct Decoding : NamedRow
{
    std::string bytes;
    std::string utf8;
    // False in the rows read as a code page; the UTF-16 rows with a mark expect true as well.
    bool writtenInUtf8;
};

class SourceDecoding : public testing::TestWithParam<Decoding>
{
};

TEST_P(SourceDecoding, GivesUtf8WithoutMarkAndWithLfLineEnds)
{
    const SourceText text = DecodeSource(GetParam().bytes);
    EXPECT_EQ(text.utf8, GetParam().utf8);
    EXPECT_EQ(text.writtenInUtf8, GetParam().writtenInUtf8);
}

// One bad sequence changes the reading of the whole text: in '\xC3\xBC' '\xFC' even the good pair
// comes out as two characters. The s suffix keeps NUL bytes that a plain literal would end at, and
// a literal is split after \xDC because the letters "be" would be read as more hexadecimal digits.
const Decoding decodings[] = {
    {{"Empty"}, "", "", true},
    {{"OnlyAMark"}, "\xEF\xBB\xBF", "", true},
    {{"Ascii"}, "unit a;\n", "unit a;\n", true},
    {{"Utf8MarkIsDropped"}, "\xEF\xBB\xBFunit \xC3\xBC;", "unit \xC3\xBC;", true},
    {{"AMarkLaterStays"}, "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", true},
    {{"MixedLineEnds"}, "a\r\nb\rc\nd\r\n\r\ne\r", "a\nb\nc\nd\n\ne\n", true},
    {{"CrCrLf"}, "a\r\r\nb", "a\n\nb", true},
    {{"EveryScriptStaysAsWritten"},
     "'\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7' "
     "'e\xCC\x81' '\xF0\x9F\x98\x80'\t'\xE4\xB8\xAD'",
     "'\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7' "
     "'e\xCC\x81' '\xF0\x9F\x98\x80'\t'\xE4\xB8\xAD'",
     true},
    {{"NulBytesStay"}, "a\0b"s, "a\0b"s, true},
    // Windows-1252: Ü, the euro sign, curly quotes and a no-break space.
    {{"CodePage1252"},
     "'\xDC"
     "berschreiben? \x80 \x93x\x94\xA0'\r\n",
     "'\xC3\x9C"
     "berschreiben? \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D\xC2\xA0'\n",
     false},
    {{"BrokenUtf8AfterGoodIsReadAsACodePage"},
     "'\xC3\xBC' '\xFC'",
     "'\xC3\x83\xC2\xBC' '\xC3\xBC'",
     false},
    {{"OverlongUtf8"}, "\xC0\xAF", "\xC3\x80\xC2\xAF", false},
    {{"CutUtf8AtTheEnd"}, "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A", false},
    {{"Utf16LittleEndianWithMark"},
     "\xFF\xFE"
     "a\0\r\0\n\0\xFC\0"s,
     "a\n\xC3\xBC",
     true},
    {{"Utf16BigEndianWithMark"}, "\xFE\xFF\0a\0\r\0b"s, "a\nb", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, SourceDecoding, testing::ValuesIn(decodings), NamedCase());

TEST(SourceDecoding, AHugeFileDecodesWhole)
{
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += "  ShowMessage('\xC3\xBC');\r\n";
    const SourceText text = DecodeSource(bytes);
    // Each of the 200000 lines loses one byte, its CR, while the two bytes of the ü stay.
    EXPECT_EQ(text.utf8.size(), bytes.size() - 200000);
    EXPECT_TRUE(text.writtenInUtf8);
}
