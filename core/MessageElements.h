#pragma once

#include "CharacterCodeRanges.h"

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A message line read as the elements of a Pascal string: plain text, characters beyond ASCII,
// apostrophe pairs and the characters written as character codes. Both the escaping and the
// splitting into literals of limited length read lines this way, so they agree on where an element
// begins and ends.

namespace MessageElements {

// ASCII's control characters cannot stand in a literal: ^Z ends a Pascal source and NUL reads as
// a blank. The tab is the exception; it is what the user asked for and compiles as it is.
inline bool isControlCharacter(unsigned char c)
{
    return c < 0x80 && c != '\t' && isWrittenAsCharacterCode(c);
}

// The code point of a whole UTF-8 sequence.
inline char32_t decode(const char* text, std::size_t length)
{
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    char32_t code = byte(0) & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (byte(i) & 0x3f);
    return code;
}

// The first byte from text on that is not plain text (an apostrophe, a control character or a
// byte beyond ASCII), or end. Ordinary text is searched sixteen bytes at a time where the
// processor allows, since every message byte passes here.
inline const char* findSpecial(const char* text, const char* end)
{
#if defined(__SSE2__)
    // As signed bytes, those beyond ASCII are negative, so below the blank like control characters.
    const __m128i blank = _mm_set1_epi8(0x20);
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i del = _mm_set1_epi8(0x7f);
    for (; end - text >= 16; text += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i special = _mm_or_si128(
            _mm_cmplt_epi8(bytes, blank),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, apostrophe), _mm_cmpeq_epi8(bytes, del)));
        if (const int found = _mm_movemask_epi8(special))
            return text + std::countr_zero(static_cast<unsigned>(found));
    }
#endif
    for (; text != end; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c < 0x20 || c == '\'' || c >= 0x7f)
            return text;
    }
    return end;
}

// The bytes of the UTF-8 sequence that starts at text; a malformed one is taken byte by byte.
inline std::size_t sequenceLength(const char* text, const char* end)
{
    const auto lead = static_cast<unsigned char>(*text);
    const std::size_t expected = lead >= 0xf0 && lead < 0xf8   ? 4
                                 : lead >= 0xe0 && lead < 0xf0 ? 3
                                 : lead >= 0xc0 && lead < 0xe0 ? 2
                                                               : 1;
    std::size_t length = 1;
    while (length < expected && text + length != end &&
           (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
        ++length;
    return length == expected ? length : 1;
}

// Calls, in the order of the line:
// - plainText(std::string_view): ASCII text without apostrophes, one UTF-16 unit per byte, which
//   may be cut anywhere;
// - character(std::string_view bytes, std::size_t units): one character beyond ASCII, whole;
//   a character outside the Basic Multilingual Plane is two UTF-16 units, as Delphi counts it;
// - apostrophePairs(std::size_t): a run of apostrophes as the pairs of a literal;
// - controlCharacter(std::string_view bytes, char32_t code): a character of
//   CharacterCodeRanges, the tab aside, which a literal cannot show as it is.
template <class Visitor> void read(std::string_view line, Visitor& visitor)
{
    const char* text = line.data();
    const char* const end = text + line.size();
    while (text != end) {
        const char* const special = findSpecial(text, end);
        if (special != text)
            visitor.plainText(std::string_view(text, special - text));
        text = special;
        if (text == end)
            break;
        const auto c = static_cast<unsigned char>(*text);
        if (c == '\'') {
            const char* runEnd = text;
            while (runEnd != end && *runEnd == '\'')
                ++runEnd;
            // An odd run gets one more apostrophe, so that a pasted lone apostrophe cannot end
            // the literal early while one already escaped ('') stays as it is.
            visitor.apostrophePairs((runEnd - text + 1) / 2);
            text = runEnd;
        } else if (isControlCharacter(c)) {
            visitor.controlCharacter(std::string_view(text, 1), c);
            ++text;
        } else if (c < 0x80) {
            visitor.plainText(std::string_view(text, 1)); // the tab
            ++text;
        } else {
            const std::size_t length = sequenceLength(text, end);
            // A malformed byte goes on as it is.
            if (const char32_t code = decode(text, length);
                length > 1 && isWrittenAsCharacterCode(code))
                visitor.controlCharacter(std::string_view(text, length), code);
            else
                visitor.character(std::string_view(text, length), length == 4 ? 2 : 1);
            text += length;
        }
    }
}

} // namespace MessageElements
