#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Delphi 11 and earlier reject a string literal longer than this (E2056) and a source line
// longer than 1023 characters (F2069).
inline constexpr std::size_t DelphiLiteralLimit = 255;
inline constexpr std::size_t DelphiLineLimit = 1023;

// The length of each string constant on a line of Pascal source, where a constant is quoted text
// and character codes written next to each other ('a'#26'b'). Quoted text counts its characters
// as written between the quotes, in UTF-16 units (an apostrophe pair is two), and a character
// code counts its own characters (#26 is three, #$0085 six).
std::vector<std::size_t> stringConstantLengths(std::string_view line);
