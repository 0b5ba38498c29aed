#pragma once

#include <QStringList>

class QMimeData;
class QPlainTextEdit;
class QTextCursor;

// The editor's lines as the user sees them: with word wrap on, every row the editor shows at its
// current width; with word wrap off, the paragraphs. A final empty paragraph after a closing line
// break is not a line, so an empty editor has none. Lines are whole, however long.
QStringList EditorLines(const QPlainTextEdit& editor);

// The selected characters as the editor holds them, each paragraph or line separator a line
// break. Unlike toPlainText(), it keeps no-break spaces: this is the text that leaves the program.
QString ExactText(const QTextCursor& selection);

// What a copy or drag of the selection carries: its ExactText, as plain text.
QMimeData* ExactMimeData(const QTextCursor& selection);

// The editor's whole text, read as ExactText reads a selection.
QString ExactText(const QPlainTextEdit& editor);
