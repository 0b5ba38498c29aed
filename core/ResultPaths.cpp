/*
 * Walks through what follows a dialog call, once for each result the call may give, and collects
 * what would run as numeric events. runFromCall runs the innermost statement holding the call and
 * climbs through its parents, while run goes down into statements and uses truth and value for
 * their conditions. A condition that the result does not decide goes to ask, which takes the
 * answer from script_ and keeps it in decided_ for the other results. When every result has had
 * its turn, follow moves script_ to the next combination. steps_, testsHelp_ and directiveInTest_
 * gather over all runs.
 */
#include "ResultPaths.h"

#include "DialogTables.h"

#include <algorithm>

namespace {

using ExpressionKind = Expression::Kind;
using StatementKind = Statement::Kind;

// Combinations of other conditions tried at most; the first ones vary the latest conditions.
constexpr std::size_t MostCombinations = 64;
// After this many steps no further combination is tried, so that a huge routine costs no more
// than a few passes over it.
constexpr std::size_t MostSteps = 1 << 19;

// The tag fills the two lowest bits of an event, which is what * 4 + tag, so no tag may exceed 3.
enum Tag : unsigned { Ran = 0, True = 1, False = 2, LoopsAgain = 3 };

bool isResultName(std::string_view name)
{
    return SameName(name, NoResultName) ||
           std::any_of(DialogButtons.begin(), DialogButtons.end(),
                       [name](const DialogButton& b) { return SameName(name, b.resultName); });
}

// The innermost statement whose tokens hold the token at.
const Statement* innermost(const Statement& s, std::size_t at)
{
    const Statement* found = &s;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const auto& child : found->body) {
            // An empty block still names one token, the one at which the reader stood when it made
            // the block. It is passed over here, or it would claim a token it does not hold.
            if (child->first <= at && at <= child->last && child->last >= child->first &&
                !(child->kind == StatementKind::Block && child->body.empty())) {
                found = child.get();
                deeper = true;
                break;
            }
        }
    }
    return found;
}

} // namespace

// What is known of an expression under the result being tried. truth counts only for Bool; name is
// the assumed result for Result and the constant's own name for Name. Unknown makes truth() turn
// to ask.
struct TResultPaths::Value
{
    enum class Kind { Bool, Result, Name, Unknown } kind = Kind::Unknown;
    bool truth = false;
    std::string_view name;
};

TResultPaths::TResultPaths(const TSourceTokens& tokens, const Statement& body,
                           std::size_t callFirst, std::size_t callLast,
                           std::vector<std::string_view> locals)
    : tokens_(tokens), callFirst_(callFirst), callLast_(callLast), locals_(std::move(locals))
{
    // start_ and the parent links lead into body, and tokens_ is a reference, so body and tokens
    // must outlive this object. The views in locals_ need their text just as long.
    start_ = innermost(body, callFirst);
}

std::vector<std::vector<TResultPaths::Events>>
TResultPaths::follow(const std::vector<std::string_view>& results)
{
    // The outer index is the combination, the inner one follows the order of results. The limits
    // are checked only after a combination is complete, so at least one comes back.
    std::vector<std::vector<Events>> combinations;
    script_.clear();
    for (;;) {
        // Answers are cleared for each combination but not for each result, so the event lists
        // within one combination differ only through the result.
        decided_.clear();
        used_ = 0;
        std::vector<Events> paths;
        for (std::string_view result : results) {
            result_ = result;
            holding_.clear();
            events_.clear();
            runFromCall(*start_);
            // Sorting and dropping repeats turns the list into a set: two results that run the
            // same statements in another order, or more often, give equal lists.
            std::sort(events_.begin(), events_.end());
            events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
            paths.push_back(std::move(events_));
        }
        combinations.push_back(std::move(paths));
        // The next combination: count up in the choices made, the latest first.
        script_.resize(std::min(script_.size(), used_));
        // Two conditions that each run asks go through false false, false true, true false, true
        // true: trailing trues are dropped and the false before them turns true. After the fourth
        // nothing is left, which ends the count.
        while (!script_.empty() && script_.back())
            script_.pop_back();
        if (script_.empty() || combinations.size() == MostCombinations || steps_ > MostSteps)
            return combinations;
        script_.back() = true;
    }
}

bool TResultPaths::ask(std::string_view key)
{
    ++steps_;
    // A condition met again in this combination gets its first answer and uses up no further
    // choice. Keys compare byte for byte.
    if (const auto known = decided_.find(key); known != decided_.end())
        return known->second;
    if (used_ == script_.size())
        script_.push_back(false);
    const bool chosen = script_[used_++];
    decided_.emplace(key, chosen);
    return chosen;
}

bool TResultPaths::isCall(const Expression& e) const
{
    return e.first == callFirst_ && e.last == callLast_;
}

bool TResultPaths::isLocal(std::string_view name) const
{
    return SameName(name, "Result") ||
           std::any_of(locals_.begin(), locals_.end(),
                       [name](std::string_view local) { return SameName(name, local); });
}

bool TResultPaths::mentionsResult(const Expression& e) const
{
    if (isCall(e) || (e.first <= callFirst_ && callLast_ <= e.last))
        return true;
    if (e.kind == ExpressionKind::Name && e.first == e.last) {
        const std::string_view name = tokens_[e.first].text;
        if (std::any_of(holding_.begin(), holding_.end(),
                        [name](std::string_view v) { return SameName(name, v); }))
            return true;
    }
    return std::any_of(e.operands.begin(), e.operands.end(),
                       [this](const auto& operand) { return mentionsResult(*operand); });
}

// Each test is looked at once, however often the runs pass it.
void TResultPaths::noteTest(const Expression& e)
{
    if (testsLookedAt_.insert(&e).second)
        directiveInTest_ |= tokens_.directiveBetween(e.first, e.last);
}

TResultPaths::Value TResultPaths::value(const Expression& e)
{
    using VK = Value::Kind;
    if (isCall(e))
        return {VK::Result, false, result_};
    switch (e.kind) {
    case ExpressionKind::Name: {
        // For a qualified name the last part counts, so Controls.mrOk is looked up as mrOk. Only
        // an unqualified name can be a variable holding the result.
        const std::string_view name = tokens_[e.last].text;
        if (e.first == e.last &&
            std::any_of(holding_.begin(), holding_.end(),
                        [name](std::string_view v) { return SameName(name, v); }))
            return {VK::Result, false, result_};
        if (SameName(name, "True") || SameName(name, "False"))
            return {VK::Bool, SameName(name, "True"), {}};
        if (isResultName(name))
            return {VK::Name, false, name};
        return {};
    }
    case ExpressionKind::Equal:
    case ExpressionKind::NotEqual: {
        const Value a = value(*e.operands[0]);
        const Value b = value(*e.operands[1]);
        const bool negate = e.kind == ExpressionKind::NotEqual;
        const bool tested = a.kind == VK::Result || b.kind == VK::Result;
        if (tested) {
            noteTest(e);
            testsHelp_ |= (a.kind == VK::Name && SameName(a.name, "mrHelp")) ||
                          (b.kind == VK::Name && SameName(b.name, "mrHelp"));
        }
        // With mrOk assumed, a comparison with the known name mrCancel gives false for = and,
        // through negate, true for <>.
        if ((a.kind == VK::Result || a.kind == VK::Name) &&
            (b.kind == VK::Result || b.kind == VK::Name))
            return {VK::Bool, SameName(a.name, b.name) != negate, {}};
        if (a.kind == VK::Bool && b.kind == VK::Bool)
            return {VK::Bool, (a.truth == b.truth) != negate, {}};
        return {};
    }
    case ExpressionKind::In: {
        const Value a = value(*e.operands[0]);
        const Expression& set = *e.operands[1];
        if (a.kind != VK::Result || set.kind != ExpressionKind::Set)
            return {};
        noteTest(e);
        bool known = true;
        for (const auto& element : set.operands) {
            const Value v = value(*element);
            testsHelp_ |= v.kind == VK::Name && SameName(v.name, "mrHelp");
            if (v.kind == VK::Name && SameName(v.name, a.name))
                return {VK::Bool, true, {}};
            // One element of unclear value makes a miss uncertain: mrOk in [mrCancel, 5] stays
            // Unknown, while mrOk in [mrCancel] is false.
            known &= v.kind == VK::Name;
        }
        return known ? Value{VK::Bool, false, {}} : Value{};
    }
    case ExpressionKind::Not:
        // The operand is asked under its own text, so Flag and not Flag share one choice and come
        // out opposite.
        return {VK::Bool, !truth(*e.operands[0]), {}};
    case ExpressionKind::And:
    case ExpressionKind::Or: {
        // Every operand is asked, as Pascal's full evaluation would, so each combination
        // decides the same conditions.
        const bool all = e.kind == ExpressionKind::And;
        bool result = all;
        for (const auto& operand : e.operands)
            result = all ? truth(*operand) && result : truth(*operand) || result;
        return {VK::Bool, result, {}};
    }
    case ExpressionKind::Set:
    case ExpressionKind::Other:
        break;
    }
    return {};
}

bool TResultPaths::truth(const Expression& e)
{
    const Value v = value(e);
    if (v.kind == Value::Kind::Bool)
        return v.truth;
    return ask(tokens_.text(e.first, e.last));
}

TResultPaths::Flow TResultPaths::run(const Statement& s)
{
    ++steps_;
    switch (s.kind) {
    case StatementKind::Block:
        for (const auto& child : s.body) {
            const Flow flow = run(*child);
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    case StatementKind::If:
        if (s.expression && mentionsResult(*s.expression))
            noteTest(*s.expression);
        // Both bodies must exist: body[0] is the then branch and body[1] the else branch, which
        // the reader fills with an empty block where the source has none.
        return run(*s.body[s.expression && truth(*s.expression) ? 0 : 1]);
    case StatementKind::Case: {
        const Value selector = value(*s.expression);
        if (selector.kind == Value::Kind::Result)
            noteTest(*s.expression);
        // labels[i] belongs to body[i], and one more body at the back is the else part. Where the
        // selector is not the result, each label is asked in turn, so labels 1 and 2 give three
        // combinations: neither, 2, and 1.
        for (std::size_t branch = 0; branch < s.labels.size(); ++branch) {
            for (const auto& label : s.labels[branch]) {
                const Value v = value(*label);
                if (selector.kind == Value::Kind::Result && v.kind == Value::Kind::Name)
                    testsHelp_ |= SameName(v.name, "mrHelp");
                const bool matches =
                    selector.kind == Value::Kind::Result && v.kind == Value::Kind::Name
                        ? SameName(selector.name, v.name)
                    : selector.kind == Value::Kind::Result && v.kind == Value::Kind::Result
                        ? true
                        : ask(tokens_.text(label->first, label->last));
                if (matches)
                    return run(*s.body[branch]);
            }
        }
        return run(*s.body.back());
    }
    case StatementKind::While:
        if (s.expression && truth(*s.expression)) {
            // The body is run once at most; this event marks a result that enters the loop. Break
            // and Continue end with the loop, and only Leave is passed outwards.
            event(s.first, LoopsAgain);
            return run(*s.body[0]) == Flow::Leave ? Flow::Leave : Flow::Normal;
        }
        return Flow::Normal;
    case StatementKind::Repeat:
        if (run(*s.body[0]) == Flow::Leave)
            return Flow::Leave;
        if (s.expression && !truth(*s.expression))
            event(s.first, LoopsAgain);
        return Flow::Normal;
    case StatementKind::Loop:
        return run(*s.body[0]) == Flow::Leave ? Flow::Leave : Flow::Normal;
    case StatementKind::Try: {
        const Flow flow = run(*s.body[0]);
        if (s.body.size() > 1) {
            const Flow finally = run(*s.body[1]);
            if (finally != Flow::Normal)
                return finally;
        }
        return flow;
    }
    case StatementKind::Jump:
        if (s.expression && mentionsResult(*s.expression))
            event(s.effect, truth(*s.expression) ? True : False);
        else
            event(s.effect, Ran);
        return s.jump == Statement::Jump::Break      ? Flow::Break
               : s.jump == Statement::Jump::Continue ? Flow::Continue
                                                     : Flow::Leave;
    case StatementKind::Assign: {
        const std::string_view target = tokens_[s.target].text;
        // A new value ends the holding, so a later test of the variable is not taken for a test of
        // the result. The name is added again below if the new value is the result itself.
        std::erase_if(holding_, [target](std::string_view v) { return SameName(v, target); });
        const Expression* e = s.expression.get();
        if (e && s.targetIsName && isLocal(target) && value(*e).kind == Value::Kind::Result) {
            holding_.push_back(target);
            // Storing the result is the same event for each result; a difference appears only
            // where the variable is tested.
            event(s.effect, Ran);
        } else if (e && mentionsResult(*e)) {
            noteTest(*e);
            event(s.effect, truth(*e) ? True : False);
        } else {
            event(s.effect, Ran);
        }
        return Flow::Normal;
    }
    case StatementKind::Other:
        event(s.effect, Ran);
        return Flow::Normal;
    }
    return Flow::Normal;
}

// Runs the statement that holds the call, then what follows it in each enclosing statement up to
// the routine's end.
TResultPaths::Flow TResultPaths::runFromCall(const Statement& start)
{
    Flow flow = Flow::Normal;
    if (start.kind == StatementKind::Repeat) {
        // The call stands in the condition after the loop's body.
        if (start.expression && !truth(*start.expression))
            event(start.first, LoopsAgain);
    } else {
        flow = run(start);
    }
    const Statement* current = &start;
    while (flow != Flow::Leave && current->parent) {
        const Statement& parent = *current->parent;
        switch (parent.kind) {
        case StatementKind::Block: {
            // Only the siblings after current are run, since those before it had their turn ahead
            // of the call.
            auto next = std::find_if(parent.body.begin(), parent.body.end(),
                                     [current](const auto& c) { return c.get() == current; });
            if (next != parent.body.end())
                ++next;
            for (; flow == Flow::Normal && next != parent.body.end(); ++next)
                flow = run(**next);
            break;
        }
        case StatementKind::While:
        case StatementKind::Repeat:
        case StatementKind::Loop:
            if (flow == Flow::Continue)
                event(parent.first, LoopsAgain);
            // The nearest loop uses up Break and Continue, and the climb goes on with what stands
            // behind that loop. Its condition is not asked again.
            if (flow != Flow::Leave)
                flow = Flow::Normal;
            break;
        case StatementKind::Try:
            // The finally block follows the try body alone. A call that stands in the finally
            // block itself must not run that block a second time.
            if (current == parent.body[0].get() && parent.body.size() > 1) {
                const Flow finally = run(*parent.body[1]);
                if (finally != Flow::Normal)
                    flow = finally;
            }
            break;
        default:
            break;
        }
        current = &parent;
    }
    return flow;
}
