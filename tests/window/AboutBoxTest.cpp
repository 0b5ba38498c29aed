#include "TWindowFixture.h"

#include "ErrorBox.h"
#include "TModalAnswerer.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

using AboutBox = TWindowFixture;

TEST_F(AboutBox, StartsHiddenAndShowsWithoutBlockingTheMainWindow)
{
    EXPECT_FALSE(about->isVisible());
    click("Button6");
    ASSERT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(about->parentWidget(), form.get());
    EXPECT_EQ(about->windowTitle(), "About");
    EXPECT_EQ(about->size(), QSize(298, 182));
    EXPECT_EQ(about->findChild<QLabel*>("ProductName")->text(), "Brevane");
    EXPECT_EQ(about->findChild<QLabel*>("Version")->text(), "Version 1.1");
    EXPECT_EQ(about->findChild<QLabel*>("Comments")->text(), "Freeware tools for Delphi");

    // The main window still takes input while the box is shown.
    click("Button2");
    EXPECT_FALSE(memo("Memo2")->toPlainText().isEmpty());
}

TEST_F(AboutBox, ClickingAboutTwiceShowsOneBox)
{
    click("Button6");
    click("Button6");
    EXPECT_EQ(form->findChildren<TAboutBox*>().size(), 1);
    EXPECT_TRUE(about->isVisible());
}

TEST_F(AboutBox, EnterAndOkHideItEscapeDoesNothing)
{
    click("Button6");
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());

    click("Button6");
    QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutBox, CloseBoxHidesItAndItComesBackWhereItWas)
{
    click("Button6");
    about->move(about->pos() + QPoint(40, 30));
    const QPoint moved = about->pos();
    about->close();
    EXPECT_FALSE(about->isVisible());
    click("Button6");
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), moved);
}

TEST_F(AboutBox, ClosingTheMainWindowWhileItIsShownEndsBoth)
{
    click("Button6");
    QPointer<TAboutBox> box = about;
    form.reset();
    EXPECT_TRUE(box.isNull());
}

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
        QCoreApplication::sendPostedEvents(&failing);
        EXPECT_TRUE(answerer.wasAnswered());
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
    EXPECT_NE(QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1), "Brevane");
    EXPECT_EQ(QCoreApplication::applicationName(), "Brevane");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Brevane");
}
