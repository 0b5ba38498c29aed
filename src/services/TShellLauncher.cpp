#include "TShellLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTextStream>

#include <optional>

namespace {

QStringList pathList(const char* variable, const QString& fallback)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = fallback;
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString homeDir(const char* variable, const QString& underHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + underHome : value;
}

QStringList configDirs()
{
    return QStringList{homeDir("XDG_CONFIG_HOME", QStringLiteral("/.config"))} +
           pathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

QStringList applicationDirs()
{
    QStringList dirs{homeDir("XDG_DATA_HOME", QStringLiteral("/.local/share"))};
    dirs += pathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (QString& dir : dirs)
        dir += QStringLiteral("/applications");
    return dirs;
}

// Reads one group of a desktop-style key file; QSettings would mangle its semicolons and escapes.
QHash<QString, QString> readGroup(const QString& path, const QString& group)
{
    QHash<QString, QString> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream stream(&file);
    bool inGroup = false;
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0)
            entries.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entries;
}

QString findDesktopFile(const QString& desktopId)
{
    for (const QString& dir : applicationDirs()) {
        const QString path = dir + QLatin1Char('/') + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// The first listed application that is installed and not hidden.
QString firstInstalled(const QString& list)
{
    for (const QString& desktopId : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString path = findDesktopFile(desktopId.trimmed());
        if (path.isEmpty())
            continue;
        const auto entry = readGroup(path, QStringLiteral("Desktop Entry"));
        if (entry.value(QStringLiteral("Hidden")) != QLatin1String("true"))
            return path;
    }
    return QString();
}

// Undoes the escapes every string value of a desktop entry may hold.
QString unescapeValue(const QString& value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        case '\\':
            result += next;
            break;
        // Left for the quoting rules of Exec, as in the many entries that write \" or \$ directly.
        default:
            result += QLatin1Char('\\') + next;
            break;
        }
    }
    return result;
}

// Splits the Exec value into arguments; inside double quotes a backslash keeps the next character.
std::optional<QStringList> splitArguments(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec.at(++i);
            else
                current += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

bool isFileCode(QChar code)
{
    return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u') ||
           code == QLatin1Char('U');
}

// Replaces the field codes of one argument in a single pass, so the path is never expanded again.
QString expandFieldCodes(const QString& argument, const QString& path, bool& usedPath)
{
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c != QLatin1Char('%') || i + 1 == argument.size()) {
            result += c;
            continue;
        }
        const QChar code = argument.at(++i);
        if (code == QLatin1Char('%')) {
            result += code;
        } else if (isFileCode(code)) {
            result += path;
            usedPath = true;
        }
    }
    return result;
}

void openWithDesktop(const QString& target)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

} // namespace

QStringList ExpandDesktopExec(const QString& exec, const QString& path)
{
    const std::optional<QStringList> arguments = splitArguments(unescapeValue(exec));
    if (!arguments)
        return QStringList();

    QStringList command;
    bool usedPath = false;
    for (const QString& argument : *arguments) {
        // A field code standing alone is the whole argument: it goes when it expands to nothing.
        const bool loneCode = argument.size() == 2 && argument.at(0) == QLatin1Char('%') &&
                              argument.at(1) != QLatin1Char('%');
        if (loneCode && !isFileCode(argument.at(1)))
            continue;
        command.append(expandFieldCodes(argument, path, usedPath));
    }
    if (command.isEmpty() || command.first().isEmpty())
        return QStringList();
    // An editor whose entry takes no file still gets the one it is asked to open.
    if (!usedPath)
        command.append(path);
    return command;
}

QString FindDefaultApplication(const QString& mimeType)
{
    QStringList listFiles;
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                                     .toLower()
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : configDirs() + applicationDirs()) {
        for (const QString& desktop : desktops)
            listFiles.append(dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        listFiles.append(dir + QStringLiteral("/mimeapps.list"));
    }
    for (const QString& listFile : listFiles) {
        const auto defaults = readGroup(listFile, QStringLiteral("Default Applications"));
        const QString path = firstInstalled(defaults.value(mimeType));
        if (!path.isEmpty())
            return path;
    }
    for (const QString& dir : applicationDirs()) {
        const auto cache =
            readGroup(dir + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"));
        const QString path = firstInstalled(cache.value(mimeType));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QStringList DefaultTextEditorCommand(const QString& path)
{
    const QString desktopFile = FindDefaultApplication(QStringLiteral("text/plain"));
    if (desktopFile.isEmpty())
        return QStringList();
    const auto entry = readGroup(desktopFile, QStringLiteral("Desktop Entry"));
    return ExpandDesktopExec(entry.value(QStringLiteral("Exec")), path);
}

void TDesktopShellLauncher::execute(QWidget* /*owner*/, const QString& verb, const QString& file,
                                    const QString& parameters)
{
    if (verb != QLatin1String("open") || file.isEmpty())
        return;
    if (file.compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0) {
        // The parameters name one file, spaces and all; no shell ever splits them.
        const QStringList command = DefaultTextEditorCommand(parameters);
        if (command.isEmpty() || !QProcess::startDetached(command.first(), command.mid(1)))
            openWithDesktop(parameters);
        return;
    }
    openWithDesktop(file);
}
