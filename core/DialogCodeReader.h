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
    TCodeReadError(const std::string& what, std::size_t line, std::size_t column);

    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

// Reads the first MessageDlg or QuestionDlg call in code into the description that generates
// it. The message lines are as the user types them into the message editor, apostrophes doubled.
// The target is currentTarget unless the call's form names another or uses what it lacks; then
// it is the first (newest) target that has what the call uses. Throws TCodeReadError for a call
// whose meaning is not in the code itself, or for code without a call. Only the bytes from
// offset from up to offset to are read, a selection of the code, while the lines and columns an
// error names count from the start of code.
DialogDescription ReadDialogCode(std::string_view code, std::size_t currentTarget,
                                 std::size_t from = 0, std::size_t to = std::string_view::npos);
