#include "LiteralPieces.h"

#include "MessageElements.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

// Builds the code lines of one message line, piece by piece, as its elements arrive.
class TPieceWriter
{
public:
    TPieceWriter(TWorkBuffer& buffer, std::string_view prefix, std::string_view line,
                 std::string_view suffix)
        : buffer_(buffer), suffix_(suffix),
          // As a rule one allocation per piece: a message can have a million lines, and one
          // line can be megabytes long. Room for one added apostrophe in sixteen characters.
          capacity_(std::min(line.size() + line.size() / 16, LiteralPieceLimit) + 2 +
                    std::max(continuation.size(), suffix.size()))
    {
        startPiece(prefix);
    }

    // As a rule the text fits in the literal already open: one copy, and the rest out of the way.
    void plainText(std::string_view text)
    {
        if (quoted_ && text.size() <= room()) {
            piece_.append(text);
            length_ += text.size();
        } else {
            spreadText(text);
        }
    }

    void character(std::string_view bytes, std::size_t units)
    {
        if (room() < units)
            nextPiece();
        openQuote();
        piece_.append(bytes);
        length_ += units;
    }

    // As a rule a run is one pair, inside the literal already open.
    void apostrophePairs(std::size_t pairs)
    {
        if (pairs == 1 && quoted_ && room() >= 2) {
            piece_.append("''", 2);
            length_ += 2;
        } else {
            spreadPairs(pairs);
        }
    }

    // A character beyond the Basic Multilingual Plane is its UTF-16 pair (#56128#56321 for
    // U+E0001), since Delphi takes codes up to 65535 only; the two stay in one piece.
    void controlCharacter(std::string_view, char32_t c)
    {
        std::array<char, 14> code;
        char* digitsEnd = code.data();
        if (c > 0xffff) {
            digitsEnd = appendCode(digitsEnd, 0xd800 + ((c - 0x10000) >> 10));
            digitsEnd = appendCode(digitsEnd, 0xdc00 + ((c - 0x10000) & 0x3ff));
        } else {
            digitsEnd = appendCode(digitsEnd, c);
        }
        const std::size_t length = digitsEnd - code.data();
        if (room() < length)
            nextPiece();
        closeQuote();
        piece_.append(code.data(), length);
        length_ += length;
    }

    void finish()
    {
        if (length_ == 0)
            piece_ += "''";
        endPiece(suffix_);
    }

private:
    static constexpr std::string_view continuation = " +";

    std::size_t room() const { return LiteralPieceLimit - length_; }

    // Writes the code of c at out, which has room for it, and returns its end. Delphi reads #128
    // to #255 as characters of the system's ANSI code page, and four hexadecimal digits always
    // as the Unicode character.
    static char* appendCode(char* out, char32_t c)
    {
        if (c >= 0x80 && c <= 0xff) {
            constexpr std::string_view digits = "0123456789ABCDEF";
            for (const char digit : {'#', '$', '0', '0', digits[c >> 4], digits[c & 0xf]})
                *out++ = digit;
            return out;
        }
        *out = '#';
        return std::to_chars(out + 1, out + 7, std::uint32_t(c)).ptr;
    }

    void spreadText(std::string_view text)
    {
        while (!text.empty()) {
            if (room() == 0)
                nextPiece();
            const std::size_t taken = std::min(text.size(), room());
            openQuote();
            piece_.append(text.data(), taken);
            length_ += taken;
            text.remove_prefix(taken);
        }
    }

    void spreadPairs(std::size_t pairs)
    {
        while (pairs != 0) {
            if (room() < 2)
                nextPiece();
            const std::size_t taken = std::min(pairs, room() / 2);
            openQuote();
            piece_.append(2 * taken, '\'');
            length_ += 2 * taken;
            pairs -= taken;
        }
    }

    void startPiece(std::string_view prefix)
    {
        piece_.reserve(prefix.size() + capacity_);
        piece_.append(prefix);
        length_ = 0;
        quoted_ = false;
    }

    void endPiece(std::string_view ending)
    {
        closeQuote();
        piece_.append(ending);
        buffer_.append(std::move(piece_));
        piece_ = std::string();
    }

    void nextPiece()
    {
        endPiece(continuation);
        startPiece({});
    }

    void openQuote()
    {
        if (!quoted_)
            piece_ += '\'';
        quoted_ = true;
    }

    void closeQuote()
    {
        if (quoted_)
            piece_ += '\'';
        quoted_ = false;
    }

    TWorkBuffer& buffer_;
    std::string_view suffix_;
    std::size_t capacity_;
    std::string piece_;
    std::size_t length_ = 0; // as Delphi counts it, quotes left out
    bool quoted_ = false;
};

} // namespace

void appendLiteralPieces(TWorkBuffer& buffer, std::string_view prefix, std::string_view line,
                         std::string_view suffix)
{
    TPieceWriter writer(buffer, prefix, line, suffix);
    MessageElements::read(line, writer);
    writer.finish();
}
