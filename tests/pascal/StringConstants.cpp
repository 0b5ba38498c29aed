#include "StringConstants.h"

namespace {

// A byte that starts a character counts one UTF-16 unit, and a character beyond the Basic
// Multilingual Plane, four bytes long in UTF-8, one more.
std::size_t utf16Units(unsigned char byte)
{
    if ((byte & 0xc0) == 0x80)
        return 0;
    return byte >= 0xf0 ? 2 : 1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isCodeCharacter(char c)
{
    return isDigit(c) || c == '$' || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

std::vector<std::size_t> stringConstantLengths(std::string_view line)
{
    std::vector<std::size_t> lengths;
    bool adjacent = false; // the previous token was quoted text or a code, just before this one
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t length = 0;
        if (line[i] == '\'') {
            for (++i; i < line.size(); ++i) {
                if (line[i] == '\'') {
                    if (i + 1 < line.size() && line[i + 1] == '\'') {
                        length += 2;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                length += utf16Units(static_cast<unsigned char>(line[i]));
            }
        } else if (line[i] == '#') {
            const std::size_t start = i;
            for (++i; i < line.size() && isCodeCharacter(line[i]);)
                ++i;
            length = i - start;
        } else {
            adjacent = false;
            ++i;
            continue;
        }
        if (adjacent)
            lengths.back() += length;
        else
            lengths.push_back(length);
        adjacent = true;
    }
    return lengths;
}
