#pragma once

#include "DialogTables.h"

#include <array>
#include <string>
#include <vector>

// What the user described: the generator's whole input.
struct DialogDescription
{
    std::vector<std::string> MessageLines; // one entry per editor line, verbatim
    int DialogTypeIndex = 3;               // index into DialogTypes
    std::array<bool, DialogButtonCount> ButtonSelected{};
    bool IncludeResultTest = false;
};
