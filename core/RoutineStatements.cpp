/*
 * Reads the tokens of a routine's body into a tree of statements and expressions by recursive
 * descent. statement picks a reader by the first keyword; these readers call list,
 * optionalStatement and expression for their parts, and finish or close then sets the range of
 * tokens covered. The methods share one position, at_, and one nesting count, depth_. No syntax
 * errors are reported: a missing keyword is passed over and what cannot be worked out becomes a
 * node of kind Other. Nodes hold token indices, so the tree makes sense only together with the
 * same tokens.
 */
#include "RoutineStatements.h"

#include <initializer_list>

namespace {

using Kind = PascalToken::Kind;
using ExpressionKind = Expression::Kind;
using StatementKind = Statement::Kind;

// Deeper nesting than any real routine has is read as one plain statement, so that no input
// exhausts the stack.
constexpr int DeepestNesting = 200;

bool isAny(const PascalToken& t, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        if (t.isName(name))
            return true;
    }
    return false;
}

// at_ only moves forward. The loops that read statements, labels and set elements step over one
// token themselves when a round took none; a new loop needs the same step, or malformed source
// could hold it forever.
class TStatementReader
{
public:
    TStatementReader(const TSourceTokens& tokens, std::size_t first, std::size_t last)
        : tokens_(tokens), at_(first), last_(last)
    {
    }

    std::unique_ptr<Statement> read() { return statement(); }

private:
    // Indices past last_ give end_, a token of kind End, so looking ahead needs no bounds check of
    // its own.
    const PascalToken& token(std::size_t i) const { return i <= last_ ? tokens_[i] : end_; }
    const PascalToken& current() const { return token(at_); }
    bool atEnd() const { return at_ > last_ || current().kind == Kind::End; }

    bool endsList() const
    {
        return atEnd() || isAny(current(), {"end", "until", "except", "finally"});
    }

    bool endsStatement() const
    {
        return endsList() || current().is(";") || current().isName("else");
    }

    // Besides the end of a statement, these are the tokens that belong to whatever surrounds an
    // expression. They are left unread for the caller, which looks for its own "then", ")" or ":".
    bool endsExpression() const
    {
        const PascalToken& t = current();
        return endsStatement() || t.is(")") || t.is("]") || t.is(",") || t.is(":") || t.is(":=") ||
               t.is("..") || isAny(t, {"then", "do", "of", "to", "downto"});
    }

    std::unique_ptr<Statement> make(StatementKind kind, std::size_t first)
    {
        auto s = std::make_unique<Statement>();
        s->kind = kind;
        s->first = first;
        return s;
    }

    // To be called once the kind is settled and the children are in place: the effect depends on
    // the kind, and only children already in body get their parent link. The range ends at the
    // last token taken; a statement that took none still covers one token, its first.
    std::unique_ptr<Statement> finish(std::unique_ptr<Statement> s)
    {
        s->last = at_ > s->first ? at_ - 1 : s->first;
        if (s->kind == StatementKind::Jump || s->kind == StatementKind::Assign ||
            s->kind == StatementKind::Other)
            s->effect = effectOf(s->first, s->last);
        for (auto& child : s->body)
            child->parent = s.get();
        return s;
    }

    // FNV-1a over the tokens, in one letter case, a zero byte after each.
    std::uint64_t effectOf(std::size_t first, std::size_t last) const
    {
        // Equal tokens give an equal effect wherever the statement stands, so the same call in two
        // branches counts as the same event. Blanks and comments play no part. The zero byte keeps
        // "ab" "c" apart from "a" "bc".
        std::uint64_t hash = 14695981039346656037u;
        const auto add = [&hash](unsigned char c) {
            hash ^= c;
            hash *= 1099511628211u;
        };
        for (std::size_t i = first; i <= last && i <= last_; ++i) {
            for (char c : token(i).text)
                add(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            add(0);
        }
        return hash;
    }

    std::unique_ptr<Statement> emptyBlock() { return finish(make(StatementKind::Block, at_)); }

    std::unique_ptr<Statement> optionalStatement()
    {
        // For "if A then else B" or "while A do ;" this gives an empty block, which records no
        // event when run; statement() would make a plain statement that does.
        return endsStatement() ? emptyBlock() : statement();
    }

    void expect(std::string_view keyword)
    {
        if (current().isName(keyword))
            ++at_;
    }

    // Leaves the closing keyword for the caller to take, and leaves finish to the caller too, so
    // that the range can include that keyword. A stray "else" is passed over like a semicolon.
    std::unique_ptr<Statement> list(std::unique_ptr<Statement> block)
    {
        while (!endsList()) {
            const std::size_t before = at_;
            if (current().is(";") || current().isName("else")) {
                ++at_;
                continue;
            }
            block->body.push_back(statement());
            if (at_ == before)
                ++at_;
        }
        return block;
    }

    // Passes over tokens up to the end that closes the construct the reader stands in.
    void skipToEnd()
    {
        // The opening keyword must be behind the reader already, or it would be counted. In "begin
        // A end end" the first end brings the depth from 1 to 0, and the second is where the
        // reader stops, without taking it.
        int depth = 0;
        for (; !atEnd(); ++at_) {
            if (isAny(current(), {"begin", "case", "try", "asm", "record"})) {
                ++depth;
            } else if (current().isName("end")) {
                if (depth-- == 0)
                    return;
            }
        }
    }

    // A statement without structure ends at a semicolon or a list's end outside brackets.
    void skipSimple()
    {
        int brackets = 0;
        // Blocks are counted for code inside an argument: in "Run(procedure begin A; B end);" the
        // semicolon after A ends nothing, and the last one ends the statement.
        int blocks = 0;
        for (; !atEnd(); ++at_) {
            const PascalToken& t = current();
            if (t.is("(") || t.is("[")) {
                ++brackets;
            } else if (t.is(")") || t.is("]")) {
                // The count stays at zero for a closer without an opener. jump relies on this: it
                // takes the "(" of exit itself, so this method then starts at the ")".
                brackets -= brackets > 0;
            } else if (isAny(t, {"begin", "case", "try", "asm"})) {
                ++blocks;
            } else if (t.isName("end") && blocks > 0) {
                --blocks;
            } else if (brackets == 0 && blocks == 0 &&
                       (t.is(";") || isAny(t, {"end", "else", "until", "except", "finally"}))) {
                return;
            }
        }
    }

    std::unique_ptr<Statement> statement()
    {
        const std::size_t first = at_;
        // depth_ is shared with factor, so statements and expressions nested in each other count
        // together. Each way out has to undo the increment.
        if (++depth_ > DeepestNesting) {
            --depth_;
            skipSimple();
            if (at_ == first)
                ++at_;
            return finish(make(StatementKind::Other, first));
        }
        std::unique_ptr<Statement> s = structured(first);
        --depth_;
        return s;
    }

    std::unique_ptr<Statement> structured(std::size_t first)
    {
        const PascalToken& t = current();
        if (t.isName("begin")) {
            ++at_;
            auto block = list(make(StatementKind::Block, first));
            expect("end");
            return finish(std::move(block));
        }
        if (t.isName("if")) {
            ++at_;
            auto s = make(StatementKind::If, first);
            s->expression = expression();
            expect("then");
            // An inner if takes the "else" that follows it before this one can look, so an else
            // belongs to the nearest if.
            s->body.push_back(optionalStatement());
            if (current().isName("else")) {
                ++at_;
                s->body.push_back(optionalStatement());
            } else {
                s->body.push_back(emptyBlock());
            }
            return finish(std::move(s));
        }
        if (t.isName("case"))
            return caseStatement(first);
        if (t.isName("while")) {
            ++at_;
            auto s = make(StatementKind::While, first);
            s->expression = expression();
            expect("do");
            s->body.push_back(optionalStatement());
            return finish(std::move(s));
        }
        if (isAny(t, {"for", "with"})) {
            auto s = make(StatementKind::Loop, first);
            // The header is passed over unread, so a loop of this kind has no expression, and a
            // call in its header belongs to the loop statement itself.
            while (!endsStatement() && !current().isName("do"))
                ++at_;
            expect("do");
            s->body.push_back(optionalStatement());
            return finish(std::move(s));
        }
        if (t.isName("repeat")) {
            ++at_;
            auto s = make(StatementKind::Repeat, first);
            s->body.push_back(finish(list(make(StatementKind::Block, at_))));
            expect("until");
            s->expression = expression();
            return finish(std::move(s));
        }
        if (t.isName("try"))
            return tryStatement(first);
        if (t.isName("asm")) {
            // The keyword is taken first because skipToEnd would count "asm" as a nested block and
            // look for one end too many.
            ++at_;
            skipToEnd();
            expect("end");
            return finish(make(StatementKind::Other, first));
        }
        if (isAny(t, {"exit", "halt", "abort", "raise", "goto", "break", "continue"}))
            return jump(first);
        return simple(first);
    }

    std::unique_ptr<Statement> caseStatement(std::size_t first)
    {
        ++at_;
        auto s = make(StatementKind::Case, first);
        s->expression = expression();
        expect("of");
        auto otherwise = make(StatementKind::Block, at_);
        while (!atEnd() && !current().isName("end")) {
            const std::size_t before = at_;
            if (isAny(current(), {"else", "otherwise"})) {
                ++at_;
                otherwise = list(std::move(otherwise));
                break;
            }
            if (current().is(";")) {
                ++at_;
                continue;
            }
            std::vector<std::unique_ptr<Expression>> labels;
            while (!endsExpression() || current().is(",") || current().is("..")) {
                const std::size_t labelStart = at_;
                if (current().is(",") || current().is("..")) {
                    ++at_;
                    continue;
                }
                labels.push_back(expression());
                if (current().is("..")) {
                    // A range: its value against the result is not worked out.
                    ++at_;
                    expression();
                    labels.back()->kind = ExpressionKind::Other;
                    // The label now covers the whole range, so 1..5 is asked as one condition
                    // under its full text.
                    labels.back()->last = at_ - 1;
                }
                if (at_ == labelStart)
                    ++at_;
            }
            if (current().is(":")) {
                ++at_;
                // Labels and body are added together, and only once the colon is found, so that
                // both lists keep the same indices.
                s->labels.push_back(std::move(labels));
                s->body.push_back(optionalStatement());
            }
            if (at_ == before)
                ++at_;
        }
        // The else part is added even when empty, so body has one entry more than labels. It has
        // to stay last: its range starts right after "of" and covers the branches too, and the
        // search for the innermost statement takes the first child that fits.
        s->body.push_back(finish(std::move(otherwise)));
        expect("end");
        return finish(std::move(s));
    }

    std::unique_ptr<Statement> tryStatement(std::size_t first)
    {
        ++at_;
        auto s = make(StatementKind::Try, first);
        // A second body stands for a finally part only. With except the statement keeps one body,
        // which is how the two are told apart later.
        s->body.push_back(finish(list(make(StatementKind::Block, at_))));
        if (current().isName("finally")) {
            ++at_;
            s->body.push_back(finish(list(make(StatementKind::Block, at_))));
            expect("end");
        } else if (current().isName("except")) {
            // Handlers run only for an exception, which both paths share or neither raises.
            ++at_;
            skipToEnd();
            expect("end");
        }
        return finish(std::move(s));
    }

    std::unique_ptr<Statement> jump(std::size_t first)
    {
        auto s = make(StatementKind::Jump, first);
        if (current().isName("break"))
            s->jump = Statement::Jump::Break;
        else if (current().isName("continue"))
            s->jump = Statement::Jump::Continue;
        ++at_;
        // Only the argument of exit is kept as an expression, since it may be a value worked out
        // from the dialog's result.
        if (s->jump == Statement::Jump::Leave && current().is("(") && token(first).isName("exit")) {
            ++at_;
            s->expression = expression();
        }
        skipSimple();
        return finish(std::move(s));
    }

    std::unique_ptr<Statement> simple(std::size_t first)
    {
        auto s = make(StatementKind::Other, first);
        // A target of its own: a name, qualified or indexed, up to ":=".
        std::size_t i = at_;
        int brackets = 0;
        // Looks ahead without moving at_. Brackets are counted so that only a ":=" outside them
        // makes an assignment, and the listed keywords stop the search from running into the next
        // statement.
        for (; i <= last_ && token(i).kind != Kind::End; ++i) {
            const PascalToken& t = token(i);
            if (t.is("(") || t.is("["))
                ++brackets;
            else if (t.is(")") || t.is("]"))
                --brackets;
            else if (brackets == 0 && (t.is(":=") || t.is(";") ||
                                       isAny(t, {"begin", "end", "else", "until", "except",
                                                 "finally", "then", "do", "of"})))
                break;
        }
        if (token(i).is(":=")) {
            s->kind = StatementKind::Assign;
            // True for "R := X" but not for "Form.R := X" or "R[0] := X", where target is still
            // the first token of the left side.
            s->targetIsName = i == at_ + 1 && current().kind == Kind::Name;
            s->target = at_;
            at_ = i + 1;
            s->expression = expression();
        }
        skipSimple();
        if (at_ == first && !endsStatement())
            ++at_;
        return finish(std::move(s));
    }

    // Expressions, with Pascal's precedence: relations bind loosest, then or, then and.
    std::unique_ptr<Expression> node(ExpressionKind kind, std::size_t first)
    {
        auto e = std::make_unique<Expression>();
        e->kind = kind;
        e->first = first;
        e->last = first;
        return e;
    }

    std::unique_ptr<Expression> close(std::unique_ptr<Expression> e)
    {
        e->last = at_ > e->first ? at_ - 1 : e->first;
        return e;
    }

    std::unique_ptr<Expression> expression()
    {
        const std::size_t first = at_;
        // Relations bind loosest, so "R = mrOk and Flag" compares R with "mrOk and Flag", while
        // "(R = mrOk) and Flag" is an And of two operands. One relation is read; anything after it
        // is left to the caller.
        auto left = additive();
        const PascalToken& t = current();
        ExpressionKind kind = ExpressionKind::Other;
        if (t.is("="))
            kind = ExpressionKind::Equal;
        else if (t.is("<>"))
            kind = ExpressionKind::NotEqual;
        else if (t.isName("in"))
            kind = ExpressionKind::In;
        else if (!(t.is("<") || t.is(">") || t.is("<=") || t.is(">=") || t.isName("is")))
            return left;
        ++at_;
        auto e = node(kind, first);
        e->operands.push_back(std::move(left));
        e->operands.push_back(additive());
        // Both sides had to be read to find the end. For <, >, <=, >= and is they are then
        // dropped, and the node is known by its range alone.
        if (kind == ExpressionKind::Other)
            e->operands.clear();
        return close(std::move(e));
    }

    // A chain of one operator, kept flat so that a long one nests no deeper than a short one.
    template <class Operand>
    std::unique_ptr<Expression> chain(Operand operand, std::string_view logical,
                                      ExpressionKind logicalKind,
                                      std::initializer_list<std::string_view> others)
    {
        const std::size_t first = at_;
        auto left = (this->*operand)();
        const auto isOther = [&] {
            const PascalToken& t = current();
            for (std::string_view o : others) {
                if (t.is(o) || t.isName(o))
                    return true;
            }
            return false;
        };
        if (!current().isName(logical) && !isOther())
            return left;
        auto e = node(logicalKind, first);
        e->operands.push_back(std::move(left));
        while (current().isName(logical) || isOther()) {
            // One operator other than the logical one makes the whole chain Other, as "A or B + C"
            // has no truth that its operands could give one by one.
            if (!current().isName(logical))
                e->kind = ExpressionKind::Other;
            ++at_;
            e->operands.push_back((this->*operand)());
        }
        if (e->kind == ExpressionKind::Other)
            e->operands.clear();
        return close(std::move(e));
    }

    std::unique_ptr<Expression> additive()
    {
        // term reads the "and" chains first, so "A or B and C" becomes an Or of A and an And.
        return chain(&TStatementReader::term, "or", ExpressionKind::Or, {"+", "-", "xor"});
    }

    std::unique_ptr<Expression> term()
    {
        return chain(&TStatementReader::factor, "and", ExpressionKind::And,
                     {"*", "/", "div", "mod", "shl", "shr", "as"});
    }

    std::unique_ptr<Expression> factor()
    {
        const std::size_t first = at_;
        // Where an operand is missing, the node takes no token and the reader stays put for the
        // caller. Past the depth limit one token is taken instead, so that the reading still moves
        // on.
        if (++depth_ > DeepestNesting || endsExpression()) {
            --depth_;
            if (!endsExpression())
                ++at_;
            return close(node(ExpressionKind::Other, first));
        }
        std::unique_ptr<Expression> e = primary(first);
        --depth_;
        return e;
    }

    std::unique_ptr<Expression> primary(std::size_t first)
    {
        const PascalToken& t = current();
        if (t.isName("not")) {
            ++at_;
            auto e = node(ExpressionKind::Not, first);
            // not takes a single factor, so "not A = B" reads as "(not A) = B".
            e->operands.push_back(factor());
            return close(std::move(e));
        }
        if (t.is("-") || t.is("+") || t.is("@")) {
            ++at_;
            factor();
            return close(node(ExpressionKind::Other, first));
        }
        if (t.is("(")) {
            ++at_;
            auto inner = expression();
            if (current().is(")"))
                ++at_;
            // Parentheses leave no node of their own, and the inner range excludes them. A call
            // written as "(F(X))" thus keeps exactly the range by which it is recognised.
            return inner;
        }
        if (t.is("[")) {
            ++at_;
            auto set = node(ExpressionKind::Set, first);
            while (!atEnd() && !current().is("]") && !endsStatement()) {
                const std::size_t before = at_;
                if (current().is(",") || current().is("..")) {
                    ++at_;
                    continue;
                }
                set->operands.push_back(expression());
                if (at_ == before)
                    ++at_;
            }
            if (current().is("]"))
                ++at_;
            return close(std::move(set));
        }
        if (t.kind != Kind::Name) {
            ++at_;
            return close(node(ExpressionKind::Other, first));
        }
        ++at_;
        auto e = node(ExpressionKind::Name, first);
        for (;;) {
            // The "." must have a name after it, or it stays unread. A.B.C remains one Name node
            // from A to C.
            if (current().is(".") && token(at_ + 1).kind == Kind::Name) {
                at_ += 2;
            } else if (current().is("(") || current().is("[")) {
                // A call with arguments or an indexed value is no plain name any more. Its
                // arguments are passed over, so no nodes exist for them.
                e->kind = ExpressionKind::Other;
                skipBrackets();
            } else if (current().is("^")) {
                e->kind = ExpressionKind::Other;
                ++at_;
            } else {
                break;
            }
        }
        return close(std::move(e));
    }

    void skipBrackets()
    {
        int depth = 0;
        for (; !atEnd(); ++at_) {
            if (current().is("(") || current().is("[")) {
                ++depth;
            } else if (current().is(")") || current().is("]")) {
                if (--depth == 0) {
                    ++at_;
                    return;
                }
            } else if (current().is(";") || isAny(current(), {"begin", "end", "then", "do"})) {
                return;
            }
        }
    }

    const TSourceTokens& tokens_;
    std::size_t at_;
    // The last index is part of the range, so at_ stands at last_ + 1 when everything is read.
    std::size_t last_;
    PascalToken end_;
    int depth_ = 0;
};

} // namespace

// Reads one statement, usually the routine's begin block, from first up to at most last, both
// included; tokens after that statement are left unread. The result is not null even for an empty
// range, and no parent is set for it here.
std::unique_ptr<Statement> ReadRoutineBody(const TSourceTokens& tokens, std::size_t first,
                                           std::size_t last)
{
    return TStatementReader(tokens, first, last).read();
}
