// A preview of all eleven buttons on each screen set-up: within the screen, and for the looks that
// wrap, one row where the screen takes it, rows that wrap where it does not, and every button in
// view. The LCL's GTK2 dialog keeps one row whatever the screen.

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
    }
    EXPECT_EQ(captions, crowd.captions);
    EXPECT_LE(preview.frameGeometry().width(), screen.width());
    const bool wrapped = buttons.last()->y() > buttons.first()->y();
    if (crowd.keepsOneRow) {
        // As the real dialog: one row, as wide as it needs; the preview scrolls where the screen
        // is narrower.
        EXPECT_FALSE(wrapped);
        return;
    }
    for (QPushButton* b : buttons) {
        EXPECT_TRUE(preview.rect().contains(QRect(b->mapTo(&preview, QPoint()), b->size())))
            << b->text().toStdString();
    }
    if (oneRow + 40 < screen.width()) {
        EXPECT_FALSE(wrapped) << "the row wrapped on a screen wide enough for it";
    } else if (oneRow > screen.width()) {
        EXPECT_TRUE(wrapped);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CrowdedPreview, testing::ValuesIn(crowds), NamedCase());

} // namespace
