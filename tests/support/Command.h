#pragma once

#include <string>
#include <string_view>

struct CommandResult
{
    int exitStatus = -1; // -1 when the command did not end normally
    std::string output;  // standard output and standard error, interleaved
};

// Runs a shell command line and waits for it to end.
CommandResult runCommand(const std::string& commandLine);

// Quotes one word for the shell, whatever characters it holds.
std::string shellQuoted(std::string_view word);
