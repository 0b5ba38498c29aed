/*
 * Holds the texts of the source checks: a fixed description for each rule, and messages built for
 * a particular finding. EscapePathMessage words what Escape and the close box return, one clause
 * per path, while MissingFormMessage picks its sentence by rule id and names the targets
 * concerned. Both leave it to TargetFamilies to put lists of target rows into words.
 */
#include "CheckMessages.h"

#include "SourceCheck.h"
#include "TargetFamilies.h"

#include <array>

namespace {

// The array's size is written out, so it has to be raised along with a new entry.
constexpr std::array<CheckRule, 9> Rules{{
    {RuleId::EscapeTakesButtonPath, "EscapeTakesButtonPath",
     "Escape or the close box returns a result that the code treats as a button other than the "
     "one that gets the user out."},
    {RuleId::CaptionsArgumentMissing, "CaptionsArgumentMissing",
     "MessageDlg is given button captions, which the target's MessageDlg does not take."},
    {RuleId::DefaultButtonArgumentMissing, "DefaultButtonArgumentMissing",
     "MessageDlg is given a default button, which the target's MessageDlg does not take."},
    {RuleId::QuestionDlgMissing, "QuestionDlgMissing",
     "QuestionDlg is called where only Lazarus declares it."},
    {RuleId::TaskMessageDlgMissing, "TaskMessageDlgMissing",
     "TaskMessageDlg, TaskMessageDlgPos or TaskMessageDlgPosHelp is called where the LCL does "
     "not declare it."},
    {RuleId::HelpResultUndeclared, "HelpResultUndeclared",
     "The result is compared with mrHelp, which the target does not declare."},
    {RuleId::QuestionDlgSecondDefault, "QuestionDlgSecondDefault",
     "QuestionDlg is given 'IsDefault' twice, for which the LCL raises an exception."},
    {RuleId::QuestionDlgEmptyCaption, "QuestionDlgEmptyCaption",
     "QuestionDlg is given an empty caption, for which the LCL raises an exception."},
    {RuleId::QuestionDlgCaptionNotUtf8, "QuestionDlgCaptionNotUtf8",
     "QuestionDlg is given a caption beyond ASCII as a plain literal in a UTF-8 source, for which "
     "the LCL raises an exception."},
}};

// An empty result means that the code's treatment matches none of the buttons.
std::string resultText(std::optional<std::string_view> result)
{
    return result ? "as " + std::string(*result) : "unlike any button";
}

// Words one path in two parts: which keys return the result, and in brackets the targets where
// they do. With only escapeOnly filled it reads "Escape returns mrCancel (...)"; with both
// single-key lists filled, "Escape and the close box return mrCancel (only the close box on ...;
// only Escape on ...)".
std::string onePath(const EscapePath& path)
{
    std::string keys;
    std::string within;
    // Joins the parts in the order they are added: targets shared by both keys, then the close box
    // alone, then Escape alone.
    const auto add = [&within](const std::string& part) {
        within += (within.empty() ? "" : "; ") + part;
    };
    if (!path.both.empty()) {
        keys = "Escape and the close box return ";
        add(TargetFamilies(path.both));
    } else if (path.escapeOnly.empty()) {
        keys = "The close box returns ";
    } else if (path.closeBoxOnly.empty()) {
        keys = "Escape returns ";
    } else {
        keys = "Escape and the close box return ";
    }
    // When the sentence already names a single key, repeating "only Escape on" in the brackets
    // would say it twice, so the targets then stand alone.
    const bool onlyOneKey =
        path.both.empty() && (path.escapeOnly.empty() || path.closeBoxOnly.empty());
    if (!path.closeBoxOnly.empty())
        add((onlyOneKey ? "" : "only the close box on ") + TargetFamilies(path.closeBoxOnly));
    if (!path.escapeOnly.empty())
        add((onlyOneKey ? "" : "only Escape on ") + TargetFamilies(path.escapeOnly));
    std::string text = keys + std::string(path.result) + " (" + within +
                       "), which this code treats " + resultText(path.treatedAs);
    // Added only when the path names the result that the user should have got out with.
    if (path.wayOut)
        text += ", not as " + std::string(*path.wayOut);
    return text;
}

} // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const CheckRule> CheckRules()
{
    return Rules;
}

std::string EscapePathMessage(const std::vector<EscapePath>& paths)
{
    std::string text;
    for (const EscapePath& path : paths)
        text += (text.empty() ? "" : "; ") + onePath(path);
    return text;
}

// The function name is used for the TaskMessageDlg rule alone. An id that matches none of the
// tests gets the last message, so a new rule needs its test above that.
std::string MissingFormMessage(std::string_view ruleId, std::string_view function,
                               const std::vector<std::size_t>& targets)
{
    const std::string on = TargetFamilies(targets);
    bool lazarus = false;
    bool other = false;
    // The conditional picks which of the two flags to set. Both end up true when the targets are
    // mixed.
    for (std::size_t row : targets)
        (IsLazarusTarget(DialogTargets[row]) ? lazarus : other) = true;
    if (ruleId == RuleId::CaptionsArgumentMissing) {
        // The advice depends on the mix. Lazarus alone gives "write QuestionDlg with the
        // captions"; others alone, "leave the captions out for these"; both, "write QuestionDlg
        // with the captions for Lazarus, and leave the captions out for the others".
        std::string instead = lazarus ? "write QuestionDlg with the captions" : "";
        if (other)
            instead += std::string(lazarus ? " for Lazarus, and " : "") +
                       "leave the captions out for " + (lazarus ? "the others" : "these");
        return "MessageDlg takes no button captions on " + on + ": " + instead;
    }
    if (ruleId == RuleId::DefaultButtonArgumentMissing)
        return "MessageDlg takes no default button on " + on +
               ": leave the fifth argument out, and the dialog chooses its default";
    if (ruleId == RuleId::QuestionDlgMissing)
        return "QuestionDlg is declared only in Lazarus, not on " + on + ": write MessageDlg there";
    // Dropping the first four characters gives the counterpart: TaskMessageDlgPos becomes
    // MessageDlgPos. The name must therefore begin with "Task"; one shorter than that would make
    // substr throw.
    if (ruleId == RuleId::TaskMessageDlgMissing)
        // TaskMessageDlg and its forms at a place each have one of MessageDlg's beside them.
        return std::string(function) + " is not declared on " + on + ": write " +
               std::string(function.substr(std::string_view("Task").size())) + " there";
    if (ruleId == RuleId::HelpResultUndeclared)
        return "mrHelp is not declared on " + on +
               ": leave out the test for it there, where Help returns no result of its own";
    if (ruleId == RuleId::QuestionDlgSecondDefault)
        return "QuestionDlg raises an exception on " + on +
               " for a second 'IsDefault': mark one button only";
    if (ruleId == RuleId::QuestionDlgEmptyCaption)
        return "QuestionDlg raises an exception on " + on +
               " for an empty caption: leave the caption out for the standard one";
    // Reached by elimination, without a test of the id: this is the text for
    // QuestionDlgCaptionNotUtf8.
    return "QuestionDlg raises an exception on " + on +
           " for a caption beyond ASCII written as a plain literal in a UTF-8 source: write it "
           "inside UTF8Encode (...)";
}
