#pragma once

#include "DialogCodeGenerator.h"
#include "DialogDescription.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names for the rows of the button and dialog type tables, so test tables read as the window does.
enum Button { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };
enum Type { Confirmation, Custom, Error, Information, Warning };
enum Target {
    Delphi12,
    Delphi113,
    Delphi104,
    DelphiXE2,
    Delphi2007,
    DelphiBefore2007,
    DelphiStyled104,
    DelphiStyled,
    Lazarus, // GTK2
    LazarusQt
};

using Lines = std::vector<std::string>;

inline DialogDescription describe(Lines message, int type, std::initializer_list<Button> buttons,
                                  bool resultTest)
{
    DialogDescription description;
    description.MessageLines = std::move(message);
    description.DialogTypeIndex = type;
    for (Button b : buttons)
        description.ButtonSelected[b] = true;
    description.IncludeResultTest = resultTest;
    return description;
}

// The description written for another target, with a default button or none.
inline DialogDescription forTarget(DialogDescription description, Target target,
                                   std::optional<Button> defaultButton = std::nullopt)
{
    description.TargetIndex = target;
    if (defaultButton)
        description.DefaultButton = *defaultButton;
    return description;
}

// The description with a caption of the program's own for each given button.
inline DialogDescription
withCaptions(DialogDescription description,
             std::initializer_list<std::pair<Button, std::string>> captions)
{
    for (const auto& [button, caption] : captions)
        description.Captions[button] = caption;
    return description;
}

// Text made of count copies of text, for message lines of a given length.
inline std::string repeated(std::size_t count, std::string_view text)
{
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
        line += text;
    return line;
}

// The code written for a description, from a buffer of its own.
inline Lines generate(const DialogDescription& description)
{
    TWorkBuffer buffer;
    return GenerateDialogCode(description, buffer);
}
