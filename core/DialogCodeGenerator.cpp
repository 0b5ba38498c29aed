#include "DialogCodeGenerator.h"

#include "DialogTargets.h"
#include "EscapeApostrophes.h"
#include "LiteralPieces.h"
#include "MessageElements.h"

#include <algorithm>
#include <stdexcept>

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

// The window never asks for these, but other callers may, and the code would not compile.
void rejectUnwritable(const DialogDescription& description)
{
    if (description.DialogTypeIndex < 0 ||
        description.DialogTypeIndex >= static_cast<int>(DialogTypes.size()))
        throw std::invalid_argument("There is no dialog type number " +
                                    std::to_string(description.DialogTypeIndex));
    if (description.IncludeResultTest &&
        std::none_of(description.ButtonSelected.begin(), description.ButtonSelected.end(),
                     [](bool b) { return b; }))
        throw std::invalid_argument("A result test needs at least one button");
    if (description.TargetIndex >= DialogTargets.size())
        throw std::invalid_argument("There is no target " +
                                    std::to_string(description.TargetIndex) + " to write code for");
    if (description.DefaultButton && !(*description.DefaultButton < DialogButtonCount &&
                                       description.ButtonSelected[*description.DefaultButton]))
        throw std::invalid_argument("The default button is not one of the chosen buttons");
}

// A line's elements as text, each apostrophe pair written as the given number of apostrophes and
// everything else, control and format characters included, as it is.
struct LiteralText
{
    explicit LiteralText(std::size_t apostrophesPerPair) : apostrophesPerPair(apostrophesPerPair) {}

    void plainText(std::string_view plain) { text.append(plain); }
    void character(std::string_view bytes, std::size_t) { text.append(bytes); }
    void apostrophePairs(std::size_t pairs) { text.append(apostrophesPerPair * pairs, '\''); }
    void controlCharacter(std::string_view bytes, char32_t) { text.append(bytes); }

    std::size_t apostrophesPerPair;
    std::string text;
};

} // namespace

void ButtonControl(std::array<bool, DialogButtonCount>& buttonSelected)
{
    if (std::none_of(buttonSelected.begin(), buttonSelected.end(), [](bool b) { return b; }))
        buttonSelected[FallbackButtonIndex] = true;
}

std::string EscapeApostrophes(std::string_view line)
{
    LiteralText escaped(2);
    escaped.text.reserve(line.size() + line.size() / 16);
    MessageElements::read(line, escaped);
    return std::move(escaped.text);
}

std::string DisplayedMessage(const std::vector<std::string>& messageLines)
{
    // As the compiled literal holds it, a pair of apostrophes is one.
    LiteralText display(1);
    std::size_t size = 0;
    for (const std::string& line : messageLines)
        size += line.size() + 2;
    display.text.reserve(size);
    for (std::size_t i = 0; i < messageLines.size(); ++i) {
        if (i > 0)
            display.text += "\r\n"; // what #13#10 between two lines stands for
        MessageElements::read(messageLines[i], display);
    }
    return std::move(display.text);
}

std::string CaseBranchLabel(std::string_view resultName)
{
    return "  " + std::string(resultName) + ":";
}

const std::vector<std::string>& GenerateDialogCode(const DialogDescription& description,
                                                   TWorkBuffer& buffer)
{
    rejectUnwritable(description);
    const DialogTarget& target = DialogTargets[description.TargetIndex];

    // A branch for every result the program can get and the target declares; Help's never comes.
    std::vector<std::string_view> branches;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (description.ButtonSelected[i] && (i != ButtonRow::Help || target.hasHelpResult))
            branches.push_back(DialogButtons[i].resultName);
    }
    const bool resultTest = description.IncludeResultTest && !branches.empty();

    const std::vector<std::string>& message = description.MessageLines;
    const std::size_t n = message.size();

    buffer.clear();
    const std::string opening = resultTest ? "Case MessageDlg (" : "MessageDlg (";

    // Each message line is a literal of its own, or several pieces joined by " +" when it is long;
    // the later lines are joined by a line break, and the last one ends the message argument.
    if (n == 0)
        buffer.append(opening + "'', ");
    for (std::size_t i = 0; i < n; ++i)
        appendLiteralPieces(buffer, i == 0 ? std::string_view(opening) : " + #13#10 + ", message[i],
                            i == n - 1 ? ", " : "");

    // The type and buttons continue the message's last code line, except after a one-line
    // message, where they start a line of their own.
    std::string arguments = std::string(DialogTypes[description.DialogTypeIndex].typeText) +
                            buttonList(description) + "], 0";
    if (description.DefaultButton && target.takesDefaultButton)
        arguments.append(", ").append(DialogButtons[*description.DefaultButton].name);
    arguments += resultTest ? ") of " : ");";
    const std::size_t k = n == 1 ? buffer.lines().size() : buffer.lines().size() - 1;
    extendLine(buffer, k, arguments);
    if (!resultTest)
        return buffer.lines();

    for (std::string_view result : branches) {
        buffer.append(CaseBranchLabel(result));
        buffer.append("    begin");
        buffer.append("    end;");
    }
    buffer.append("end;");
    return buffer.lines();
}
