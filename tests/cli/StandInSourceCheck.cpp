#include "SourceCheck.h"

// Stands in for core's check while the front end is tested alone: each "MessageDlg" is a call;
// one whose line writes a set of buttons is a finding at the call, any other is skipped.

namespace {
constexpr CheckRule standInRules[] = {
    {"stand-in", "StandIn", "Every MessageDlg with its buttons written out."}};
}

std::span<const CheckRule> CheckRules()
{
    return standInRules;
}

SourceCheck CheckPascalSource(std::string_view source, std::span<const std::size_t> targets, bool)
{
    SourceCheck check;
    std::size_t line = 1, lineStart = 0;
    for (std::size_t at = source.find("MessageDlg"); at != std::string_view::npos;
         at = source.find("MessageDlg", at + 1)) {
        for (std::size_t end; (end = source.find('\n', lineStart)) < at; lineStart = end + 1)
            ++line;
        const std::size_t column = at - lineStart + 1;
        const std::string_view rest = source.substr(at, source.find('\n', at) - at);
        ++check.calls;
        if (rest.find('[') != std::string_view::npos)
            check.findings.push_back({"stand-in",
                                      line,
                                      column,
                                      "MessageDlg with buttons",
                                      {targets.begin(), targets.end()}});
        else
            check.skipped.push_back({line, column, "no buttons written out"});
    }
    return check;
}
