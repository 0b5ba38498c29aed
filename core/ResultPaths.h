#pragma once

#include "RoutineStatements.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What a routine does after a dialog call for each result the call may give: which of its
// statements run, and the values of comparisons it assigns. Conditions that do not test the
// result are tried both ways, the same way for every result.
class TResultPaths
{
public:
    // The call spans tokens callFirst to callLast in body; locals are the routine's variables,
    // which may hold the result to be tested later.
    TResultPaths(const TSourceTokens& tokens, const Statement& body, std::size_t callFirst,
                 std::size_t callLast, std::vector<std::string_view> locals);

    // For each combination of the other conditions, what runs for each of results.
    using Events = std::vector<std::uint64_t>;
    std::vector<std::vector<Events>> follow(const std::vector<std::string_view>& results);

    // Known after follow: a directive stands in a test of the result, or mrHelp is tested.
    bool directiveInTest() const { return directiveInTest_; }
    bool testsHelp() const { return testsHelp_; }

private:
    struct Value;
    enum class Flow { Normal, Leave, Break, Continue };

    Flow run(const Statement& s);
    Flow runFromCall(const Statement& start);
    Value value(const Expression& e);
    bool truth(const Expression& e);
    bool ask(std::string_view key);
    bool mentionsResult(const Expression& e) const;
    bool isCall(const Expression& e) const;
    bool isLocal(std::string_view name) const;
    void noteTest(const Expression& e);
    // A statement's effect or a loop's first token, with what it did.
    void event(std::uint64_t what, unsigned tag) { events_.push_back(what * 4 + tag); }

    const TSourceTokens& tokens_;
    const Statement* start_ = nullptr;
    std::size_t callFirst_;
    std::size_t callLast_;
    std::vector<std::string_view> locals_;

    // One run.
    std::string_view result_;
    std::vector<std::string_view> holding_; // variables holding the result
    Events events_;

    // The combination of the other conditions' values, chosen in order.
    std::vector<bool> script_;
    std::size_t used_ = 0;
    std::unordered_map<std::string_view, bool> decided_;
    std::size_t steps_ = 0; // statements and conditions gone through, in all runs

    std::unordered_set<const Expression*> testsLookedAt_;
    bool directiveInTest_ = false;
    bool testsHelp_ = false;
};
