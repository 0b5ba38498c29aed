/*
 * Checks the About box through the main window's own button: how it opens, what hides it, and what
 * happens to it with its parent. The fixture makes one box and hands it to the window, so the
 * tests follow that same object through hiding and showing.
 */
#include "TWindowFixture.h"

#include "BrevaneVersion.h"

#include <QLabel>
#include <QPushButton>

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
    EXPECT_EQ(about->findChild<QLabel*>("Version")->text(),
              QStringLiteral("Version ") + QLatin1String(BrevaneShortVersion));
    EXPECT_EQ(about->findChild<QLabel*>("Comments")->text(), "Freeware tools for Delphi");

    // The main window still takes input while the box is shown.
    click("Button2");
    // Code in the view proves that the click reached the main window, which a modal box would have
    // blocked.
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

    // Enter has hidden the box, so it is opened again for the mouse.
    click("Button6");
    QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutBox, CloseBoxHidesItAndItComesBackWhereItWas)
{
    click("Button6");
    about->move(about->pos() + QPoint(40, 30));
    // Read back after the move, so the comparison uses the place the box really took.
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
    // The QPointer turns null when the box is destroyed, which the plain pointer could not tell.
    // The box goes as a child of the form, and TearDown accepts the form being gone already.
    QPointer<TAboutBox> box = about;
    form.reset();
    EXPECT_TRUE(box.isNull());
}
