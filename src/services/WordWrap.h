#pragma once

#include <QTextLayout>

#include <functional>

class QTextDocument;
class QWidget;

// Words up to this length cost Qt's own wrapping no more than a few rows' worth of scanning, so
// paragraphs no longer than this can be left to it.
constexpr qsizetype LongWordLength = 256;

// A space where Qt may wrap: no-break spaces hold their neighbours together.
bool IsBreakableSpace(QChar c);

// How many characters before an edit may lie in a row that LayOutWordWrapped makes otherwise
// after the edit, given `before`, some characters just before it: a row is made from the
// characters from its start to a little past the word after its end, and a row inside a word
// longer than LongWordLength from its first LongWordLength characters. Without a breakable
// space in `before`, the answer is the most a row can reach back.
qsizetype RowsReachBack(QStringView before);

// The width an editor's document layout gives each paragraph's rows, wrapped at the width of the
// editor's viewport.
qreal EditorRowWidth(const QWidget& viewport, const QTextDocument& document);

// Lays out the rows of `layout`, whose text is `text`, between its beginLayout() and endLayout(),
// as Qt does with QTextOption::WrapAtWordBoundaryOrAnywhere, but in time linear in the text: Qt
// looks for the end of the word at every row, which inside a long word without spaces is the rest
// of it. Unlike Qt, it never ends a row between the two apostrophes of a pair. `placeRow`, when
// given, positions each row once it holds its text.
void LayOutWordWrapped(QTextLayout& layout, const QString& text, qreal width,
                       const std::function<void(QTextLine&)>& placeRow = {});
