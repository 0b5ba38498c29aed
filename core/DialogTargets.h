#pragma once

#include "DialogTables.h"

#include <array>
#include <string_view>

// How a program's MessageDlg draws its dialog.
enum class DialogLook {
    TaskDialog,  // Windows' task dialog, as the VCL shows it with runtime themes
    ClassicForm, // the VCL's own message form
    LazarusForm, // the LCL's dialog with its GTK2 widget set
};

// The picture a dialog shows beside its text.
enum class DialogSign { None, Question, Error, Information, Warning };

// The sign of each dialog type, in the order of the type table.
using TypeSigns = std::array<DialogSign, DialogTypes.size()>;

namespace Signs {
using enum DialogSign;
inline constexpr TypeSigns Classic{Question, None, Error, Information, Warning};
// A task dialog has no question sign.
inline constexpr TypeSigns TaskDialog{Information, None, Error, Information, Warning};
inline constexpr TypeSigns WarningAndErrorOnly{None, None, Error, None, Warning};
// GTK's message dialog shows the information sign for a custom one.
inline constexpr TypeSigns Lazarus{Question, Information, Error, Information, Warning};
} // namespace Signs

// A compiler and library the code is written for, and the dialog its programs show.
struct DialogTarget
{
    std::string_view caption;
    DialogLook look;
    TypeSigns signs;
    bool hasHelpResult;      // mrHelp is declared
    bool takesDefaultButton; // MessageDlg's fifth argument exists
    bool takesCaptions;      // buttons can be given captions of the program's own
};

inline constexpr std::array<DialogTarget, 6> DialogTargets{{
    {"Delphi 12 and later", DialogLook::TaskDialog, Signs::WarningAndErrorOnly, true, true, true},
    {"Delphi XE2 to 11", DialogLook::TaskDialog, Signs::TaskDialog, true, true, false},
    {"Delphi 2007 to XE", DialogLook::TaskDialog, Signs::TaskDialog, false, true, false},
    {"Delphi before 2007", DialogLook::ClassicForm, Signs::Classic, false, false, false},
    {"Delphi XE2 and later, VCL style", DialogLook::ClassicForm, Signs::Classic, true, true, false},
    {"Lazarus", DialogLook::LazarusForm, Signs::Lazarus, false, true, true},
}};
