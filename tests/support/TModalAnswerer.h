#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal dialog of the given kind that opens while this object lives; the handler
// must close it. It looks on every pass of the event loop, so the dialog is handled as soon as
// its own event loop runs, and never sooner.
template <typename Dialog = QWidget> class TModalAnswerer
{
public:
    explicit TModalAnswerer(std::function<void(Dialog*)> handler) : handler(std::move(handler))
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            timer.stop();
            answered = true;
            this->handler(modal);
        });
        timer.start();
    }

    bool wasAnswered() const { return answered; }

private:
    std::function<void(Dialog*)> handler;
    QTimer timer;
    bool answered = false;
};
