#include "DialogCodeGenerator.h"

#include "DialogAnswers.h"
#include "EscapeApostrophes.h"
#include "LiteralPieces.h"
#include "MessageElements.h"
#include "PascalTokens.h"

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

// The arguments after the message, which may run over several code lines where a caption is
// longer than a literal may be.
class TArguments
{
public:
    explicit TArguments(std::string_view text) : lines_{std::string(text)} {}

    TArguments& text(std::string_view text)
    {
        lines_.back().append(text);
        return *this;
    }

    // A caption is shown exactly as typed: every apostrophe is doubled in the literal.
    TArguments& caption(std::string_view caption, std::string_view around = {})
    {
        if (!around.empty())
            text(around).text("(");
        std::string escaped;
        escaped.reserve(caption.size() + 2);
        for (char c : caption) {
            escaped += c;
            if (c == '\'')
                escaped += c;
        }
        TWorkBuffer pieces;
        appendLiteralPieces(pieces, {}, escaped, {});
        lines_.back().append(pieces.lines().front());
        lines_.insert(lines_.end(), pieces.lines().begin() + 1, pieces.lines().end());
        if (!around.empty())
            text(")");
        return *this;
    }

    // The first line continues line k of the buffer, the others follow it.
    void appendTo(TWorkBuffer& buffer, std::size_t k) &&
    {
        extendLine(buffer, k, lines_.front());
        for (std::size_t i = 1; i < lines_.size(); ++i)
            buffer.append(std::move(lines_[i]));
    }

private:
    std::vector<std::string> lines_;
};

void addSeparator(TArguments& arguments, bool& first)
{
    if (!first)
        arguments.text(", ");
    first = false;
}

// MessageDlg's set of buttons, its default button where the target takes one, and from 10.4 one
// caption per button in the order of TMsgDlgBtn, which the button table keeps.
void addVclButtons(TArguments& arguments, const DialogDescription& description)
{
    const DialogTarget& target = TargetOf(description);
    bool first = true;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        addSeparator(arguments, first);
        arguments.text(DialogButtons[i].name);
    }
    arguments.text("], 0");
    if (!HasOwnCaptions(description)) {
        if (description.DefaultButton && target.takesDefaultButton)
            arguments.text(", ").text(DialogButtons[*description.DefaultButton].name);
        return;
    }
    // The sixth argument needs the fifth: Automatic names the button the dialog picks itself,
    // or the first, which has the focus when it picks none.
    const std::size_t firstChosen = std::size_t(
        std::find(description.ButtonSelected.begin(), description.ButtonSelected.end(), true) -
        description.ButtonSelected.begin());
    arguments.text(", ").text(
        DialogButtons[DefaultButtonOf(description).value_or(firstChosen)].name);
    arguments.text(", [");
    first = true;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        addSeparator(arguments, first);
        arguments.caption(ShownCaption(description, i));
    }
    arguments.text("]");
}

// QuestionDlg's buttons: each result, its caption where it has one, and 'IsDefault' after the
// default button where one is chosen.
void addLclButtons(TArguments& arguments, const DialogDescription& description)
{
    bool first = true;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        addSeparator(arguments, first);
        arguments.text(DialogButtons[i].resultName);
        if (!description.Captions[i].empty())
            arguments.text(", ").caption(
                description.Captions[i],
                QuestionDlgRefusesPlainLiteral(description.Captions[i]) ? "UTF8Encode" : "");
        if (description.DefaultButton == i)
            arguments.text(", '").text(QuestionDlgDefaultOption).text("'");
    }
    arguments.text("], 0");
}

// QuestionDlg takes these, in any case, for options rather than captions.
bool isQuestionDlgOption(std::string_view caption)
{
    return SameName(caption, QuestionDlgDefaultOption) ||
           SameName(caption, QuestionDlgCancelOption);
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
    // Throws for an unknown target.
    const std::optional<CaptionRefusal> refusal = RefusedCaptions(description);
    if (description.DefaultButton && !(*description.DefaultButton < DialogButtonCount &&
                                       description.ButtonSelected[*description.DefaultButton]))
        throw std::invalid_argument("The default button is not one of the chosen buttons");
    if (refusal)
        throw std::invalid_argument(refusal->reason);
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

std::optional<CaptionRefusal> RefusedCaptions(const DialogDescription& description)
{
    if (!CallsQuestionDlg(description))
        return std::nullopt;
    if (description.ButtonSelected[ButtonRow::Help])
        return CaptionRefusal{ButtonRow::Help,
                              "The LCL's QuestionDlg, which gives buttons their own captions, has "
                              "no Help button: leave out Help or the captions"};
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (description.ButtonSelected[i] && isQuestionDlgOption(description.Captions[i]))
            return CaptionRefusal{i, "QuestionDlg reads the caption \"" + description.Captions[i] +
                                         "\" as an option, not as a caption"};
    }
    return std::nullopt;
}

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
    const DialogTarget& target = TargetOf(description);
    const bool questionDlg = CallsQuestionDlg(description);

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
    // QuestionDlg's first argument is the title: empty, the dialog type's own.
    const std::string opening = std::string(resultTest ? "Case " : "") +
                                (questionDlg ? "QuestionDlg ('', " : "MessageDlg (");

    // Each message line is a literal of its own, or several pieces joined by " +" when it is long;
    // the later lines are joined by a line break, and the last one ends the message argument.
    if (n == 0)
        buffer.append(opening + "'', ");
    for (std::size_t i = 0; i < n; ++i)
        appendLiteralPieces(buffer, i == 0 ? std::string_view(opening) : " + #13#10 + ", message[i],
                            i == n - 1 ? ", " : "");

    // The type and buttons continue the message's last code line, except after a one-line
    // message, where they start a line of their own.
    TArguments arguments(DialogTypes[description.DialogTypeIndex].typeText);
    if (questionDlg)
        addLclButtons(arguments, description);
    else
        addVclButtons(arguments, description);
    arguments.text(resultTest ? ") of " : ");");
    const std::size_t k = n == 1 ? buffer.lines().size() : buffer.lines().size() - 1;
    std::move(arguments).appendTo(buffer, k);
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
