#pragma once

#include <QList>

class QWidget;

// The controls of the window that show a caption to the user.
QList<QWidget*> CaptionedControls(QWidget* window);

// Checks that the control's caption is drawn whole: no letter missing from its font, shown as a
// box, and none cut off by the control.
void ExpectCaptionDrawnWhole(QWidget* control);
