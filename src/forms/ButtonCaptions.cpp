#include "ButtonCaptions.h"
#include "ui_ButtonCaptions.h"

#include "DialogAnswers.h"
#include "Utf8Text.h"

TButtonCaptionsDialog::TButtonCaptionsDialog(const DialogDescription& description, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TButtonCaptionsDialog>()), kept(description.Captions)
{
    ui->setupUi(this);
    fields = {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4,  ui->Edit5, ui->Edit6,
              ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10, ui->Edit11};
    const DialogLook look = TargetOf(description).look;
    QLineEdit* first = nullptr;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        fields[i]->setText(FromUtf8(description.Captions[i]));
        fields[i]->setPlaceholderText(FromUtf8(StandardCaption(look, i)));
        const bool chosen = description.ButtonSelected[i];
        ui->Rows->setRowVisible(fields[i], chosen);
        if (chosen && !first)
            first = fields[i];
    }
    if (first)
        first->setFocus();
}

TButtonCaptionsDialog::~TButtonCaptionsDialog() = default;

TButtonCaptionsDialog::Captions TButtonCaptionsDialog::captions() const
{
    Captions captions = kept;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (fields[i]->isVisibleTo(this))
            captions[i] = Utf8Text(fields[i]->text()).toStdString();
    }
    return captions;
}
