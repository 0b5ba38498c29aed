#pragma once

#include <functional>

class QMimeData;
class QString;

// Inserts what a paste reads from `source` through `insert`, reading the clipboard once: reading
// another program's clipboard waits for it in an event loop, during which that program may quit
// or the clipboard replace the data behind `source`. A paste that read no text inserts nothing
// and says so; a large one shows the busy cursor. `mayInsert`, when given, is asked first with
// the text read, and nothing goes in unless it answers true.
void InsertPastedText(const QMimeData* source, const std::function<void(const QMimeData&)>& insert,
                      const std::function<bool(const QString&)>& mayInsert = {});
