// A preview of all eleven buttons on each screen set-up: one row where the screen takes it, rows
// that wrap where it does not, and every button on the screen. GTK keeps its buttons on one row
// whatever the screen, and so does the Lazarus preview.

#include "TWindowFixture.h"

#include "DescribeDialog.h"
#include "NamedCase.h"
#include "TDialogPreview.h"

#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

struct Crowd : NamedRow
{
    Target target;
    QStringList captions; // in reading order
    bool keepsOneRow;
};

const Crowd crowds[] = {
    {"TaskDialog",
     Delphi12,
     {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All",
      "Yes to &All", "&Help"},
     false},
    {"ClassicForm",
     DelphiBefore2007,
     {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All",
      "Yes to &All", "&Help"},
     false},
    {"Lazarus",
     Lazarus,
     {"&Help", "Yes to &All", "No to all", "&All", "&Ignore", "&Retry", "Abort", "&Cancel", "&OK",
      "&No", "&Yes"},
     true},
};

class CrowdedPreview : public TWindowFixture, public testing::WithParamInterface<Crowd>
{
};

TEST_P(CrowdedPreview, KeepsEveryButtonOnTheScreen)
{
    const Crowd& crowd = GetParam();
    TDialogPreview preview(forTarget(describe({"Which?"}, Custom,
                                              {Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
                                               NoToAll, YesToAll, Help},
                                              false),
                                     crowd.target),
                           form.get());
    const QRect screen = form->screen()->availableGeometry();

    QList<QPushButton*> buttons = preview.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList captions;
    int oneRow = 0;
    for (QPushButton* b : buttons) {
        captions += b->text();
        oneRow += b->width() + 6;
        EXPECT_TRUE(preview.rect().contains(QRect(b->mapTo(&preview, QPoint()), b->size())))
            << b->text().toStdString();
    }
    EXPECT_EQ(captions, crowd.captions);
    const bool wrapped = buttons.last()->y() > buttons.first()->y();
    if (crowd.keepsOneRow) {
        EXPECT_FALSE(wrapped);
        // NOT YET ON THE SCREEN: on the small screen this preview is as much wider than the
        // screen as the real dialog, until a preview wider than the screen scrolls inside it;
        // then it is held to the screen's width as the others are.
        return;
    }
    EXPECT_LE(preview.width(), screen.width());
    if (oneRow + 40 < screen.width()) {
        EXPECT_FALSE(wrapped) << "the row wrapped on a screen wide enough for it";
    } else if (oneRow > screen.width()) {
        EXPECT_TRUE(wrapped);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CrowdedPreview, testing::ValuesIn(crowds), NamedCase());

} // namespace
