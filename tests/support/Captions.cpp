#include "Captions.h"

#include "TWindowFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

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

QList<QWidget*> CaptionedControls(QWidget* window)
{
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.removeIf([window](QWidget* widget) {
        return CaptionOf(widget).isEmpty() || !widget->isVisibleTo(window);
    });
    return controls;
}

void ExpectCaptionDrawnWhole(QWidget* control)
{
    const QString caption = CaptionOf(control);
    const std::string name = control->objectName().toStdString();
    EXPECT_FALSE(QRawFont::fromFont(control->font()).glyphIndexesForString(caption).contains(0))
        << name << " draws boxes";
    // The ink rather than the advance, which runs past the last letter. Its last column may be
    // the faint edge of a letter's smoothing, which the control may lose.
    const QRect ink = control->fontMetrics().tightBoundingRect(caption);
    const bool centred = qobject_cast<QPushButton*>(control) != nullptr;
    EXPECT_LE(centred ? ink.width() - 1 : ink.right(), captionRect(control).width())
        << name << ": \"" << caption.toStdString() << "\" is cut off";
}
