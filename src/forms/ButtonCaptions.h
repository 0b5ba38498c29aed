#pragma once

#include "DialogDescription.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QAction;
class QLineEdit;

namespace Ui {
class TButtonCaptionsDialog;
}

// One field for each chosen button's caption of the program's own; an empty one keeps the
// standard caption, which the field shows until something is typed. A caption the code could not
// give is marked as it is typed, with the reason, and OK waits until it is changed.
class TButtonCaptionsDialog : public QDialog
{
    Q_OBJECT

public:
    using Captions = std::array<std::string, DialogButtonCount>;

    TButtonCaptionsDialog(const DialogDescription& description, QWidget* owner);
    ~TButtonCaptionsDialog() override;

    // Every button's caption: as typed for the buttons shown, as they were for the others.
    Captions captions() const;

private:
    void showRefusal();

    std::unique_ptr<Ui::TButtonCaptionsDialog> ui;
    std::array<QLineEdit*, DialogButtonCount> fields{};
    DialogDescription described;
    QAction* refusedMark = nullptr;
};
