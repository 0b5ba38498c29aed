#pragma once

#include "DialogDescription.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QLineEdit;

namespace Ui {
class TButtonCaptionsDialog;
}

// One field for each chosen button's caption of the program's own; an empty one keeps the
// standard caption, which the field shows until something is typed.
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
    std::unique_ptr<Ui::TButtonCaptionsDialog> ui;
    std::array<QLineEdit*, DialogButtonCount> fields{};
    Captions kept;
};
