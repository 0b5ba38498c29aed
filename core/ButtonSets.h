/*
 * Holds, as compile-time data, which buttons each named set contains. withButtons turns a short
 * list of button rows into one flag per row, and the table pairs each result with its name. The
 * flags depend on the row order of the button table.
 */
#pragma once

#include "DialogTables.h"

#include <array>
#include <initializer_list>
#include <string_view>

// The button sets that Delphi's and Lazarus's Dialogs units declare as constants.
struct ButtonSet
{
    std::string_view name;
    std::array<bool, DialogButtonCount> buttons; // by row of the button table
};

// The order of the rows does not matter and a repeated one changes nothing. In a constant, a row
// outside the table fails to compile.
constexpr std::array<bool, DialogButtonCount> withButtons(std::initializer_list<std::size_t> rows)
{
    std::array<bool, DialogButtonCount> buttons{};
    for (std::size_t row : rows)
        buttons[row] = true;
    return buttons;
}

inline constexpr std::array<ButtonSet, 6> ButtonSets{{
    {"mbYesNo", withButtons({ButtonRow::Yes, ButtonRow::No})},
    {"mbYesNoCancel", withButtons({ButtonRow::Yes, ButtonRow::No, ButtonRow::Cancel})},
    {"mbYesAllNoAllCancel", withButtons({ButtonRow::Yes, ButtonRow::YesToAll, ButtonRow::No,
                                         ButtonRow::NoToAll, ButtonRow::Cancel})},
    {"mbOKCancel", withButtons({ButtonRow::OK, ButtonRow::Cancel})},
    {"mbAbortRetryIgnore", withButtons({ButtonRow::Abort, ButtonRow::Retry, ButtonRow::Ignore})},
    {"mbAbortIgnore", withButtons({ButtonRow::Abort, ButtonRow::Ignore})},
}};
