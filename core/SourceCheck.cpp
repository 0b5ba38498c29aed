/*
 * Checks Pascal source for message dialog calls that some chosen targets cannot build, or whose
 * result code treats Escape or the close box differently from the way-out button. The entry point
 * does a cheap test of the text, then one checker object finds the calls, splits the tokens into
 * routine bodies and examines the calls one by one. For each call it first gathers, rule by rule,
 * the targets that lack the form used, then follows the returned result through the enclosing
 * body. Targets are handled throughout as row numbers of the target table. Calls that cannot be
 * followed are recorded as skipped with a reason, beside the findings.
 */
#include "SourceCheck.h"

#include "CheckMessages.h"
#include "DialogAnswers.h"
#include "DialogCalls.h"
#include "ResultPaths.h"
#include "RoutineStatements.h"
#include "TargetFamilies.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

using Kind = PascalToken::Kind;

// A routine's statements (or the program's): its begin and end, and its declarations.
struct Body
{
    // Token indexes, both inclusive: the opening begin and the end that closes it.
    std::size_t begin;
    std::size_t end;
    // Null until bodyOf first needs this body, which also fills the locals.
    std::unique_ptr<Statement> statements;
    std::vector<std::string_view> locals;
};

// What a later end closes. Repeat is absent because until closes it, and record or class because
// findBodies ignores their end when no block is open.
bool opensBlock(const PascalToken& t)
{
    return t.isName("begin") || t.isName("case") || t.isName("try") || t.isName("asm");
}

// Bodies are the blocks that begin outside any other; a type's end outside a block closes
// nothing of them.
std::vector<Body> findBodies(const TSourceTokens& tokens)
{
    // Outer bodies only, in source order and never overlapping; bodyOf and declarationsOf rely on
    // both.
    std::vector<Body> bodies;
    std::size_t depth = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const PascalToken& t = tokens[i];
        if (opensBlock(t)) {
            // Only the step from 0 to 1 marks a start. For "begin if A then begin end end" the
            // depth goes 1, 2, 1, 0, which gives one body spanning all of it.
            if (depth++ == 0)
                begin = i;
        } else if (t.isName("end") && depth > 0 && --depth == 0) {
            // An outermost block may also be an asm body, or the variant part of a record, whose
            // case is closed by the record's own end. Neither is a body to read.
            if (tokens[begin].isName("begin"))
                bodies.push_back({begin, i, nullptr, {}});
        }
    }
    return bodies;
}

bool isRoutineHeader(const TSourceTokens& tokens, std::size_t i)
{
    const PascalToken& t = tokens[i];
    const bool keyword = t.isName("procedure") || t.isName("function") || t.isName("constructor") ||
                         t.isName("destructor") || t.isName("operator");
    // A procedural type or variable is no routine.
    return keyword && !(i > 0 && (tokens[i - 1].is("=") || tokens[i - 1].is(":")));
}

// Where the declarations of the routine whose body begins at bodies[index] start: its header,
// found back past the headers and bodies of the routines nested in it.
std::size_t declarationsOf(const TSourceTokens& tokens, const std::vector<Body>& bodies,
                           std::size_t index)
{
    // Counts bodies passed whose headers have not been met yet. With Inner nested in Outer,
    // walking back from Outer's begin meets Inner's end (1), Inner's header (0), then Outer's
    // header, which is returned.
    std::size_t nested = 0;
    std::size_t previous = index; // bodies before this one, the nearest first
    for (std::size_t i = bodies[index].begin; i-- > 0;) {
        // Jumping to the begin keeps the walk out of the other body's statements; the loop's own
        // decrement then steps before it.
        if (previous > 0 && bodies[previous - 1].end == i) {
            --previous;
            ++nested;
            i = bodies[previous].begin;
        } else if (isRoutineHeader(tokens, i)) {
            if (nested == 0)
                return i;
            --nested;
        } else if (tokens[i].isName("implementation")) {
            // A unit's own closing begin block has no header, so its declarations reach back to
            // here.
            return i;
        }
    }
    // A program's main block has neither a header nor an implementation section, so everything
    // before it counts.
    return 0;
}

std::vector<std::string_view> localsOf(const TSourceTokens& tokens, std::size_t from,
                                       std::size_t to)
{
    // Collects names in the form a var section gives them: "var A, B: Integer; C: Byte" yields A,
    // B and C, while Integer fails because a semicolon follows it.
    std::vector<std::string_view> locals;
    bool inVar = false;
    for (std::size_t i = from; i < to; ++i) {
        const PascalToken& t = tokens[i];
        if (t.kind != Kind::Name)
            continue;
        if (t.isName("var")) {
            inVar = true;
        } else if (t.isName("const") || t.isName("type") || t.isName("label") ||
                   t.isName("resourcestring") || isRoutineHeader(tokens, i)) {
            // Both neighbours exist: the range stops before the body's begin token, so i + 1 is at
            // most that token, and inVar means a var was already passed, so i - 1 is in the range
            // too.
            inVar = false;
        } else if (inVar && (tokens[i + 1].is(":") || tokens[i + 1].is(",")) &&
                   (tokens[i - 1].isName("var") || tokens[i - 1].is(";") ||
                    tokens[i - 1].is(","))) {
            locals.push_back(t.text);
        }
    }
    return locals;
}

// What a call's buttons mean on one target, from the rules of its look; which button is the
// default changes nothing of what Escape and the close box return.
DialogDescription describeCall(const DialogCall& call, std::size_t target)
{
    DialogDescription description;
    description.ButtonSelected = call.buttons;
    description.TargetIndex = target;
    return description;
}

EscapeAnswer escapeOf(const DialogCall& call, const DialogDescription& description,
                      const std::array<bool, DialogButtonCount>& shown)
{
    // On Lazarus targets the two functions that take a position get their answer from the shown
    // buttons alone; every other combination goes by the target's look.
    const bool atAPlace = call.function == DialogFunction::MessageDlgPos ||
                          call.function == DialogFunction::MessageDlgPosHelp;
    if (atAPlace && IsLazarusTarget(TargetOf(description)))
        return LclFormEscapeAnswer(shown);
    return EscapeAnswerOf(description);
}

// Has to agree with the QuestionDlg and TaskMessageDlg rules in check: a target reported there as
// lacking the function is left out when the result is followed.
bool buildsOn(const DialogCall& call, const DialogTarget& target)
{
    if (call.function == DialogFunction::QuestionDlg)
        return IsLazarusTarget(target);
    if (IsTaskDialogFunction(call.function))
        return !IsLazarusTarget(target);
    return true;
}

// Good for one run over one source: run moves the collected result out.
class TUnitCheck
{
public:
    TUnitCheck(std::string_view source, std::span<const std::size_t> targets, bool sourceIsUtf8)
        : tokens_(source), positions_(source), sourceIsUtf8_(sourceIsUtf8)
    {
        // Rows beyond the table are dropped here, since later code indexes DialogTargets without
        // checking.
        for (std::size_t row : targets) {
            if (row < DialogTargets.size())
                targets_.push_back(row);
        }
        // unique removes only neighbouring duplicates, so the sort must come first. Rows 2, 0, 2
        // become 0, 2, and every list of rows built from this one is ascending without repeats.
        std::sort(targets_.begin(), targets_.end());
        targets_.erase(std::unique(targets_.begin(), targets_.end()), targets_.end());
    }

    SourceCheck run()
    {
        const std::vector<DialogCall> calls = FindDialogCalls(tokens_);
        if (calls.empty())
            return {};
        // Must be filled before the first check and not resized afterwards, because followResult
        // holds a pointer into it.
        bodies_ = findBodies(tokens_);
        for (const DialogCall& call : calls)
            check(call);
        return std::move(result_);
    }

private:
    void check(const DialogCall& call)
    {
        // Skipped calls count as well.
        ++result_.calls;
        // Marks where this call's findings start, for the sort at the end.
        const std::size_t firstFinding = result_.findings.size();
        const SourcePosition at = positions_.at(tokens_[call.first].offset);
        // Which arguments are compiled is not in the text.
        if (tokens_.directiveBetween(call.first, call.last)) {
            skip(at, "a compiler directive stands inside the call");
            return;
        }
        // Keyed by rule, so that a rule broken on several targets gives one finding listing them
        // all.
        std::map<std::string_view, std::vector<std::size_t>> missing;
        for (std::size_t row : targets_) {
            const DialogTarget& target = DialogTargets[row];
            const bool lazarus = IsLazarusTarget(target);
            const bool question = call.function == DialogFunction::QuestionDlg;
            if (question && !lazarus)
                missing[RuleId::QuestionDlgMissing].push_back(row);
            if (IsTaskDialogFunction(call.function) && lazarus)
                missing[RuleId::TaskMessageDlgMissing].push_back(row);
            if (call.delphiCaptions && (lazarus || !target.takesCaptions))
                missing[RuleId::CaptionsArgumentMissing].push_back(row);
            if (call.defaultButtonArgument && !target.takesDefaultButton)
                missing[RuleId::DefaultButtonArgumentMissing].push_back(row);
            // The argument rules of QuestionDlg ask for a Lazarus target, because elsewhere the
            // function itself is already reported missing.
            if (question && lazarus && call.secondDefault)
                missing[RuleId::QuestionDlgSecondDefault].push_back(row);
            if (question && lazarus && call.emptyCaption)
                missing[RuleId::QuestionDlgEmptyCaption].push_back(row);
            if (question && lazarus && call.plainCaptionBeyondAscii && sourceIsUtf8_)
                missing[RuleId::QuestionDlgCaptionNotUtf8].push_back(row);
        }

        // Skipping here gives up only on following the result; the rules gathered above are still
        // reported.
        bool testsHelp = false;
        if (!call.skipReason.empty())
            skip(at, call.skipReason);
        else if (call.cancelOption)
            skip(at, "'IsCancel' chooses the button that Escape presses");
        else
            testsHelp = followResult(call, at);
        if (testsHelp) {
            for (std::size_t row : targets_) {
                // Waits for followResult, which alone knows whether the code tests for mrHelp.
                if (!DialogTargets[row].hasHelpResult && buildsOn(call, DialogTargets[row]))
                    missing[RuleId::HelpResultUndeclared].push_back(row);
            }
        }
        for (const auto& [rule, rows] : missing)
            add(rule, at, MissingFormMessage(rule, FunctionName(call.function), rows), rows);
        // followResult adds its finding before those from the map, so this call's findings are put
        // in rule order here. Findings of earlier calls stay untouched.
        std::stable_sort(
            result_.findings.begin() + firstFinding, result_.findings.end(),
            [](const CheckFinding& a, const CheckFinding& b) { return a.ruleId < b.ruleId; });
    }

    void skip(SourcePosition at, std::string reason)
    {
        result_.skipped.push_back({at.line, at.column, std::move(reason)});
    }

    void add(std::string_view rule, SourcePosition at, std::string message,
             std::vector<std::size_t> rows)
    {
        result_.findings.push_back({rule, at.line, at.column, std::move(message), std::move(rows)});
    }

    Body* bodyOf(std::size_t token)
    {
        // Finds the first body beginning after the token; the one before it is the only candidate.
        // With bodies at 10 to 20 and 30 to 40, token 35 gives the second, while token 25 gives
        // the first and is then refused because it lies past 20.
        auto after = std::upper_bound(bodies_.begin(), bodies_.end(), token,
                                      [](std::size_t t, const Body& b) { return t < b.begin; });
        if (after == bodies_.begin())
            return nullptr;
        Body& body = *std::prev(after);
        if (token > body.end)
            return nullptr;
        // Read once and kept, so several calls in one routine share the same statements and
        // locals.
        if (!body.statements) {
            body.statements = ReadRoutineBody(tokens_, body.begin, body.end);
            body.locals = localsOf(
                tokens_, declarationsOf(tokens_, bodies_, std::size_t(&body - bodies_.data())),
                body.begin);
        }
        return &body;
    }

    // Reports where Escape or the close box takes another path than the way-out button; returns
    // whether the code tests for mrHelp.
    bool followResult(const DialogCall& call, SourcePosition at)
    {
        Body* body = bodyOf(call.first);
        if (!body)
            return false;
        // Every button's result and Cancel's, which the close box returns.
        std::vector<std::string_view> results;
        // The order matters: treatment looks up a result's events by its row in DialogButtons.
        for (const DialogButton& button : DialogButtons)
            results.push_back(button.resultName);
        TResultPaths paths(tokens_, *body->statements, call.first, call.last, body->locals);
        const auto combinations = paths.follow(results);
        if (paths.directiveInTest()) {
            // Returning false also keeps back the mrHelp finding, as the tests actually compiled
            // are unknown.
            skip(at, "a compiler directive stands inside the test of the call's result");
            return false;
        }

        std::vector<EscapePath> found;
        std::vector<std::size_t> rows;
        for (std::size_t row : targets_) {
            if (!buildsOn(call, DialogTargets[row]))
                continue;
            const DialogDescription description = describeCall(call, row);
            const std::array<bool, DialogButtonCount> shown = ShownButtons(description);
            const EscapeAnswer escape = escapeOf(call, description, shown);
            // Empty when Escape gives no answer at all; then only the close box is examined.
            const std::optional<std::size_t> escapeRow =
                escape.cancels ? std::optional<std::size_t>(ButtonRow::Cancel) : escape.button;
            const std::optional<std::size_t> wayOut = WayOutButton(shown);
            // The outer optional is empty where nothing differs or nothing needed comparing. A set
            // outer with an empty inner means the path differs but matches no shown button.
            std::optional<std::optional<std::size_t>> escapeTreated;
            std::optional<std::optional<std::size_t>> closeTreated;
            // If the button is shown, Escape merely does what pressing it does, so there is
            // nothing to compare. The same holds for the close box and Cancel below.
            if (escapeRow && !shown[*escapeRow])
                escapeTreated = treatment(combinations, *escapeRow, wayOut, shown);
            if (!shown[ButtonRow::Cancel])
                closeTreated = treatment(combinations, ButtonRow::Cancel, wayOut, shown);
            if (!escapeTreated && !closeTreated)
                continue;
            rows.push_back(row);
            // Escape answers with Cancel's result wherever it answers beyond the buttons.
            const std::optional<std::size_t> treated =
                closeTreated ? *closeTreated : *escapeTreated;
            EscapePath& path = pathFor(found, treated, wayOut);
            if (escapeTreated && closeTreated)
                path.both.push_back(row);
            else if (closeTreated)
                path.closeBoxOnly.push_back(row);
            else
                path.escapeOnly.push_back(row);
        }
        // One finding per call, whatever the number of targets and distinct paths.
        if (!rows.empty())
            add(RuleId::EscapeTakesButtonPath, at, EscapePathMessage(found), rows);
        return paths.testsHelp();
    }

    // Groups targets with the same outcome into one entry. The reference is valid only until the
    // next entry is added, so it must be used at once.
    static EscapePath& pathFor(std::vector<EscapePath>& found, std::optional<std::size_t> treated,
                               std::optional<std::size_t> wayOut)
    {
        const auto name = [](std::optional<std::size_t> row) {
            return row ? std::optional<std::string_view>(DialogButtons[*row].resultName)
                       : std::nullopt;
        };
        for (EscapePath& path : found) {
            if (path.treatedAs == name(treated) && path.wayOut == name(wayOut))
                return path;
        }
        found.push_back({CloseBoxResult, name(treated), name(wayOut), {}, {}, {}});
        return found.back();
    }

    // Whether the result returned for row runs something the way-out button does not (without
    // one: something that not every button runs), and if so, which button's path it takes.
    static std::optional<std::optional<std::size_t>>
    treatment(const std::vector<std::vector<TResultPaths::Events>>& combinations, std::size_t row,
              std::optional<std::size_t> wayOut, const std::array<bool, DialogButtonCount>& shown)
    {
        // The first combination that shows a difference decides; later ones are not looked at.
        for (const auto& paths : combinations) {
            const TResultPaths::Events& escaped = paths[row];
            bool reported = false;
            for (std::uint64_t e : escaped) {
                // The binary search needs each button's events to be sorted.
                const auto runs = [e, &paths](std::size_t b) {
                    return std::binary_search(paths[b].begin(), paths[b].end(), e);
                };
                // Only extra events count: something the way-out button runs and this result
                // leaves out is not reported.
                if (wayOut) {
                    reported |= !runs(*wayOut);
                } else {
                    // With Yes and No shown and no way out, an event run for this result and for
                    // Yes but not for No is reported.
                    for (std::size_t b = 0; b < DialogButtonCount; ++b)
                        reported |= shown[b] && !runs(b);
                }
            }
            if (!reported)
                continue;
            // Needs exactly the same events, and the first such shown button in row order wins. If
            // Yes runs just what this result runs, Yes is named.
            for (std::size_t b = 0; b < DialogButtonCount; ++b) {
                if (shown[b] && paths[b] == escaped)
                    return std::optional<std::size_t>(b);
            }
            // Differs, yet follows no shown button's path; not to be confused with the nullopt
            // below, which means no difference.
            return std::optional<std::size_t>();
        }
        return std::nullopt;
    }

    TSourceTokens tokens_;
    TPositionCounter positions_;
    bool sourceIsUtf8_;
    std::vector<std::size_t> targets_;
    std::vector<Body> bodies_;
    SourceCheck result_;
};

} // namespace

SourceCheck CheckPascalSource(std::string_view source, std::span<const std::size_t> targets,
                              bool sourceIsUtf8)
{
    // Spares sources without dialog calls the reading into tokens; the empty result equals the one
    // run gives when it finds no call.
    if (!MayCallDialogs(source))
        return {};
    return TUnitCheck(source, targets, sourceIsUtf8).run();
}
