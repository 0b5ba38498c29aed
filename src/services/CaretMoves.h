#pragma once

#include <QTextLayout>

class QTextDocument;

// The next and previous caret positions in a document, by characters (with their marks) or by
// words, as a text cursor moves, found from the text around the position alone: a text cursor
// lays out the whole paragraph to find them.
int NextCaretPosition(const QTextDocument& document, int position, QTextLayout::CursorMode mode);
int PreviousCaretPosition(const QTextDocument& document, int position,
                          QTextLayout::CursorMode mode);
