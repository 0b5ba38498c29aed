#pragma once

#include "PascalTokens.h"

#include <cstddef>
#include <string_view>
#include <vector>

// A whole unit's tokens, for the check, which reads past what the compiler would refuse: a
// string left open on its line is passed over to the next line, a comment left open ends the
// unit.
class TSourceTokens
{
public:
    explicit TSourceTokens(std::string_view source);

    std::size_t size() const { return tokens_.size(); }
    // Past the last token: a token of kind End, so that reading on never leaves the list.
    const PascalToken& operator[](std::size_t i) const { return i < size() ? tokens_[i] : end_; }

    // Whether a compiler directive stands between the tokens first and last.
    bool directiveBetween(std::size_t first, std::size_t last) const;

    // The text from token first to the end of token last.
    std::string_view text(std::size_t first, std::size_t last) const;

private:
    std::string_view source_;
    std::vector<PascalToken> tokens_;
    PascalToken end_;
};

// Where an offset stands: line and column from 1, the column in bytes with a tab counting one, as
// Free Pascal counts and the Lazarus IDE lands.
struct SourcePosition
{
    std::size_t line = 1;
    std::size_t column = 1;
};

// Positions for ascending offsets, counted in one pass over the source.
class TPositionCounter
{
public:
    explicit TPositionCounter(std::string_view source) : source_(source) {}
    SourcePosition at(std::size_t offset);

private:
    std::string_view source_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;
};
