#pragma once

#include "TWorkBuffer.h"

#include <cstddef>
#include <string_view>

// Delphi before version 12 rejects a string literal longer than this (E2056).
inline constexpr std::size_t LiteralPieceLimit = 255;

// Appends one message line to the buffer as Pascal string source: apostrophe runs escaped,
// the characters of CharacterCodeRanges but the tab as character codes (#26, #$0085, #8238) outside
// the quotes, and split into pieces of at most LiteralPieceLimit characters, each on a code line of
// its own and joined by " +". The first piece follows prefix and the last is followed by suffix.
// Characters count as Delphi counts them (UTF-16 units), an apostrophe pair as two and a character
// code by its length.
void appendLiteralPieces(TWorkBuffer& buffer, std::string_view prefix, std::string_view line,
                         std::string_view suffix);
