/*
 * Checks that an exception from an event handler or from a step given to ReportingErrors is shown
 * in a message box and the program carries on, and that the application's name is set
 * independently of its executable's.
 */
#include "ErrorBox.h"
#include "TModalAnswerer.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object whose event handling fails, as any handler might.
class TFailingObject : public QObject
{
public:
    int events = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before the throw, so the second round finds 2 although neither call returns
        // normally.
        ++events;
        throw std::runtime_error("Something went wrong");
    }
};

} // namespace

TEST(ErrorPolicy, AnEventHandlerThatThrowsShowsTheMessageAndTheProgramGoesOn)
{
    TFailingObject failing;
    for (int round = 1; round <= 2; ++round) {
        QString shown;
        TModalAnswerer<QMessageBox> answerer([&shown](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        // Delivers the event at once, while this round's answerer is still in scope to accept the
        // box.
        QCoreApplication::sendPostedEvents(&failing);
        EXPECT_TRUE(answerer.wasAnswered());
        // The thrown text has no full stop; the shown one gains it.
        EXPECT_EQ(shown, "Something went wrong.");
        EXPECT_EQ(failing.events, round);
    }
}

TEST(ErrorPolicy, AStepThatFailsIsShownAndItsCallerToldSo)
{
    QString shown;
    QString title;
    TModalAnswerer<QMessageBox> answerer([&](QMessageBox* box) {
        shown = box->text();
        title = box->windowTitle();
        box->accept();
    });
    EXPECT_FALSE(ReportingErrors([] { throw std::runtime_error("No window"); }));
    EXPECT_EQ(shown, "No window.");
    EXPECT_TRUE(ReportingErrors([] {}));
    // Whatever the program file is called: this one is the test program.
    EXPECT_EQ(title, "Brevane");
}

TEST(ErrorPolicy, TheApplicationIsBrevaneWhateverItsProgramFileIsCalled)
{
    // Qt falls back to the executable's name when none is set, so a program file called Brevane
    // would let the next check pass by itself.
    EXPECT_NE(QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1), "Brevane");
    EXPECT_EQ(QCoreApplication::applicationName(), "Brevane");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Brevane");
}
