// This test program runs with a fontconfig that finds no fonts on the machine at all.

#include "Fonts.h"
#include "TWindowFixture.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

class CaptionsWithoutSystemFonts : public TWindowFixture
{
protected:
    static void SetUpTestSuite() { RegisterBundledFonts(); }
};

// The part of the control its caption is drawn in, from its left edge.
QRect captionRect(QWidget* widget)
{
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = CaptionOf(widget);
    const QStyle* style = widget->style();
    if (qobject_cast<QRadioButton*>(widget))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, widget);
    if (qobject_cast<QCheckBox*>(widget))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, widget);
    if (qobject_cast<QPushButton*>(widget))
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
    if (qobject_cast<QGroupBox*>(widget))
        return widget->rect().adjusted(8, 0, -8, 0); // the title stands clear of the corners
    return widget->contentsRect();
}

} // namespace

TEST_F(CaptionsWithoutSystemFonts, TheProgramsOwnTahomaIsTheOnlyFont)
{
    // Besides fontconfig's generic names, which stand for no font here.
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString& family) {
        return QStringList{"Sans Serif", "Serif", "Monospace"}.contains(family);
    });
    EXPECT_EQ(families, QStringList{QStringLiteral("Tahoma")});
}

TEST_F(CaptionsWithoutSystemFonts, EveryCaptionIsDrawnInTahomaAndFitsItsControl)
{
    int captions = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        const QString caption = CaptionOf(widget);
        if (caption.isEmpty() || !widget->isVisibleTo(form.get()))
            continue;
        ++captions;
        const std::string name = widget->objectName().toStdString();
        EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("Tahoma")) << name;
        EXPECT_FALSE(QRawFont::fromFont(widget->font()).glyphIndexesForString(caption).contains(0))
            << name << " draws boxes";
        // The ink rather than the advance, which runs past the last letter. Its last column may
        // be the faint edge of a letter's smoothing, which the control may lose.
        const QRect ink = widget->fontMetrics().tightBoundingRect(caption);
        const bool centred = qobject_cast<QPushButton*>(widget) != nullptr;
        EXPECT_LE(centred ? ink.width() - 1 : ink.right(), captionRect(widget).width())
            << name << ": \"" << caption.toStdString() << "\" is cut off";
    }
    EXPECT_GE(captions, 30);
}
