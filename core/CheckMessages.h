#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ids of the rules CheckRules lists.
namespace RuleId {
inline constexpr std::string_view EscapeTakesButtonPath = "BRV001";
inline constexpr std::string_view CaptionsArgumentMissing = "BRV002";
inline constexpr std::string_view DefaultButtonArgumentMissing = "BRV003";
inline constexpr std::string_view QuestionDlgMissing = "BRV004";
inline constexpr std::string_view TaskMessageDlgMissing = "BRV005";
inline constexpr std::string_view HelpResultUndeclared = "BRV006";
inline constexpr std::string_view QuestionDlgSecondDefault = "BRV007";
inline constexpr std::string_view QuestionDlgEmptyCaption = "BRV008";
inline constexpr std::string_view QuestionDlgCaptionNotUtf8 = "BRV009";
} // namespace RuleId

// Targets on which a key's result takes another path than the way-out button's.
struct EscapePath
{
    std::string_view result;                   // what Escape or the close box returns
    std::optional<std::string_view> treatedAs; // the button result whose path it takes
    std::optional<std::string_view> wayOut;    // the way-out button's result
    std::vector<std::size_t> both;             // Escape and the close box
    std::vector<std::size_t> closeBoxOnly;
    std::vector<std::size_t> escapeOnly;
};

std::string EscapePathMessage(const std::vector<EscapePath>& paths);

// The message of a rule of what targets cannot build or run, for the rows given and a call of the
// function named, as declared.
std::string MissingFormMessage(std::string_view ruleId, std::string_view function,
                               const std::vector<std::size_t>& targets);
