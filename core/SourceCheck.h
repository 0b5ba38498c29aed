#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The rules a check of Pascal source applies, each with an id that stays the same from release to
// release, so that CI systems can track a finding across runs.
struct CheckRule
{
    std::string_view id;      // stable, e.g. for SARIF's ruleId
    std::string_view name;    // short, in CamelCase, as SARIF's rule name
    std::string_view summary; // one sentence for a rule list
};

std::span<const CheckRule> CheckRules();

// Something a dialog call does wrong on some targets.
struct CheckFinding
{
    std::string_view ruleId;          // one of CheckRules()' ids
    std::size_t line = 0;             // from 1
    std::size_t column = 0;           // from 1, in bytes of the UTF-8 line, a tab counting one
    std::string message;              // one line, naming the targets it holds for
    std::vector<std::size_t> targets; // rows of DialogTargets, ascending
};

// A dialog call whose meaning is not in the text, so it was not judged.
struct SkippedCall
{
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;
};

struct SourceCheck
{
    std::size_t calls = 0; // dialog calls found, judged or skipped
    std::vector<CheckFinding> findings;
    std::vector<SkippedCall> skipped;
};

// Checks one unit's source, in UTF-8 without a byte-order mark, for the given rows of
// DialogTargets. sourceIsUtf8 tells whether the file was written in UTF-8 (not an 8-bit code
// page the front end converted), which decides whether a literal beyond ASCII reaches the LCL as
// UTF-8. Never throws for bad source: what cannot be read is skipped.
SourceCheck CheckPascalSource(std::string_view source, std::span<const std::size_t> targets,
                              bool sourceIsUtf8 = true);
