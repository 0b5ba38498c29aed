#pragma once

#include "DialogTargets.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The product a target's caption begins with: "Delphi", "Lazarus".
std::string_view ProductOf(const DialogTarget& target);

// Whether a target's programs are built with the LCL.
bool IsLazarusTarget(const DialogTarget& target);

// Rows of DialogTargets, ascending, named as few families as the table allows: a whole product
// by its name ("Lazarus"), a whole look by the look ("the classic form"), runs of versions as one
// range ("Delphi 2007 and later"), each remaining row by its caption.
std::string TargetFamilies(std::span<const std::size_t> targets);
