#pragma once

#include "DescribeDialog.h"
#include "NamedCase.h"

#include <vector>

// Descriptions whose code is compiled and run, and read back, with text of every kind.
struct RoundTripCase : NamedRow
{
    DialogDescription description;
};

extern const std::vector<RoundTripCase> RoundTripCases;
