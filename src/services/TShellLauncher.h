#pragma once

#include <QString>

class QWidget;

// Asks the desktop to act on a file, as the platform's execute service does. A request that
// cannot be carried out throws std::runtime_error saying which file and why.
class TShellLauncher
{
public:
    virtual ~TShellLauncher() = default;
    virtual void execute(QWidget* owner, const QString& verb, const QString& file,
                         const QString& parameters) = 0;
};

// Opens "notepad.exe" requests in the desktop's default text editor and shows other paths, the
// program's folder, in its file manager; GIO chooses and starts both as the desktop itself does.
class TDesktopShellLauncher : public TShellLauncher
{
public:
    void execute(QWidget* owner, const QString& verb, const QString& file,
                 const QString& parameters) override;
};
