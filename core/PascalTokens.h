#pragma once

#include <cstddef>
#include <string_view>

// One token of Pascal source: what the reader of dialog calls needs to tell apart.
struct PascalToken
{
    enum class Kind {
        Name,           // an identifier or keyword, without its qualifiers
        StringConstant, // quoted text and character codes (#13, #$0D, ^M) written side by side
        Number,
        Symbol, // one of ( ) [ ] , + - * = : ; . and the pairs := <> <= >= ..
        End,
    };

    Kind kind = Kind::End;
    std::string_view text;
    std::size_t offset = 0; // in bytes from the start of the source
    // Where the last compiler directive ({$...} or (*$...*)) between this token and the one
    // before it starts; npos: there is none.
    std::size_t directive = std::string_view::npos;

    bool is(std::string_view symbol) const { return kind == Kind::Symbol && text == symbol; }
    // Names compare as Pascal compares them, without regard to letter case.
    bool isName(std::string_view name) const;
};

// Thrown for source that no Pascal compiler would take as tokens: a string or comment left open,
// a character code without digits.
struct PascalTokenError
{
    const char* what;
    std::size_t offset;
};

// How a comment ends. Delphi's mode ends it at its first closer; Free Pascal's objfpc and fpc
// modes count a comment of the same kind inside it, so "{ { } }" is one comment there.
enum class CommentNesting { Flat, Nested };

// Reads Pascal source token by token, passing over blanks, line breaks and the three kinds of
// comment. A {$mode ...} directive in the source sets how the comments after it nest.
class TPascalTokens
{
public:
    // Reads from the byte offset start on; offsets count from the source's beginning.
    explicit TPascalTokens(std::string_view source, std::size_t start = 0,
                           CommentNesting nesting = CommentNesting::Flat)
        : source_(source), position_(start), nesting_(nesting)
    {
    }

    PascalToken next();

    CommentNesting nesting() const { return nesting_; }
    // Whether a {$mode ...} directive set the nesting rather than the constructor.
    bool nestingFromSource() const { return nestingFromSource_; }
    // Whether a comment held an opener of its own kind, which the two modes read differently.
    bool nestingMattered() const { return nestingMattered_; }

private:
    void skipBlanksAndComments(std::size_t& directive);
    std::size_t endOfComment(std::size_t from, std::string_view open, std::string_view close);
    void followModeDirective(std::string_view directive);
    std::size_t endOfStringConstant(std::size_t from) const;
    bool isControlCharacter(std::size_t at) const;

    std::string_view source_;
    std::size_t position_ = 0;
    CommentNesting nesting_;
    bool nestingFromSource_ = false;
    bool nestingMattered_ = false;
};

bool SameName(std::string_view a, std::string_view b);
