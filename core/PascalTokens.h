#pragma once

#include <cstddef>
#include <string_view>

// One token of Pascal source: what the reader of dialog calls needs to tell apart.
struct PascalToken
{
    enum class Kind {
        Name,           // an identifier or keyword, without its qualifiers
        StringConstant, // quoted text and character codes written next to each other
        Number,
        Symbol, // one of ( ) [ ] , + - = : ; . and the pairs := <> <= >= ..
        End,
    };

    Kind kind = Kind::End;
    std::string_view text;
    std::size_t offset = 0; // in bytes from the start of the source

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

// Reads Pascal source token by token, passing over blanks, line breaks and the three kinds of
// comment.
class TPascalTokens
{
public:
    // Reads from the byte offset start on; offsets count from the source's beginning.
    explicit TPascalTokens(std::string_view source, std::size_t start = 0)
        : source_(source), position_(start)
    {
    }

    PascalToken next();

private:
    void skipBlanksAndComments();
    std::size_t endOfStringConstant(std::size_t from) const;

    std::string_view source_;
    std::size_t position_ = 0;
};

bool SameName(std::string_view a, std::string_view b);
