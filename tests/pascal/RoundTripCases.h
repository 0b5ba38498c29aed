#pragma once

#include "DescribeDialog.h"
#include "NamedCase.h"

#include <optional>
#include <vector>

// Descriptions whose code is compiled and run, and read back, with text of every kind.
struct RoundTripCase : NamedRow
{
    DialogDescription description;
    // The default button the call names where the description leaves it to the dialog and the
    // call has to name one: MessageDlg with captions.
    std::optional<Button> namedDefault = std::nullopt;
};

extern const std::vector<RoundTripCase> RoundTripCases;
