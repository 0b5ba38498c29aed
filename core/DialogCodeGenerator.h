#pragma once

#include "DialogDescription.h"
#include "TWorkBuffer.h"

#include <string>
#include <vector>

// Checks the fallback button when no button is chosen.
void ButtonControl(std::array<bool, DialogButtonCount>& buttonSelected);

// The text the generated call passes, as the compiled program shows it: each line's literal value
// after escaping, the lines joined by the line break the code puts between them.
std::string DisplayedMessage(const std::vector<std::string>& messageLines);

// The line of the case branch for a result, such as "  mrYes:".
std::string CaseBranchLabel(std::string_view resultName);

// Fills the buffer with the lines of the MessageDlg call, as its target declares it, and returns
// them. Throws std::invalid_argument for a description it cannot write: a dialog type or target
// outside their tables, a default button that is not chosen, or a result test without buttons.
const std::vector<std::string>& GenerateDialogCode(const DialogDescription& description,
                                                   TWorkBuffer& buffer);
