#pragma once

#include "TShellLauncher.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The file that hands the code to the text editor, "Code.tmp", and what this run knows of it:
// what it wrote there, which editors it started on it and whether another program has read it
// since. The file goes at close only once its code was surely read, since an editor may read it
// late and the user may save into it.
//
// While it lives, this run owns its hand-off file's name, by a lock that the system drops when the
// process ends (a hidden ".Code.tmp.lock" beside the file). Another running copy that finds the
// name owned, or a link, a named pipe, a socket or a device there, hands off through a name of its
// own beside it ("Code-2.tmp", ...).
class THandOffFile
{
public:
    // The hand-off file in the program's folder, or, when that folder cannot take it (a
    // system-wide install, a read-only folder), in a folder of the user's own: the runtime
    // folder, else the cache folder.
    static QString pathFor(const QString& programFolder);

    THandOffFile();
    ~THandOffFile();
    THandOffFile(const THandOffFile&) = delete;
    THandOffFile& operator=(const THandOffFile&) = delete;

    // Writes the code text to this run's hand-off file for `path`: `path` itself, or a name of
    // its own beside it while another running copy owns `path` or a link, a named pipe, a socket
    // or a device is there. Replaces what is there as ReplaceFile does, never through a link, and
    // throws as it does. Returns the path written.
    QString write(const QString& path, const QString& text);

    // An editor started on the file at `path`; nothing when the desktop did not say which, and
    // which may then still run.
    void editorStarted(const QString& path, std::unique_ptr<TStartedProgram> editor);

    struct Leftover
    {
        QString path;
        QString reason; // the system's
    };

    // Removes every file this run wrote that another program has opened and closed again since
    // the last hand-off, that still holds what was written, and whose editors were all watched
    // until they ended; anything else stays as it is. Returns the first such file that could not
    // be removed.
    std::optional<Leftover> cleanUp();

private:
    static constexpr int noWatch = -1;
    static constexpr int everyWatch = -2;

    struct Name
    {
        QString path;
        QByteArray lockPath;
        int lock = -1; // none when the folder takes no lock file
    };

    struct Written
    {
        QByteArray bytes;
        std::vector<std::unique_ptr<TStartedProgram>> editors;
        bool unknownEditor = false;
        int watch = noWatch;
        bool opened = false;
        bool read = false;
    };

    const Name& nameFor(const QString& path);
    void takeEvents(int ownAccess);

    std::map<QString, Name> names; // by the path asked for
    std::map<QString, Written> written;
    int watcher = -1;
};
