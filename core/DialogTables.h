#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The five dialog types, in the order of the window's "Dialog type" group.
struct DialogType
{
    std::string_view caption;
    std::string_view typeText; // appended verbatim: type, comma, blank and the set's bracket
};

inline constexpr std::array<DialogType, 5> DialogTypes{{
    {"Confirmation", "mtConfirmation, ["},
    {"Custom", "mtCustom, ["},
    {"Error", "mtError, ["},
    {"Information", "mtInformation, ["},
    {"Warning", "mtWarning, ["},
}};

// The eleven buttons, in the order of the window's boxes, the button set and the case branches.
struct DialogButton
{
    std::string_view caption;
    std::string_view name;
    std::string_view resultLabel;
};

inline constexpr std::array<DialogButton, 11> DialogButtons{{
    {"Yes", "mbYes", "  mrYes:"},
    {"No", "mbNo", "  mrNo:"},
    {"OK", "mbOK", "  mrOK:"},
    {"Cancel", "mbCancel", "  mrCancel:"},
    {"Abort", "mbAbort", "  mrAbort:"},
    {"Retry", "mbRetry", "  mrRetry:"},
    {"Ignore", "mbIgnore", "  mrIgnore:"},
    {"All", "mbAll", "  mrAll:"},
    {"No To All", "mbNoToAll", "  mrNoToAll:"},
    {"Yes To All", "mbYesToAll", "  mrYesToAll:"},
    {"Help", "mbHelp", "  mrHelp:"},
}};

inline constexpr std::size_t DialogButtonCount = DialogButtons.size();

// "OK" is the button a dialog falls back to when none was chosen.
inline constexpr std::size_t FallbackButtonIndex = 2;
