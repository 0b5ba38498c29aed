#pragma once

#include "TShellLauncher.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// Stands in for the desktop in tests: keeps every request instead of starting anything.
class TRecordingShellLauncher : public TShellLauncher
{
public:
    struct Request
    {
        QPointer<QWidget> owner;
        QString verb;
        QString file;
        QString parameters;
    };

    void execute(QWidget* owner, const QString& verb, const QString& file,
                 const QString& parameters) override
    {
        requests.append(Request{owner, verb, file, parameters});
    }

    QList<Request> requests;
};
