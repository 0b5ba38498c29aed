/*
 * Takes one message line apart from left to right. ReadAsTheLazarusIdeDoes finds the file name
 * first, and the helpers then cut what they recognise from the front of the same view, so the
 * order of the steps matters. A line without a proper position gives no result.
 */
#include "FpcMessageLine.h"

#include <array>
#include <utility>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Up to nine digits, as the IDE's ReadDecimal takes.
std::optional<int> readDecimal(std::string_view& p)
{
    std::size_t digits = 0;
    while (digits < p.size() && isDigit(p[digits]))
        ++digits;
    // Nine digits always fit an int, so std::stoi cannot overflow.
    if (digits == 0 || digits >= 10)
        return std::nullopt;
    const int value = std::stoi(std::string(p.substr(0, digits)));
    p.remove_prefix(digits);
    return value;
}

// Moves the view on only when the text matches, so several texts can be tried in turn.
bool readString(std::string_view& p, std::string_view expected)
{
    if (!p.starts_with(expected))
        return false;
    p.remove_prefix(expected.size());
    return true;
}

} // namespace

std::optional<FpcMessageLine> ReadAsTheLazarusIdeDoes(std::string_view p)
{
    // A line that starts with a blank or a message id is read otherwise.
    if (p.empty() || static_cast<unsigned char>(p[0]) <= ' ' ||
        (p.size() > 1 && (p[0] == '(' || p[0] == '[') && isDigit(p[1])))
        return std::nullopt;

    // The file name ends at the last "(" before the first ":".
    const std::size_t colon = p.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    // For "a(1)/b.pas(17,6) Warning: x" this is the "(" before 17.
    const std::size_t open = p.substr(0, colon).rfind('(');
    if (open == std::string_view::npos || open == 0 || p[open - 1] == ' ')
        return std::nullopt;

    FpcMessageLine message;
    message.file = std::string(p.substr(0, open));
    p.remove_prefix(open + 1);
    const std::optional<int> line = readDecimal(p);
    if (!line)
        return std::nullopt;
    message.line = *line;
    // The column is optional: "a.pas(17) Note: x" leaves it at 0.
    if (readString(p, ",")) {
        const std::optional<int> column = readDecimal(p);
        if (!column)
            return std::nullopt;
        message.column = *column;
    }
    if (!readString(p, ") "))
        return std::nullopt;

    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kinds{{
        {"Info:", "Info"},
        {"Hint:", "Hint"},
        {"Note:", "Note"},
        {"Warn:", "Warning"},
        {"Warning: ", "Warning"},
        {"Error:", "Error"},
        {"Fatal:", "Error"},
    }};
    for (const auto& [written, urgency] : kinds) {
        if (readString(p, written)) {
            message.urgency = urgency;
            break;
        }
    }
    // An unknown kind loses its word but sets no urgency: "Foo: text" gives "text". If a blank
    // comes before the colon, nothing is cut.
    if (message.urgency.empty()) {
        const std::size_t end = p.find_first_of(": ");
        if (end != std::string_view::npos && p[end] == ':')
            p.remove_prefix(end + 1);
    }
    while (!p.empty() && (p[0] == ' ' || p[0] == '\t'))
        p.remove_prefix(1);
    message.text = std::string(p);
    return message;
}
