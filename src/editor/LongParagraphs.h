#pragma once

#include <QtGlobal>

class QString;
class QTextCursor;
class QWidget;

// The longest paragraph a paste or drop makes without asking. A key typed into a paragraph
// costs a layout of all of it; past this length that takes longer than a key should (see
// BENCHMARKS.md), and no dialog can show such a line anyway.
constexpr qsizetype LongestQuietParagraph = 32'000;

// The length of the longest paragraph that `text` makes when it replaces the selection of `at`,
// joined to what stands before and after it in the first and last of its paragraphs.
qsizetype LongestParagraphWith(const QTextCursor& at, const QString& text);

// Asks over `parent` whether to insert text that makes a paragraph of `length` characters; the
// answer "No" is the default and the one Escape gives.
bool AcceptsLongParagraph(qsizetype length, QWidget* parent);
