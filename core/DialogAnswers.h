#pragma once

#include "DialogDescription.h"
#include "DialogTargets.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How the dialog a description makes answers its buttons and keys, from the rules of its
// target's look. Each throws std::invalid_argument for a target outside the table.

const DialogTarget& TargetOf(const DialogDescription& description);

// The chosen buttons, and OK beside a lone Help where the look adds it.
std::array<bool, DialogButtonCount> ShownButtons(const DialogDescription& description);

// The default button: the one the call names where the target takes it, otherwise the look's
// own choice; none where the look finds none of its order (the first button has the focus).
std::optional<std::size_t> DefaultButtonOf(const DialogDescription& description);

// Whether the code gives the buttons captions of the program's own: the target takes them and a
// chosen button has one.
bool HasOwnCaptions(const DialogDescription& description);

// Whether the program shows the dialog through QuestionDlg: Lazarus gives buttons their own
// captions there.
bool CallsQuestionDlg(const DialogDescription& description);

// Whether a chosen button has a caption of the program's own that the target cannot write, so
// that the code leaves the captions out.
bool LeavesOutCaptions(const DialogDescription& description);

// A button's caption as its dialog shows it, with its access key marked by &.
std::string ShownCaption(const DialogDescription& description, std::size_t button);

// The caption of a look's dialog for a button the program gives none.
std::string_view StandardCaption(DialogLook look, std::size_t button);

// What Escape does: cancel the dialog as the close box does (mrCancel), press a button, or
// nothing.
struct EscapeAnswer
{
    bool cancels = false;
    std::optional<std::size_t> button;
};
EscapeAnswer EscapeAnswerOf(const DialogDescription& description);

// The button that gets the user out of a dialog with these buttons shown, which Escape and the
// close box are meant to press: Cancel, else No, else No to All, else Abort, else OK; none where
// the dialog has none of them.
std::optional<std::size_t> WayOutButton(const std::array<bool, DialogButtonCount>& shown);

// What Escape does in the LCL's own message form, in which the LCL shows MessageDlgPos and
// MessageDlgPosHelp on every widget set rather than the widget set's dialog: press Cancel, else
// No, else OK, and cancel the dialog where none of them is shown.
EscapeAnswer LclFormEscapeAnswer(const std::array<bool, DialogButtonCount>& shown);

// The result a dialog closed from its close box gives: Cancel's.
inline constexpr std::string_view CloseBoxResult = DialogButtons[ButtonRow::Cancel].resultName;

// One short line on what Escape and the close box return: "Escape and close: mrCancel",
// "Escape: mrNo, close: mrCancel" or "Escape: nothing, close: mrCancel".
std::string EscapeSummary(const DialogDescription& description);
