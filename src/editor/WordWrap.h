#pragma once

#include <QTextLayout>

#include <functional>

class QTextDocument;
class QWidget;

// Words up to this length cost Qt's own wrapping no more than a few rows' worth of scanning, so
// paragraphs no longer than this can be left to it.
constexpr qsizetype LongWordLength = 256;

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
