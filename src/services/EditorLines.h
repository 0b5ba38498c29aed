#pragma once

#include <QStringList>

class QPlainTextEdit;

// The editor's lines as the user sees them: with word wrap on, every row the editor shows at its
// current width; with word wrap off, the paragraphs. A final empty paragraph after a closing line
// break is not a line, so an empty editor has none. Lines are whole, however long.
QStringList EditorLines(const QPlainTextEdit& editor);
