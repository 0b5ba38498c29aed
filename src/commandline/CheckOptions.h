#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class ReportFormat { Fpc, Gcc, Sarif };

// What `brevane check` was asked to do.
struct CheckOptions
{
    std::vector<std::size_t> targets; // rows of DialogTargets, ascending
    ReportFormat format = ReportFormat::Fpc;
    bool verbose = false;
    std::vector<std::string> paths;
};

// A command line that cannot be carried out; the text says why.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow "check"; throws UsageError.
CheckOptions ParseCheckArguments(const std::vector<std::string>& arguments);

// The rows of DialogTargets whose caption holds the name, ignoring case.
std::vector<std::size_t> TargetsNamed(std::string_view name);

// Every target's caption, one an indented line, for messages that list them.
std::string TargetCaptionList();
