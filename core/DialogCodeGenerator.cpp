#include "DialogCodeGenerator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

void extendLine(TWorkBuffer& buffer, std::size_t index, std::string_view text)
{
    std::string extended;
    const std::string& current = buffer.line(index);
    extended.reserve(current.size() + text.size());
    extended.append(current).append(text);
    buffer.replace(index, std::move(extended));
}

std::string buttonList(const DialogDescription& description)
{
    std::string list;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        if (!list.empty())
            list += ", ";
        list += DialogButtons[i].name;
    }
    return list;
}

std::string_view typeText(int dialogTypeIndex)
{
    if (dialogTypeIndex < 0 || dialogTypeIndex >= static_cast<int>(DialogTypes.size()))
        return {};
    return DialogTypes[dialogTypeIndex].typeText;
}

// The first apostrophe from text on, or end. In ordinary text apostrophes are a few dozen
// characters apart, where a call to memchr costs more than the search itself, so the nearby
// characters are tested eight at a time first; memchr's wider search takes the long stretches.
const char* findApostrophe(const char* text, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highBits = 0x8080808080808080;
        for (const char* nearEnd = text + std::min<std::ptrdiff_t>(end - text, 64);
             nearEnd - text >= 8; text += 8) {
            std::uint64_t word;
            std::memcpy(&word, text, sizeof word);
            // The high bit of each byte that was an apostrophe, and perhaps of later bytes: the
            // lowest one set is exact.
            const std::uint64_t zeroed = word ^ (ones * '\'');
            const std::uint64_t found = (zeroed - ones) & ~zeroed & highBits;
            if (found)
                return text + std::countr_zero(found) / 8;
        }
    }
    const void* found = std::memchr(text, '\'', end - text);
    return found ? static_cast<const char*>(found) : end;
}

// Gives every odd run of apostrophes one more. A run is copied together with the text before it,
// in one piece, so that each run costs a single append.
void appendEscaped(std::string& out, std::string_view line)
{
    const char* text = line.data();
    const char* const end = text + line.size();
    while (text != end) {
        const char* const run = findApostrophe(text, end);
        const char* runEnd = run;
        while (runEnd != end && *runEnd == '\'')
            ++runEnd;
        out.append(text, runEnd - text);
        if ((runEnd - run) % 2 == 1)
            out += '\'';
        text = runEnd;
    }
}

// Room for one added apostrophe in sixteen characters: enough for ordinary text, so that a line
// of megabytes is not copied again while it is escaped; denser text grows the string as usual.
std::size_t escapedCapacity(std::string_view line)
{
    return line.size() + line.size() / 16 + 1;
}

// The line as a string literal between prefix and suffix, built in one allocation as a rule: a
// message can have a million lines, and one line can be megabytes long.
std::string quotedLine(std::string_view prefix, std::string_view line, std::string_view suffix)
{
    std::string quoted;
    quoted.reserve(prefix.size() + escapedCapacity(line) + 1 + suffix.size());
    quoted.append(prefix);
    appendEscaped(quoted, line);
    quoted += '\'';
    quoted.append(suffix);
    return quoted;
}

} // namespace

void ButtonControl(std::array<bool, DialogButtonCount>& buttonSelected)
{
    if (std::none_of(buttonSelected.begin(), buttonSelected.end(), [](bool b) { return b; }))
        buttonSelected[FallbackButtonIndex] = true;
}

std::string EscapeApostrophes(std::string_view line)
{
    std::string escaped;
    escaped.reserve(escapedCapacity(line));
    appendEscaped(escaped, line);
    return escaped;
}

const std::vector<std::string>& GenerateDialogCode(const DialogDescription& description,
                                                   TWorkBuffer& buffer)
{
    const std::vector<std::string>& message = description.MessageLines;
    const std::size_t n = message.size();

    buffer.clear();
    const std::string opening =
        description.IncludeResultTest ? "Case MessageDlg (" : "MessageDlg (";

    // Each message line is a literal of its own, the later ones joined by a line break; the last
    // one ends the message argument. Each is built whole rather than extended step by step, so
    // that a long line is not copied again for every piece.
    if (n == 0)
        buffer.append(opening + "'', ");
    const std::string firstPrefix = opening + "'";
    for (std::size_t i = 0; i < n; ++i) {
        buffer.append(quotedLine(i == 0 ? std::string_view(firstPrefix) : " + #13#10 + '",
                                 message[i], i == n - 1 ? ", " : ""));
    }

    // The type and buttons continue the message's last line, except after a one-line message,
    // where they start a line of their own.
    const std::size_t k = n > 1 ? n - 1 : n;
    const std::string_view ending = description.IncludeResultTest ? "], 0) of " : "], 0);";
    extendLine(buffer, k,
               std::string(typeText(description.DialogTypeIndex)) + buttonList(description) +
                   std::string(ending));
    if (!description.IncludeResultTest)
        return buffer.lines();

    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        buffer.append(std::string(DialogButtons[i].resultLabel));
        buffer.append("    begin");
        buffer.append("    end;");
    }
    buffer.append("end;");
    return buffer.lines();
}
