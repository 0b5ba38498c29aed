#pragma once

#include <QApplication>

// The application object; it shows any error that escapes an event handler and goes on, so
// that no exception ever unwinds through Qt's event loop.
class TBrevaneApplication : public QApplication
{
public:
    // The application is "Brevane" whatever its program file is called.
    TBrevaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Start-up's use of the style library: applies the carried style called name, or tells the user
// it is missing in an error box and returns, leaving the default look.
void ApplyStartupStyle(const QString& name);
