#pragma once

#include <QProcess>
#include <QString>

// A private X server for as long as the object lives; it tells its display number once it takes
// connections, so nothing waits on a guess. The display is empty when the server did not start.
class TXvfb
{
public:
    TXvfb();
    ~TXvfb();
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    QString display;

private:
    QProcess server;
};
