#pragma once

#include "DialogTables.h"
#include "SourceTokens.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The dialog functions the check looks for.
enum class DialogFunction {
    MessageDlg,
    MessageDlgPos,
    MessageDlgPosHelp,
    QuestionDlg,
    TaskMessageDlg,
    TaskMessageDlgPos,
    TaskMessageDlgPosHelp
};

// The function's name as Delphi and the LCL declare it.
std::string_view FunctionName(DialogFunction function);

// Whether the function shows Delphi's task dialog: TaskMessageDlg and its forms at a place.
bool IsTaskDialogFunction(DialogFunction function);

// One dialog call as the check needs it: where it stands, its buttons and the forms it uses.
struct DialogCall
{
    DialogFunction function = DialogFunction::MessageDlg;
    std::size_t first = 0; // token of the name, its first qualifier where it has one
    std::size_t last = 0;  // token of the closing bracket
    std::array<bool, DialogButtonCount> buttons{};
    std::string skipReason; // not empty: the buttons cannot be known from the text

    // Forms not every target has.
    bool delphiCaptions = false;        // MessageDlg's sixth argument after a default button
    bool defaultButtonArgument = false; // Delphi's MessageDlg's fifth argument
    // What QuestionDlg refuses at run time.
    bool secondDefault = false;
    bool emptyCaption = false;
    bool plainCaptionBeyondAscii = false;
    bool cancelOption = false; // 'IsCancel' chooses what Escape presses
};

// Whether the source may hold a dialog call at all: a fast look for the functions' names.
bool MayCallDialogs(std::string_view source);

// The dialog calls among tokens, in order. A call whose buttons cannot be read is still listed,
// with a reason.
std::vector<DialogCall> FindDialogCalls(const TSourceTokens& tokens);
