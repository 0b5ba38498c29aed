#include "DialogCodeGenerator.h"

#include <algorithm>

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

void appendEscaped(std::string& out, std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t runStart = std::min(line.find('\'', i), line.size());
        out.append(line.substr(i, runStart - i));
        for (i = runStart; i < line.size() && line[i] == '\''; ++i)
            out += '\'';
        if ((i - runStart) % 2 == 1)
            out += '\'';
    }
}

// Searching rather than std::count, which is not vectorised at -O2 and slows megabyte lines.
std::size_t apostropheCount(std::string_view line)
{
    std::size_t count = 0;
    for (std::size_t i = line.find('\''); i != std::string_view::npos; i = line.find('\'', i + 1))
        ++count;
    return count;
}

// The line as a string literal between prefix and suffix, built in one allocation: a message can
// have a million lines, and one line can be megabytes long. Escaping adds at most one
// apostrophe per apostrophe.
std::string quotedLine(std::string_view prefix, std::string_view line, std::string_view suffix)
{
    std::string quoted;
    quoted.reserve(prefix.size() + line.size() + apostropheCount(line) + 1 + suffix.size());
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
    escaped.reserve(line.size() + 2);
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
