/*
 * Reads the text first, then checks and inserts that one string under ReportingErrors, so a
 * failure there ends in an error box.
 */
#include "PastedText.h"

#include "ErrorBox.h"
#include "TBusyCursor.h"

#include <QMimeData>

#include <stdexcept>

void InsertPastedText(const QMimeData* source, const std::function<void(const QMimeData&)>& insert,
                      const std::function<bool(const QString&)>& mayInsert)
{
    const QString text = source->text();
    ReportingErrors([&] {
        // An empty string that is not null passes and goes on to `mayInsert`.
        if (text.isNull())
            throw std::runtime_error(
                "Nothing was pasted: the clipboard held no text that could be read");
        if (mayInsert && !mayInsert(text))
            return;
        const TBusyCursor busy(text.size());
        QMimeData read;
        read.setText(text);
        insert(read);
    });
}
