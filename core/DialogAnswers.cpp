/*
 * Answers questions about the dialog a description makes: which buttons it shows, which one is the
 * default, what their captions read and what Escape does. Functions that take a description find
 * its row through TargetOf, so an index outside the table throws there, and they read the rules of
 * that row's look from AnswersOf or FactsOf. Choices between buttons come down to firstChosen,
 * which walks an order of preference over an array of flags. Nothing is kept between calls.
 */
#include "DialogAnswers.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The order decides, not the button table: with No and OK chosen, the order Cancel, No, OK gives
// No. Its entries are used as subscripts unchecked, so each must be below DialogButtonCount.
std::optional<std::size_t> firstChosen(const std::array<bool, DialogButtonCount>& chosen,
                                       std::span<const std::size_t> order)
{
    for (std::size_t button : order) {
        if (chosen[button])
            return button;
    }
    return std::nullopt;
}

// A caption left on a button that is not chosen does not count, so it cannot turn a plain call
// into one with captions.
bool aChosenButtonHasACaption(const DialogDescription& description)
{
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (description.ButtonSelected[i] && !description.Captions[i].empty())
            return true;
    }
    return false;
}

} // namespace

const DialogTarget& TargetOf(const DialogDescription& description)
{
    if (description.TargetIndex >= DialogTargets.size())
        throw std::invalid_argument("There is no target " +
                                    std::to_string(description.TargetIndex) + " to write code for");
    return DialogTargets[description.TargetIndex];
}

std::array<bool, DialogButtonCount> ShownButtons(const DialogDescription& description)
{
    std::array<bool, DialogButtonCount> shown = description.ButtonSelected;
    // Help must be the only button: with Yes and Help the count is 2 and nothing is added. The
    // change is made to a copy, so the description keeps the user's choice.
    if (AnswersOf(TargetOf(description).look).helpAloneGetsOk &&
        std::count(shown.begin(), shown.end(), true) == 1 && shown[ButtonRow::Help])
        shown[ButtonRow::OK] = true;
    return shown;
}

std::optional<std::size_t> DefaultButtonOf(const DialogDescription& description)
{
    const DialogTarget& target = TargetOf(description);
    const std::array<bool, DialogButtonCount> shown = ShownButtons(description);
    // The range test has to stand before the subscript. A default that the target cannot take, or
    // that is not shown, is passed over and the look's own order decides.
    if (description.DefaultButton && target.takesDefaultButton &&
        *description.DefaultButton < DialogButtonCount && shown[*description.DefaultButton])
        return description.DefaultButton;
    return firstChosen(shown, AnswersOf(target.look).defaultOrder);
}

bool HasOwnCaptions(const DialogDescription& description)
{
    return TargetOf(description).takesCaptions && aChosenButtonHasACaption(description);
}

bool LeavesOutCaptions(const DialogDescription& description)
{
    // Never true together with HasOwnCaptions, as the two differ in takesCaptions; both are false
    // where no chosen button has a caption.
    return !TargetOf(description).takesCaptions && aChosenButtonHasACaption(description);
}

bool CallsQuestionDlg(const DialogDescription& description)
{
    return IsLazarusCode(TargetOf(description)) && HasOwnCaptions(description);
}

std::string_view StandardCaption(DialogLook look, std::size_t button)
{
    // The look's facts hold a pointer to a member of DialogButton, which picks the column of the
    // button table to read.
    return DialogButtons[button].*FactsOf(look).standardCaption;
}

std::string ShownCaption(const DialogDescription& description, std::size_t button)
{
    const DialogTarget& target = TargetOf(description);
    // Tests ButtonSelected rather than ShownButtons, so an OK that the look adds beside Help gets
    // no caption left over in its field.
    if (target.takesCaptions && description.ButtonSelected[button] &&
        !description.Captions[button].empty())
        return description.Captions[button];
    // QuestionDlg hands the widget set the LCL's own caption where the call gives none, so GTK2
    // shows no stock caption there.
    if (CallsQuestionDlg(description))
        return std::string(DialogButtons[button].lclString);
    return std::string(StandardCaption(target.look, button));
}

EscapeAnswer EscapeAnswerOf(const DialogDescription& description)
{
    const LookAnswers& answers = AnswersOf(TargetOf(description).look);
    // An empty order means that Escape cancels the dialog. An order that has entries, none of them
    // shown, is another case: cancels stays false and button is empty, so Escape does nothing.
    if (answers.escapeOrder.empty())
        return {.cancels = true, .button = std::nullopt};
    return {.cancels = false,
            .button = firstChosen(ShownButtons(description), answers.escapeOrder)};
}

std::string EscapeSummary(const DialogDescription& description)
{
    const EscapeAnswer escape = EscapeAnswerOf(description);
    const std::string close = ", close: " + std::string(CloseBoxResult);
    const std::string_view result = escape.cancels  ? CloseBoxResult
                                    : escape.button ? DialogButtons[*escape.button].resultName
                                                    : "";
    // Compares results, so a look where Escape cancels and one where it presses Cancel both give
    // the joint line.
    if (result == CloseBoxResult)
        return "Escape and close: " + std::string(CloseBoxResult);
    if (!result.empty())
        return "Escape: " + std::string(result) + close;
    return "Escape: nothing" + close;
}

EscapeAnswer LclFormEscapeAnswer(const std::array<bool, DialogButtonCount>& shown)
{
    // Here no match means that the dialog is cancelled, unlike in EscapeAnswerOf: Yes and No give
    // No, while Yes alone cancels.
    constexpr std::size_t order[] = {ButtonRow::Cancel, ButtonRow::No, ButtonRow::OK};
    const std::optional<std::size_t> button = firstChosen(shown, order);
    return {.cancels = !button, .button = button};
}

std::optional<std::size_t> WayOutButton(const std::array<bool, DialogButtonCount>& shown)
{
    // With Abort, Retry and Ignore shown this gives Abort; with Yes alone it gives none.
    constexpr std::size_t order[] = {ButtonRow::Cancel, ButtonRow::No, ButtonRow::NoToAll,
                                     ButtonRow::Abort, ButtonRow::OK};
    return firstChosen(shown, order);
}
