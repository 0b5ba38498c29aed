#pragma once

#include "SourceTokens.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The statements of one routine body, read as far as following a dialog's result needs: the
// branches and jumps, assignments and what each expression tests. Everything else is a statement
// that runs.
struct Expression
{
    enum class Kind {
        Or,
        And,
        Not,
        Equal,
        NotEqual,
        In,
        Set,
        Name,  // a name alone, possibly qualified: a variable or a constant
        Other, // anything else, its value unknown
    };
    Kind kind = Kind::Other;
    std::size_t first = 0; // tokens it spans
    std::size_t last = 0;
    std::vector<std::unique_ptr<Expression>> operands;
};

struct Statement
{
    enum class Kind {
        Block,  // begin ... end, and the statement lists of repeat, try and case's else
        If,     // expression, then body[0], else body[1]
        Case,   // expression, branches with their labels, else body
        While,  // expression, body[0]
        Repeat, // body[0], until expression
        Loop,   // for and with: body[0] runs
        Try,    // body[0] the statements, body[1] what finally runs (none for except)
        Jump,   // Exit, raise, Abort, Halt, Break, Continue, goto
        Assign, // target := expression
        Other,
    };
    enum class Jump { Leave, Break, Continue };

    Kind kind = Kind::Other;
    Jump jump = Jump::Leave;
    std::size_t first = 0; // tokens it spans
    std::size_t last = 0;
    // For a jump, an assignment or another simple statement: the same for statements written
    // with the same tokens, which do the same.
    std::uint64_t effect = 0;
    std::size_t target = 0; // the assigned name's token, where the target is a name alone
    bool targetIsName = false;
    std::unique_ptr<Expression> expression; // tested, assigned or given to Exit
    std::vector<std::unique_ptr<Statement>> body;
    // For case: the labels of each branch, body[i] its statement; body.back() the else list.
    std::vector<std::vector<std::unique_ptr<Expression>>> labels;
    Statement* parent = nullptr;
};

// Reads the body from its begin (token first) to its end; never fails, whatever the tokens.
std::unique_ptr<Statement> ReadRoutineBody(const TSourceTokens& tokens, std::size_t first,
                                           std::size_t last);
