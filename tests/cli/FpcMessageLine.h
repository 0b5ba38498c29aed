#pragma once

#include <optional>
#include <string>
#include <string_view>

// A line of a tool's output as the Lazarus IDE's Free Pascal message parser (2.2, on Linux)
// takes it when it reads "filename(line,column) Kind: text", step by step as that parser does,
// so that a test can tell whether the IDE would list a finding and jump to it.
struct FpcMessageLine
{
    std::string file;
    int line = 0;
    int column = 0;
    std::string urgency; // "Warning", "Note", ...; empty for a kind the parser does not know
    std::string text;
};

std::optional<FpcMessageLine> ReadAsTheLazarusIdeDoes(std::string_view line);
