#pragma once

#include "DialogDescription.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Names for the rows of the button and dialog type tables, so test tables read as the window does.
enum Button { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };
enum Type { Confirmation, Custom, Error, Information, Warning };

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

// Text made of count copies of text, for message lines of a given length.
inline std::string repeated(std::size_t count, std::string_view text)
{
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
        line += text;
    return line;
}
