#pragma once

#include "DialogDescription.h"
#include "TWorkBuffer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Checks the fallback button when no button is chosen.
void ButtonControl(std::array<bool, DialogButtonCount>& buttonSelected);

// The text the generated call passes, as the compiled program shows it: each line's literal value
// after escaping, the lines joined by the line break the code puts between them.
std::string DisplayedMessage(const std::vector<std::string>& messageLines);

// The line of the case branch for a result, such as "  mrYes:".
std::string CaseBranchLabel(std::string_view resultName);

// Why the code cannot give the buttons the description's own captions, and the button it names;
// none where it can. GenerateDialogCode refuses a description for this reason.
struct CaptionRefusal
{
    std::size_t button;
    std::string reason;
};
std::optional<CaptionRefusal> RefusedCaptions(const DialogDescription& description);

// Fills the buffer with the lines of the MessageDlg call, as its target declares it, and returns
// them. Throws std::invalid_argument for a description it cannot write: a dialog type or target
// outside their tables, a default button that is not chosen, a result test without buttons, or
// captions it refuses.
const std::vector<std::string>& GenerateDialogCode(const DialogDescription& description,
                                                   TWorkBuffer& buffer);
