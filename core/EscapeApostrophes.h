#pragma once

#include <string>
#include <string_view>

// Not part of the generator's interface: the escaping alone, so that tests can check how message
// lines are read without going through the splitting into literals.

// Gives every run of an odd number of apostrophes one more, as the literals of the generated code
// have them; everything else, control characters included, stays as it is.
std::string EscapeApostrophes(std::string_view line);
