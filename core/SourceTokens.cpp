/*
 * Reads a unit into one list of tokens and answers questions about stretches of it by token index.
 * After a string left open the tokenizer starts again on the next line, so one bad line costs only
 * its own rest. Texts are slices of the source given to the constructor, which must outlive them.
 * A separate counter turns byte offsets into lines and columns.
 */
#include "SourceTokens.h"

#include <algorithm>

TSourceTokens::TSourceTokens(std::string_view source) : source_(source)
{
    end_.offset = source.size();
    // Pascal averages a token to some five bytes; room for them spares copying a big unit's.
    tokens_.reserve(source.size() / 5);
    std::size_t start = 0;
    for (;;) {
        TPascalTokens reader(source, start);
        try {
            for (PascalToken token = reader.next(); token.kind != PascalToken::Kind::End;
                 token = reader.next())
                tokens_.push_back(token);
            return;
        } catch (const PascalTokenError& error) {
            // What follows an open comment is comment to the compiler too.
            const std::string_view at = source.substr(std::min(error.offset, source.size()));
            if (at.starts_with('{') || at.starts_with("(*"))
                return;
            const std::size_t lineEnd = source.find('\n', error.offset);
            if (lineEnd == std::string_view::npos)
                return;
            // Tokens read before the error stay in the list; the new reader's offsets still count
            // from the start of the source.
            start = lineEnd + 1;
        }
    }
}

bool TSourceTokens::directiveBetween(std::size_t first, std::size_t last) const
{
    // Only the gaps between neighbouring tokens are searched, so a "{$" inside a string literal
    // does not count.
    for (std::size_t i = first; i < last && i + 1 < size(); ++i) {
        const std::size_t from = tokens_[i].offset + tokens_[i].text.size();
        const std::string_view gap = source_.substr(from, tokens_[i + 1].offset - from);
        if (gap.find("{$") != std::string_view::npos || gap.find("(*$") != std::string_view::npos)
            return true;
    }
    return false;
}

std::string_view TSourceTokens::text(std::size_t first, std::size_t last) const
{
    const PascalToken& a = (*this)[first];
    const PascalToken& b = (*this)[std::max(first, last)];
    return source_.substr(a.offset, b.offset + b.text.size() - a.offset);
}

SourcePosition TPositionCounter::at(std::size_t offset)
{
    offset = std::min(offset, source_.size());
    // An earlier offset starts the count again from the top: still right, but another pass.
    if (offset < counted_) {
        counted_ = 0;
        line_ = 1;
        lineStart_ = 0;
    }
    for (; counted_ < offset; ++counted_) {
        if (source_[counted_] == '\n') {
            ++line_;
            lineStart_ = counted_ + 1;
        }
    }
    return {line_, offset - lineStart_ + 1};
}
