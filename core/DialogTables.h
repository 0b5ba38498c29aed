#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// The five dialog types, in the order of the window's "Dialog type" group.
struct DialogType
{
    std::string_view caption;
    std::string_view typeText; // appended verbatim: type, comma, blank and the set's bracket
    std::string_view title;    // the dialog's title in a Delphi program; empty: the program's own
    std::string_view lclTitle; // in a Lazarus program; empty for none
};

inline constexpr std::array<DialogType, 5> DialogTypes{{
    {"Confirmation", "mtConfirmation, [", "Confirm", "Confirmation"},
    {"Custom", "mtCustom, [", "", ""},
    {"Error", "mtError, [", "Error", "Error"},
    {"Information", "mtInformation, [", "Information", "Information"},
    {"Warning", "mtWarning, [", "Warning", "Warning"},
}};

// The type a new description has, "Information".
inline constexpr int DefaultDialogTypeIndex = 3;

// The eleven buttons, in the order of the window's boxes, the button set and the case branches.
struct DialogButton
{
    std::string_view caption;
    std::string_view name;
    std::string_view resultName;
    std::string_view vclCaption; // on the button of a Delphi program's dialog, with its access key
    std::string_view lclCaption; // of a Lazarus program's under GTK2
    std::string_view lclString;  // the LCL's own, which its Qt widget set shows
};

inline constexpr std::array<DialogButton, 11> DialogButtons{{
    {"Yes", "mbYes", "mrYes", "&Yes", "&Yes", "&Yes"},
    {"No", "mbNo", "mrNo", "&No", "&No", "&No"},
    {"OK", "mbOK", "mrOK", "OK", "&OK", "&OK"},
    {"Cancel", "mbCancel", "mrCancel", "Cancel", "&Cancel", "Cancel"},
    {"Abort", "mbAbort", "mrAbort", "&Abort", "Abort", "Abort"},
    {"Retry", "mbRetry", "mrRetry", "&Retry", "&Retry", "&Retry"},
    {"Ignore", "mbIgnore", "mrIgnore", "&Ignore", "&Ignore", "&Ignore"},
    {"All", "mbAll", "mrAll", "&All", "&All", "&All"},
    {"No To All", "mbNoToAll", "mrNoToAll", "N&o to All", "No to all", "No to all"},
    {"Yes To All", "mbYesToAll", "mrYesToAll", "Yes to &All", "Yes to &All", "Yes to &All"},
    {"Help", "mbHelp", "mrHelp", "&Help", "&Help", "&Help"},
}};

inline constexpr std::size_t DialogButtonCount = DialogButtons.size();

// The result of a dialog closed by a button that gives none, such as Help in a Lazarus program.
inline constexpr std::string_view NoResultName = "mrNone";

// The texts QuestionDlg takes in place of a button's caption: the default button, and the button
// that Escape presses.
inline constexpr std::string_view QuestionDlgDefaultOption = "IsDefault";
inline constexpr std::string_view QuestionDlgCancelOption = "IsCancel";

// Whether QuestionDlg refuses a caption given as a plain literal in a source read as UTF-8: a
// literal beyond ASCII is a UnicodeString constant there, and QuestionDlg raises an exception for
// one; UTF8Encode makes it the UTF-8 AnsiString the LCL reads.
inline bool QuestionDlgRefusesPlainLiteral(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Rows of the button table that rules name.
namespace ButtonRow {
inline constexpr std::size_t Yes = 0, No = 1, OK = 2, Cancel = 3, Abort = 4, Retry = 5, Ignore = 6,
                             All = 7, NoToAll = 8, YesToAll = 9, Help = 10;
}

// "OK" is the button a dialog falls back to when none was chosen.
inline constexpr std::size_t FallbackButtonIndex = ButtonRow::OK;
