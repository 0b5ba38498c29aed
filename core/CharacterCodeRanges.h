#pragma once

#include <algorithm>
#include <array>

// A run of code points, both ends included.
struct CodeRange
{
    char32_t first;
    char32_t last;
};

// The characters a literal holds as character codes: Unicode's control characters (Cc), format
// characters (Cf) and line and paragraph separators (Zl, Zp), as of Unicode 15.0. They are
// invisible, turn the text around them or break the line it is on, so the code would read
// otherwise than it compiles, or not compile. In order, none touching the next.
inline constexpr std::array CharacterCodeRanges{
    CodeRange{0x0000, 0x001f},   // C0 controls
    CodeRange{0x007f, 0x009f},   // delete and the C1 controls, next line (U+0085) among them
    CodeRange{0x00ad, 0x00ad},   // soft hyphen
    CodeRange{0x0600, 0x0605},   // Arabic number signs
    CodeRange{0x061c, 0x061c},   // Arabic letter mark
    CodeRange{0x06dd, 0x06dd},   // Arabic end of ayah
    CodeRange{0x070f, 0x070f},   // Syriac abbreviation mark
    CodeRange{0x0890, 0x0891},   // Arabic pound and piastre marks above
    CodeRange{0x08e2, 0x08e2},   // Arabic disputed end of ayah
    CodeRange{0x180e, 0x180e},   // Mongolian vowel separator
    CodeRange{0x200b, 0x200f},   // zero-width space and joiners, directional marks
    CodeRange{0x2028, 0x202e},   // line and paragraph separators, embeddings, pop, overrides
    CodeRange{0x2060, 0x2064},   // word joiner, invisible operators
    CodeRange{0x2066, 0x206f},   // isolates, deprecated format characters
    CodeRange{0xfeff, 0xfeff},   // zero-width no-break space (byte-order mark)
    CodeRange{0xfff9, 0xfffb},   // interlinear annotation
    CodeRange{0x110bd, 0x110bd}, // Kaithi number sign
    CodeRange{0x110cd, 0x110cd}, // Kaithi number sign above
    CodeRange{0x13430, 0x1343f}, // Egyptian hieroglyph format controls
    CodeRange{0x1bca0, 0x1bca3}, // shorthand format controls
    CodeRange{0x1d173, 0x1d17a}, // musical symbol beams, ties, slurs and phrases
    CodeRange{0xe0001, 0xe0001}, // language tag
    CodeRange{0xe0020, 0xe007f}, // tag characters
};

inline constexpr bool isWrittenAsCharacterCode(char32_t c)
{
    // Ranges are searched by their last character: the first that does not end before c.
    const auto range =
        std::lower_bound(CharacterCodeRanges.begin(), CharacterCodeRanges.end(), c,
                         [](const CodeRange& r, char32_t code) { return r.last < code; });
    return range != CharacterCodeRanges.end() && range->first <= c;
}
