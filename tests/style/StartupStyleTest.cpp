/*
 * Applies a start-up style by name and checks both what the user is told and how the application
 * then looks. An event filter on the whole application records each message box and queues the
 * press that closes it, so a call that blocks in a modal box still returns to the test. The tests
 * then read the recorded boxes and the application's palette. Both are judged against a plain
 * Fusion look, which is put back after each test because style and palette belong to the whole
 * process.
 */
#include "Resources.h"
#include "TBrevaneApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace {

// Reads every message box as it appears and then presses its first button, as a user would,
// so that the modal box start-up shows returns without anyone waiting on a clock.
class TMessageBoxReader : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    QList<Seen> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees the events of all its objects, so anything
        // but a message box must fall through.
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            Seen s{box->windowTitle(), box->text(), box->icon(), {}};
            for (QAbstractButton* button : box->buttons())
                s.buttons += button->text();
            seen += s;
            // value(0) gives null for a box without buttons, which is then rejected instead.
            QAbstractButton* first = box->buttons().value(0);
            // The Show event arrives before the box's own event loop runs, so the press is queued
            // for that loop. With the box as context, the call is dropped if the box is destroyed
            // first.
            QMetaObject::invokeMethod(
                box, [box, first] { first ? first->click() : box->reject(); },
                Qt::QueuedConnection);
        }
        return false;
    }
};

class StartupStyleTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { InitBrevaneResources(); }

    void SetUp() override { qApp->installEventFilter(&reader); }

    void TearDown() override
    {
        // The standard palette is asked of the current style, so Fusion must be set before it.
        qApp->removeEventFilter(&reader);
        qApp->setStyleSheet(QString());
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    TMessageBoxReader reader;
};

TEST_F(StartupStyleTest, AppliesACarriedStyleSilently)
{
    ApplyStartupStyle(QStringLiteral("tabletdark"));
    EXPECT_TRUE(reader.seen.isEmpty());
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
}

TEST_F(StartupStyleTest, ReportsAMissingStyleAndGoesOnInTheDefaultLook)
{
    const QPalette before = QApplication::palette();

    ApplyStartupStyle(QStringLiteral("Slate"));

    // A fatal check, as front() on an empty list is undefined.
    ASSERT_EQ(reader.seen.size(), 1);
    const TMessageBoxReader::Seen& box = reader.seen.front();
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.text, QStringLiteral("Style 'Slate' not found"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(QApplication::palette(), before);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
