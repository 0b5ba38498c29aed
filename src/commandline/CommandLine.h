#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Carries out the command the arguments name (those after the program's name), with no window,
// and returns its exit status.
int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The exit status of the command the program was started with; none when it names no command,
// and the window starts: without arguments, or with only Qt's own options.
std::optional<int> RunCommandLine(int argc, char** argv);
