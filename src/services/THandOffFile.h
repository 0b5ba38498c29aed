#pragma once

#include "TShellLauncher.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The file that hands the code to the text editor, "Code.tmp", and what this run knows of it:
// what it wrote there and which editors it started on it. The file goes at close only when
// nothing can still need it, since an editor may read it late and the user may save into it.
class THandOffFile
{
public:
    // The hand-off file in the program's folder, or, when that folder cannot take it (a
    // system-wide install, a read-only folder), in a folder of the user's own: the runtime
    // folder, else the cache folder.
    static QString pathFor(const QString& programFolder);

    // Writes the code text to `path` as a saved file, replacing what is there; throws as
    // ReplaceFile does, and when `path` is a link.
    void write(const QString& path, const QString& text);

    // An editor started on the file at `path`; nothing when the desktop did not say which, and
    // which may then still run.
    void editorStarted(const QString& path, std::unique_ptr<TStartedProgram> editor);

    struct Leftover
    {
        QString path;
        QString reason; // the system's
    };

    // Removes every file this run wrote that still holds what it wrote, once no editor started
    // on it runs; anything else stays as it is. Returns the first such file that could not be
    // removed.
    std::optional<Leftover> cleanUp();

private:
    struct Written
    {
        QByteArray bytes;
        std::vector<std::unique_ptr<TStartedProgram>> editors;
        bool unknownEditor = false;
    };

    std::map<QString, Written> written;
};
