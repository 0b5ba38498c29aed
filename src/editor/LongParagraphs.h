#pragma once

#include <QtGlobal>

class QString;
class QTextCursor;
class QWidget;

// The longest paragraph a paste or drop makes without asking. A key typed into a paragraph lays
// all of it out again, which takes time in proportion to its length: here a key at the end of
// 50,000 characters took 17 ms (40 ms beside a build) and one in 150,000 took 50 ms, the most a
// key may take before typing lags (typing_benchmark). At this length a machine three times slower
// still answers within that. No dialog can show such a line anyway.
constexpr qsizetype LongestQuietParagraph = 50'000;

// The length of the longest paragraph that `text` makes when it replaces the selection of `at`,
// joined to what stands before and after it in the first and last of its paragraphs.
qsizetype LongestParagraphWith(const QTextCursor& at, const QString& text);

// Asks over `parent` whether to insert text that makes a paragraph of `length` characters; the
// answer "No" is the default and the one Escape gives.
bool AcceptsLongParagraph(qsizetype length, QWidget* parent);
