#pragma once

#include <QPixmap>
#include <QString>

#include <vector>

class QDialog;
class QPushButton;
class QWidget;
class TWrappingEditor;

// The parts of a preview, made by the dialog and placed by the layout of its look.
struct PreviewParts
{
    QWidget& dialog; // its client area, which the layout sizes
    TWrappingEditor& text;
    const QString& shown;              // the text, its lines joined by \n
    QPixmap sign;                      // null for none
    std::vector<QPushButton*> buttons; // in the order the dialog shows them
};

// The VCL's own message form: sign and text side by side above one row of buttons of equal
// width, centred, in dialog units of the form's font, on the light face of an unstyled program.
void LayOutClassicForm(const PreviewParts& parts);

// Windows' task dialog: sign and text on a white content area above a light grey footer with the
// buttons right-aligned.
void LayOutTaskDialog(const PreviewParts& parts);

// The LCL's dialog under its GTK2 widget set.
void LayOutLazarusDialog(const PreviewParts& parts);

// A program that sets no style of its own, as the LCL's Qt programs: Qt's Fusion in its standard
// palette and the default font, whatever Brevane itself wears.
void WearQtDefaultStyle(QDialog& dialog);
