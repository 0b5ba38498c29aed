#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Asks the desktop to act on a file, as the platform's execute service does; nobody looks at the
// result, so a request that cannot be carried out is dropped silently.
class TShellLauncher
{
public:
    virtual ~TShellLauncher() = default;
    virtual void execute(QWidget* owner, const QString& verb, const QString& file,
                         const QString& parameters) = 0;
};

// Opens "notepad.exe" requests in the desktop's text editor and folders in its file manager.
class TDesktopShellLauncher : public TShellLauncher
{
public:
    void execute(QWidget* owner, const QString& verb, const QString& file,
                 const QString& parameters) override;
};

// The program and its arguments for the Exec line of a desktop entry, opening the given path;
// empty when the line cannot be read.
QStringList ExpandDesktopExec(const QString& exec, const QString& path);

// The desktop entry file of the application the user's MIME associations choose for the type,
// or an empty string when there is none.
QString FindDefaultApplication(const QString& mimeType);

// The command line that opens the path in the desktop's default text editor, or an empty list.
QStringList DefaultTextEditorCommand(const QString& path);
