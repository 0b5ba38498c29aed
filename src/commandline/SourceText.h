#pragma once

#include <string>
#include <string_view>

// A source file as the check reads it: UTF-8 without a byte-order mark, each line ending in LF,
// so that lines and columns are those the Lazarus IDE shows for the file.
struct SourceText
{
    std::string utf8;
    bool writtenInUtf8 = true; // false for a file in an 8-bit code page, converted here
};

// Any bytes decode: text that is not UTF-8 (or UTF-16 with its mark) is read as Windows-1252,
// the code page Delphi and Lazarus programs on western Windows are written in.
SourceText DecodeSource(std::string_view bytes);
