#pragma once

#include "ParagraphRows.h"

class QTextBlock;

// Reads a paragraph's characters straight from its document: asking the paragraph for its text
// copies all of it, and a text cursor on it lays it out whole.
ParagraphReader BlockReader(const QTextBlock& block);
