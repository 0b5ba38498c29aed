#pragma once

#include "DialogDescription.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// What Read Code could not take from the code, and where: line and column count from 1, both 0
// when the whole code is meant.
class TCodeReadError : public std::runtime_error
{
public:
    // The note, when there is one, follows the message: how the comments were read.
    TCodeReadError(const std::string& what, std::size_t line, std::size_t column,
                   const std::string& note = {});

    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

// What Read Code found, and a note to show beside it when the comments could be read two ways
// and the mode of Free Pascal that decided it.
struct CodeReading
{
    DialogDescription description;
    std::string note;
};

// Reads the first MessageDlg or QuestionDlg call in code into the description that generates
// it. The message lines are as the user types them into the message editor, apostrophes doubled.
// The target is currentTarget unless the call's form names another or uses what it lacks; then
// it is the first (newest) target that has what the call uses. Throws TCodeReadError for a call
// whose meaning is not in the code itself, or for code without a call. Only the bytes from
// offset from up to offset to are read, a selection of the code, while the lines and columns an
// error names count from the start of code. Comments nest as Free Pascal's objfpc mode nests
// them for the Lazarus target, not for Delphi's, unless a {$mode ...} directive says otherwise.
CodeReading ReadDialogCall(std::string_view code, std::size_t currentTarget, std::size_t from = 0,
                           std::size_t to = std::string_view::npos);

inline DialogDescription ReadDialogCode(std::string_view code, std::size_t currentTarget,
                                        std::size_t from = 0,
                                        std::size_t to = std::string_view::npos)
{
    return ReadDialogCall(code, currentTarget, from, to).description;
}
