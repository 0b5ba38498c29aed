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
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t runEnd = std::min(line.find_first_not_of('\'', i), line.size());
        if (runEnd == i) {
            const std::size_t nextApostrophe = std::min(line.find('\'', i), line.size());
            escaped.append(line.substr(i, nextApostrophe - i));
            i = nextApostrophe;
            continue;
        }
        const std::size_t runLength = runEnd - i;
        escaped.append(runLength + runLength % 2, '\'');
        i = runEnd;
    }
    return escaped;
}

const std::vector<std::string>& GenerateDialogCode(const DialogDescription& description,
                                                   TWorkBuffer& buffer)
{
    const std::vector<std::string>& message = description.MessageLines;
    const std::size_t n = message.size();

    buffer.clear();
    buffer.append(description.IncludeResultTest ? "Case MessageDlg (" : "MessageDlg (");

    if (n == 0) {
        extendLine(buffer, 0, "'', ");
    } else {
        extendLine(buffer, 0, "'" + EscapeApostrophes(message[0]) + "'");
        for (std::size_t i = 1; i < n; ++i)
            buffer.append(" + #13#10 + '" + EscapeApostrophes(message[i]) + "'");
        extendLine(buffer, n - 1, ", ");
    }

    // The type and buttons continue the message's last line, except after a one-line message,
    // where they start a line of their own.
    const std::size_t k = n > 1 ? n - 1 : n;
    extendLine(buffer, k, typeText(description.DialogTypeIndex));

    const std::string buttons = buttonList(description);
    if (!description.IncludeResultTest) {
        extendLine(buffer, k, buttons + "], 0);");
        return buffer.lines();
    }

    extendLine(buffer, k, buttons + "], 0) of ");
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
