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

// Walks the line as pieces of plain text, each followed by a run of apostrophes (empty after
// the last piece), so that both the sizing and the filling pass skip plain text quickly.
template <typename Visit> void forEachRun(std::string_view line, Visit visit)
{
    const char* text = line.data();
    const char* const end = text + line.size();
    while (text != end) {
        const char* run = findApostrophe(text, end);
        const char* runEnd = run;
        while (runEnd != end && *runEnd == '\'')
            ++runEnd;
        visit(std::string_view(text, run - text), static_cast<std::size_t>(runEnd - run));
        text = runEnd;
    }
}

// Every odd run gets one more apostrophe.
std::size_t escapedSize(std::string_view line)
{
    std::size_t size = line.size();
    forEachRun(line, [&size](std::string_view, std::size_t run) { size += run % 2; });
    return size;
}

// Writes the escaped line at out, which has room for escapedSize(line) characters, and returns
// the end of what was written.
char* writeEscaped(char* out, std::string_view line)
{
    forEachRun(line, [&out](std::string_view text, std::size_t run) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
        const std::size_t escapedRun = run + run % 2;
        std::memset(out, '\'', escapedRun);
        out += escapedRun;
    });
    return out;
}

// The line as a string literal between prefix and suffix, sized exactly before it is filled: a
// message can have a million lines, and one line can be megabytes long.
std::string quotedLine(std::string_view prefix, std::string_view line, std::string_view suffix)
{
    std::string quoted(prefix.size() + escapedSize(line) + 1 + suffix.size(), '\0');
    char* out = quoted.data();
    out = std::copy(prefix.begin(), prefix.end(), out);
    out = writeEscaped(out, line);
    *out++ = '\'';
    std::copy(suffix.begin(), suffix.end(), out);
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
    std::string escaped(escapedSize(line), '\0');
    writeEscaped(escaped.data(), line);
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
