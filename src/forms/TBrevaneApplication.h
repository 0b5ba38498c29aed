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
