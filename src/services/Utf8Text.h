#pragma once

#include <QByteArray>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

// The UTF-8 of the text, each surrogate half without its partner written as U+FFFD. Every text
// that becomes bytes goes through here, so the generated code and the files agree on what such
// text (pasted from another program) became.
QByteArray Utf8Text(QString text);

// UTF-8 from the generator or the reader as text, a byte-order mark at its start kept as the
// character it is.
QString FromUtf8(std::string_view text);

// The editor's lines as the generator takes them.
std::vector<std::string> GeneratorLines(const QStringList& lines);
