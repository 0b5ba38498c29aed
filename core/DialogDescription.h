#pragma once

#include "DialogTables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the user described: the generator's whole input.
struct DialogDescription
{
    std::vector<std::string> MessageLines;        // one entry per editor line, verbatim
    int DialogTypeIndex = DefaultDialogTypeIndex; // index into DialogTypes
    std::array<bool, DialogButtonCount> ButtonSelected{};
    bool IncludeResultTest = false;
    std::size_t TargetIndex = 0; // index into DialogTargets
    // A chosen button's row; none leaves the choice to the dialog.
    std::optional<std::size_t> DefaultButton;
    // The user's own caption for each button, in the order of the button table; empty: the
    // standard one.
    std::array<std::string, DialogButtonCount> Captions{};
};
