/*
 * Splits Pascal source into tokens without copying: a token's text is a view into the source,
 * which must outlive it. next lets skipBlanksAndComments move position_ to where a token starts,
 * picks the kind from the first byte and moves position_ behind the token. Mode directives met on
 * the way change nesting_, which endOfComment reads, so where a comment ends can depend on the
 * source read before it. A string or comment left open, or a character code without digits, is
 * thrown as a PascalTokenError with the offset at which it starts.
 */
#include "PascalTokens.h"

#include <algorithm>

namespace {

bool isNameCharacter(unsigned char c, bool first)
{
    // Bytes beyond ASCII belong to names: Delphi takes letters of every script in identifiers.
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 ||
           (!first && c >= '0' && c <= '9');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Only ASCII letters fold; bytes from 0x80 on have to match exactly, whatever script they belong
// to.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool SameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many bytes from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool PascalToken::isName(std::string_view name) const
{
    return kind == Kind::Name && SameName(text, name);
}

// The end of the comment that opens at from. Where comments nest, each opener of the same kind
// inside needs a closer of its own.
std::size_t TPascalTokens::endOfComment(std::size_t from, std::string_view open,
                                        std::string_view close)
{
    std::size_t depth = 1;
    // The search starts behind the opener, so the star of "(*" cannot serve as part of its closer:
    // "(*)" is still open.
    std::size_t at = from + open.size();
    for (;;) {
        const std::size_t closer = source_.find(close, at);
        if (closer == std::string_view::npos)
            throw PascalTokenError{"a comment that is never closed", from};
        // npos is the largest size_t, so the loop also ends when no opener is left. In "{ { } }"
        // the closer at 4 comes after an opener at 2. Nested, the depth goes 1, 2, 1 and the
        // closer at 6 ends the comment; flat, the closer at 4 ends it.
        for (std::size_t opener = source_.find(open, at); opener < closer;
             opener = source_.find(open, opener + open.size())) {
            nestingMattered_ = true;
            if (nesting_ == CommentNesting::Nested)
                ++depth;
        }
        at = closer + close.size();
        if (--depth == 0)
            return at;
    }
}

// {$mode objfpc} and {$mode fpc} nest comments; every other mode, Delphi's first, does not.
void TPascalTokens::followModeDirective(std::string_view directive)
{
    // Each call cuts one word off the front of directive, so the second call gives the word after
    // the first. The closer's characters count as separators, or "mode objfpc}" would give
    // "objfpc}" as the mode.
    const auto word = [&directive]() {
        const std::size_t start = directive.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
            return std::string_view();
        const std::size_t end =
            std::min(directive.find_first_of(" \t\r\n}*", start), directive.size());
        const std::string_view found = directive.substr(start, end - start);
        directive.remove_prefix(end);
        return found;
    };
    if (!SameName(word(), "mode"))
        return;
    const std::string_view mode = word();
    nesting_ = SameName(mode, "objfpc") || SameName(mode, "fpc") ? CommentNesting::Nested
                                                                 : CommentNesting::Flat;
    nestingFromSource_ = true;
}

void TPascalTokens::skipBlanksAndComments(std::size_t& directive)
{
    const std::size_t size = source_.size();
    while (position_ < size) {
        const char c = source_[position_];
        const bool braces = c == '{';
        // Without the cast, bytes from 0x80 on would be negative where char is signed, and letters
        // beyond ASCII would pass for blanks.
        if (static_cast<unsigned char>(c) <= ' ') {
            ++position_;
        } else if (braces || (c == '(' && position_ + 1 < size && source_[position_ + 1] == '*')) {
            const std::string_view open = braces ? "{" : "(*";
            const std::size_t start = position_;
            position_ = endOfComment(start, open, braces ? "}" : "*)");
            if (start + open.size() < size && source_[start + open.size()] == '$') {
                directive = start;
                // The text handed on starts after the "$" and still holds the closer: "{$mode
                // objfpc}" becomes "mode objfpc}".
                followModeDirective(
                    source_.substr(start + open.size() + 1, position_ - start - open.size() - 1));
            }
        } else if (c == '/' && position_ + 1 < size && source_[position_ + 1] == '/') {
            const std::size_t lineEnd = source_.find_first_of("\r\n", position_);
            position_ = lineEnd == std::string_view::npos ? size : lineEnd;
        } else {
            return;
        }
    }
}

// ^M is the character code 13, as #13 is; ^ before a longer name is something else.
bool TPascalTokens::isControlCharacter(std::size_t at) const
{
    const auto letter = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    // The letter has to stand alone, before a byte that cannot continue a name or at the end of
    // the source: "^M" qualifies, "^Max" does not.
    return at + 1 < source_.size() && source_[at] == '^' && letter(source_[at + 1]) &&
           (at + 2 == source_.size() || !isNameCharacter(source_[at + 2], false));
}

// Quoted text and character codes join into one constant only where nothing stands between them.
std::size_t TPascalTokens::endOfStringConstant(std::size_t from) const
{
    const std::size_t size = source_.size();
    std::size_t at = from;
    while (at < size) {
        if (source_[at] == '\'') {
            const std::size_t start = at;
            ++at;
            for (;;) {
                // Three searches of one byte each outrun one search for any of three.
                const std::size_t quote = source_.find('\'', at);
                // quote may be npos here. The count is then huge, substr cuts it to what is left,
                // and the test below throws.
                const std::string_view quoted = source_.substr(at, quote - at);
                if (quote == std::string_view::npos ||
                    quoted.find('\n') != std::string_view::npos ||
                    quoted.find('\r') != std::string_view::npos)
                    throw PascalTokenError{"a string that is not closed on its line", start};
                at = quote + 1;
                // In '''' the quote at 1 is doubled by the one at 2, and the one at 3 closes the
                // constant.
                if (at < size && source_[at] == '\'')
                    ++at; // a doubled apostrophe stands for one and goes on
                else
                    break;
            }
        } else if (isControlCharacter(at)) {
            at += 2;
        } else if (source_[at] == '#') {
            const std::size_t start = at;
            ++at;
            const bool hex = at < size && source_[at] == '$';
            if (hex)
                ++at;
            const std::size_t digits = at;
            while (at < size && (hex ? isHexDigit(source_[at]) : isDigit(source_[at])))
                ++at;
            if (at == digits)
                throw PascalTokenError{"a character code without digits", start};
        } else {
            break;
        }
    }
    return at;
}

PascalToken TPascalTokens::next()
{
    PascalToken token;
    skipBlanksAndComments(token.directive);
    const std::size_t size = source_.size();
    token.offset = position_;
    // The default kind, End, goes back here, and again on each later call. Its directive is still
    // set if one stood before the end.
    if (position_ == size)
        return token;

    const auto c = static_cast<unsigned char>(source_[position_]);
    std::size_t end = position_ + 1;
    if (isNameCharacter(c, true)) {
        token.kind = PascalToken::Kind::Name;
        while (end < size && isNameCharacter(source_[end], false))
            ++end;
    } else if (c == '&' && end < size && isNameCharacter(source_[end], true)) {
        // &begin: a keyword used as a name
        token.kind = PascalToken::Kind::Name;
        // The offset moves behind the ampersand, so the text is the bare name and compares like
        // one written without it.
        token.offset = end;
        while (end < size && isNameCharacter(source_[end], false))
            ++end;
    } else if (c == '\'' || c == '#' || isControlCharacter(position_)) {
        token.kind = PascalToken::Kind::StringConstant;
        end = endOfStringConstant(position_);
    } else if (isDigit(c) || c == '$') {
        // Free Pascal takes no "_" between digits, and hex digits only after "$".
        token.kind = PascalToken::Kind::Number;
        // Only digits are taken, so 1.5 gives three tokens, and 1..5 gives 1, ".." and 5.
        while (end < size && (c == '$' ? isHexDigit(source_[end]) : isDigit(source_[end])))
            ++end;
    } else {
        token.kind = PascalToken::Kind::Symbol;
        // A byte that starts none of these pairs becomes a symbol by itself, whatever it is, so
        // the reader moves on by at least one byte.
        if (end < size) {
            const std::string_view pair = source_.substr(position_, 2);
            if (pair == ":=" || pair == "<>" || pair == "<=" || pair == ">=" || pair == "..")
                ++end;
        }
    }
    token.text = source_.substr(token.offset, end - token.offset);
    position_ = end;
    return token;
}
