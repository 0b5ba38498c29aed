// Runs once per screen set-up that CMakeLists.txt registers: a full HD desktop, the same at a
// scale factor of 2, and a 640 x 480 screen.

#include "TWindowFixture.h"

#include <QScreen>
#include <QScrollArea>

namespace {

class ScreenPlacement : public TWindowFixture
{
protected:
    QRect available() const { return form->screen()->availableGeometry(); }
    // Compares sizes only, since the designed window with its frame is laid at the available
    // area's own corner. On a 640 x 480 screen the width of 854 alone rules it out.
    bool fits() const
    {
        const QSize designed(854, 605);
        return available().contains(QRect(available().topLeft(), designed.grownBy(frame())));
    }
    // QRect's right() and bottom() lie one pixel inside the true edge, but they do so on both
    // rectangles, so the differences are the exact margins. Without a window frame they are 0.
    QMargins frame() const
    {
        const QRect outer = form->frameGeometry();
        const QRect inner = form->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
};

const char* const commands[] = {"Button2", "Button3", "Button10", "Button4",
                                "Button5", "Button9", "Button6",  "Button1",
                                "Button7", "Button8", "Button11", "CheckBox14"};

} // namespace

TEST_F(ScreenPlacement, TheWindowAndItsTitleBarStartOnTheScreen)
{
    const QRect outer = form->frameGeometry();
    EXPECT_TRUE(available().contains(outer.topLeft()))
        << outer.topLeft().x() << ", " << outer.topLeft().y();
    // The title bar runs along the frame's top, above the window itself.
    EXPECT_TRUE(available().contains(
        QRect(outer.left(), outer.top(), outer.width(), form->geometry().top() - outer.top())));
    EXPECT_TRUE(available().contains(outer))
        << "window " << outer.width() << " x " << outer.height() << " on a screen of "
        << available().width() << " x " << available().height();
}

TEST_F(ScreenPlacement, CentredAtItsDesignedSizeWhereItFitsElseShrunkToTheScreen)
{
    if (fits()) {
        const QRect desktop = form->screen()->virtualGeometry();
        EXPECT_EQ(form->size(), QSize(854, 605));
        // pos() is the corner of the frame, while the centring uses the size without it. The
        // centre of an 854 x 605 rectangle is (426, 302), so on a 1920 x 1080 desktop at the
        // origin, with its centre at (959, 539), the window stands at (533, 237).
        EXPECT_EQ(form->pos(), desktop.center() - QRect(0, 0, 854, 605).center());
        EXPECT_EQ(control("Button1")->mapTo(form.get(), QPoint()), QPoint(760, 321 + 32));
    } else {
        // A smaller area means that at least one side shrank, and the boundedTo check means that
        // neither side grew past the design.
        EXPECT_LT(form->width() * form->height(), 854 * 605);
        EXPECT_EQ(form->size(), form->size().boundedTo(QSize(854, 605)));
    }
}

TEST_F(ScreenPlacement, EveryCommandCanBeScrolledIntoViewOnTheScreen)
{
    auto* area = control<QScrollArea>("FormScrollArea");
    ASSERT_TRUE(area);
    for (const char* name : commands) {
        QWidget* command = control(name);
        // The scroll moves the command, so its global position must be read afterwards.
        area->ensureWidgetVisible(command, 0, 0);
        const QRect shown(command->mapToGlobal(QPoint()), command->size());
        const QRect view(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        EXPECT_TRUE(view.contains(shown)) << name;
        EXPECT_TRUE(available().contains(shown)) << name;
    }
}
