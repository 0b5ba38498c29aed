#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A message line read as the elements of a Pascal string: plain text, characters beyond ASCII,
// apostrophe pairs and control characters. Both the escaping and the splitting into literals of
// limited length read lines this way, so they agree on where an element begins and ends.

namespace MessageElements {

// Control characters cannot stand in a literal: ^Z ends a Pascal source and NUL reads as a blank.
// The tab is the exception; it is what the user asked for and compiles as it is.
inline bool isControlCharacter(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

// The first byte from text on that is not plain text (an apostrophe, a control character or a
// byte beyond ASCII), or end. Ordinary text is tested eight bytes at a time.
inline const char* findSpecial(const char* text, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highBits = 0x8080808080808080;
        for (; end - text >= 8; text += 8) {
            std::uint64_t word;
            std::memcpy(&word, text, sizeof word);
            // Each test sets the high bit of the first byte it matches exactly, and perhaps of
            // later bytes, so the lowest bit set in all of them is the first special byte.
            const std::uint64_t apostrophes = word ^ (ones * '\'');
            const std::uint64_t deletes = word ^ (ones * 0x7f);
            const std::uint64_t found = ((word - ones * 0x20) & ~word) |
                                        ((apostrophes - ones) & ~apostrophes) |
                                        ((deletes - ones) & ~deletes) | word;
            if (found & highBits)
                return text + std::countr_zero(found & highBits) / 8;
        }
    }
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
// - controlCharacter(unsigned char).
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
            visitor.controlCharacter(c);
            ++text;
        } else if (c < 0x80) {
            visitor.plainText(std::string_view(text, 1)); // the tab
            ++text;
        } else {
            const std::size_t length = sequenceLength(text, end);
            visitor.character(std::string_view(text, length), length == 4 ? 2 : 1);
            text += length;
        }
    }
}

} // namespace MessageElements
