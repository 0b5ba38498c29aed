#include "THandOffFile.h"

#include "CodeFile.h"
#include "ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const QString fileName = QStringLiteral("Code.tmp");

bool takesNewFiles(const QString& folder)
{
    return euidaccess(QFile::encodeName(folder), W_OK | X_OK) == 0;
}

// The bytes of the regular file at path, not through a link; nothing when it cannot be read.
std::optional<QByteArray> regularFileBytes(const QString& path)
{
    struct stat status;
    if (lstat(QFile::encodeName(path), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

QString THandOffFile::pathFor(const QString& programFolder)
{
    if (takesNewFiles(programFolder))
        return QDir(programFolder).filePath(fileName);
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir().mkpath(folder) && takesNewFiles(folder))
            return QDir(folder).filePath(fileName);
    }
    // Writing there fails, and says why.
    return QDir(programFolder).filePath(fileName);
}

void THandOffFile::write(const QString& path, const QString& text)
{
    // Brevane names this file, not the user, so nobody was asked about a link there.
    if (QFileInfo(path).isSymLink())
        throw std::runtime_error(
            QStringLiteral("Cannot create file \"%1\". It is a link, and the hand-off file is "
                           "never written through one")
                .arg(path)
                .toStdString());
    const QByteArray bytes = EncodeCodeText(text, SystemCodeset());
    // Another user may share the folder: the code is the user's alone unless the file says else.
    ReplaceFile(path, bytes, 0600);
    written[path].bytes = bytes;
}

void THandOffFile::editorStarted(const QString& path, std::unique_ptr<TStartedProgram> editor)
{
    Written& file = written[path];
    if (editor)
        file.editors.push_back(std::move(editor));
    else
        file.unknownEditor = true;
}

std::optional<THandOffFile::Leftover> THandOffFile::cleanUp()
{
    std::optional<Leftover> leftover;
    for (const auto& [path, file] : written) {
        if (file.unknownEditor ||
            std::any_of(file.editors.begin(), file.editors.end(),
                        [](const auto& editor) { return editor->isRunning(); }))
            continue;
        if (regularFileBytes(path) != file.bytes)
            continue;
        if (unlink(QFile::encodeName(path)) != 0 && errno != ENOENT && !leftover)
            leftover =
                Leftover{path, QString::fromLocal8Bit(std::generic_category().message(errno))};
    }
    return leftover;
}
