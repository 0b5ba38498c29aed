// A preview of a caption far wider than the screen, in every look, on each screen set-up: the
// window stays on the screen, the dialog scrolls inside it, Tab brings each button into view, and
// a line says so exactly where the real dialog would not fit.

#include "TWindowFixture.h"

#include "DescribeDialog.h"
#include "NamedCase.h"
#include "TDialogPreview.h"

#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <set>
#include <string>
#include <tuple>

namespace {

struct LongCaption : NamedRow
{
    std::string text;
};

const LongCaption longCaptions[] = {
    {"Ascii300", repeated(30, "Save it 12")},
    {"Hebrew300", repeated(60, "\u05e9\u05de\u05d5\u05e8 ")},
    {"Emoji", repeated(100, "\U0001F600")},
    {"CombiningMarks", repeated(100, "e\u0301\u0302")},
};

struct PreviewLook : NamedRow
{
    Target target;
};

const PreviewLook previewLooks[] = {
    {"TaskDialog", Delphi12},
    {"ClassicForm", DelphiStyled104},
    {"Lazarus", Lazarus},
    {"LazarusQt", LazarusQt},
};

using LongCaptionCase = std::tuple<PreviewLook, LongCaption>;

struct LongCaptionCaseName
{
    std::string operator()(const testing::TestParamInfo<LongCaptionCase>& info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    }
};

class LongCaptionPreview : public TWindowFixture,
                           public testing::WithParamInterface<LongCaptionCase>
{
};

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

// Walks the shown preview with Tab, checking that each button comes into view, and clicks the
// long caption's button where it shows.
void walkAndClick(TDialogPreview* shown, const QRect& available)
{
    ASSERT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
    const QRect outer = shown->frameGeometry();
    // The close box stands in the frame's title bar.
    EXPECT_TRUE(available.contains(outer))
        << outer.width() << " x " << outer.height() << " at " << outer.x() << ", " << outer.y()
        << " on " << available.width() << " x " << available.height();

    auto* area = shown->findChild<QScrollArea*>();
    ASSERT_TRUE(area && area->widget());
    const QMargins frame(
        shown->geometry().left() - outer.left(), shown->geometry().top() - outer.top(),
        outer.right() - shown->geometry().right(), outer.bottom() - shown->geometry().bottom());
    const QSize real = area->widget()->size().grownBy(frame);
    const bool wider = real.width() > available.width();
    auto* note = shown->findChild<QLabel*>("TooLarge");
    ASSERT_TRUE(note);
    EXPECT_FALSE(area->isAncestorOf(note));
    EXPECT_EQ(note->isVisible(), wider || real.height() > available.height())
        << "the real dialog is " << real.width() << " wide";
    if (wider) {
        EXPECT_TRUE(note->text().contains(QLocale().toString(real.width())) &&
                    note->text().contains(QLocale().toString(available.width())))
            << note->text().toStdString();
    }

    const QList<QPushButton*> buttons = area->widget()->findChildren<QPushButton*>();
    // Yes is every look's default here, and has the focus as it opens.
    auto* first = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isDefault());
    EXPECT_TRUE(first->text().contains(u'Y')) << first->text().toStdString();
    std::set<QPushButton*> reached;
    for (qsizetype i = 0; i < 2 * buttons.size(); ++i) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_TRUE(focused) << "the focus left the buttons";
        reached.insert(focused);
        // As much of the button as the view can show is shown.
        const QRect view = onScreen(area->viewport());
        const QRect button = onScreen(focused);
        const QRect seen = view.intersected(button);
        EXPECT_EQ(seen.width(), std::min(view.width(), button.width()))
            << focused->text().size() << " characters";
        EXPECT_EQ(seen.height(), std::min(view.height(), button.height()));
        EXPECT_TRUE(available.contains(seen));
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(reached.size(), std::size_t(buttons.size()));

    // The long caption's button answers a click where it shows.
    QPushButton* captioned = nullptr;
    for (QPushButton* b : buttons) {
        if (b->text().size() > 50)
            captioned = b;
    }
    ASSERT_TRUE(captioned);
    for (qsizetype i = 0; i < buttons.size() && QApplication::focusWidget() != captioned; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QRect seen = onScreen(area->viewport()).intersected(onScreen(captioned));
    QTest::mouseClick(captioned, Qt::LeftButton, {}, captioned->mapFromGlobal(seen.center()));
}

TEST_P(LongCaptionPreview, FitsTheScreenAndBringsEachButtonIntoView)
{
    const auto& [look, caption] = GetParam();
    TDialogPreview preview(
        withCaptions(forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
                               look.target),
                     {{No, caption.text}}),
        form.get());
    const QRect available = form->screen()->availableGeometry();
    TModalAnswerer<TDialogPreview> answerer([&](TDialogPreview* shown) {
        walkAndClick(shown, available);
        if (shown->isVisible())
            shown->close();
    });
    preview.exec();
    EXPECT_TRUE(answerer.wasAnswered());
    EXPECT_EQ(preview.answer(), "mrNo");
}

INSTANTIATE_TEST_SUITE_P(Looks, LongCaptionPreview,
                         testing::Combine(testing::ValuesIn(previewLooks),
                                          testing::ValuesIn(longCaptions)),
                         LongCaptionCaseName());

// Qt's message box neither scrolls nor elides its message: the preview keeps the start of a very
// long one, says so, and still reaches every button.
struct LongMessage : NamedRow
{
    double screens; // the message's height in screens, one row a paragraph
    bool cut;
};

class LongMessagePreview : public TWindowFixture, public testing::WithParamInterface<LongMessage>
{
};

TEST_P(LongMessagePreview, InQtsMessageBoxKeepsWhatTheScreenCanShow)
{
    const QRect available = form->screen()->availableGeometry();
    const int rows = int(GetParam().screens * available.height() /
                         QFontMetrics(QGuiApplication::font()).lineSpacing());
    const QString message =
        QStringLiteral("\u05e9\u05de\u05d5\u05e8 the file \U0001F600?\n").repeated(rows).chopped(1);
    TDialogPreview preview(
        forTarget(describe({message.toStdString()}, Warning, {Yes, No, Cancel}, false), LazarusQt,
                  No),
        form.get());
    TModalAnswerer<TDialogPreview> answerer([&](TDialogPreview* shown) {
        ASSERT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
        EXPECT_TRUE(available.contains(shown->frameGeometry()));
        auto* box = shown->findChild<QMessageBox*>();
        ASSERT_TRUE(box);
        auto* note = shown->findChild<QLabel*>("TooLarge");
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->isVisible());
        if (GetParam().cut) {
            EXPECT_TRUE(message.startsWith(box->text()));
            EXPECT_LT(box->text().size(), message.size());
            EXPECT_GT(box->height(), available.height());
            EXPECT_TRUE(note->text().contains(QStringLiteral("only the start")))
                << note->text().toStdString();
        } else {
            EXPECT_EQ(box->text(), message);
        }
        // Tab goes round the buttons, and the default answers Enter.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_TRUE(focused);
        EXPECT_TRUE(focused->isDefault());
        const QRect seen =
            onScreen(shown->findChild<QScrollArea*>()->viewport()).intersected(onScreen(focused));
        EXPECT_EQ(seen.size(), focused->size());
        QTest::keyClick(focused, Qt::Key_Return);
    });
    preview.exec();
    EXPECT_TRUE(answerer.wasAnswered());
    EXPECT_EQ(preview.answer(), "mrNo");
}

INSTANTIATE_TEST_SUITE_P(Rows, LongMessagePreview,
                         testing::Values(LongMessage{"TallerThanTheScreen", 1.4, false},
                                         LongMessage{"ThreeHundredScreens", 300, true}));

} // namespace
