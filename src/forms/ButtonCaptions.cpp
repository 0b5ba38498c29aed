/*
 * Lets the user edit the captions of a dialog's selected buttons and checks them during typing.
 * The constructor fills the fields from the description, and each edit runs showRefusal, which
 * tests a copy of the description holding the result of captions(). The answer sets the message,
 * the OK button and the mark on the refused field.
 */
#include "ButtonCaptions.h"
#include "ui_ButtonCaptions.h"

#include "DialogAnswers.h"
#include "DialogCodeGenerator.h"
#include "Utf8Text.h"

#include <QAction>
#include <QPushButton>
#include <QStyle>

TButtonCaptionsDialog::TButtonCaptionsDialog(const DialogDescription& description, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TButtonCaptionsDialog>()), described(description)
{
    ui->setupUi(this);
    // A field's index here is its button's index in the description's arrays and in a refusal.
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

    refusedMark = new QAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                              QStringLiteral("Refused caption"), this);
    // Connected only once the fields are filled and the mark exists, because showRefusal uses
    // both; the call below sets the first state.
    for (QLineEdit* field : fields)
        connect(field, &QLineEdit::textChanged, this, &TButtonCaptionsDialog::showRefusal);
    showRefusal();
}

// The same rule as Generate's, asked of the captions as typed.
void TButtonCaptionsDialog::showRefusal()
{
    DialogDescription typed = described;
    typed.Captions = captions();
    const std::optional<CaptionRefusal> refusal = RefusedCaptions(typed);
    const QString reason = refusal ? FromUtf8(refusal->reason) + u'.' : QString();
    ui->Refusal->setText(reason);
    ui->Refusal->setVisible(refusal.has_value());
    ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(!refusal);
    refusedMark->setToolTip(reason);
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        const bool refused = refusal && refusal->button == i;
        // One mark serves all fields, so it leaves each before going to the refused one.
        fields[i]->removeAction(refusedMark);
        if (refused)
            fields[i]->addAction(refusedMark, QLineEdit::TrailingPosition);
        fields[i]->setAccessibleDescription(refused ? reason : QString());
    }
}

TButtonCaptionsDialog::~TButtonCaptionsDialog() = default;

TButtonCaptionsDialog::Captions TButtonCaptionsDialog::captions() const
{
    // Buttons not selected have hidden rows and keep the description's captions.
    Captions captions = described.Captions;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        // isVisible() would be false for every field until the dialog is shown, and the
        // constructor already needs the captions.
        if (fields[i]->isVisibleTo(this))
            captions[i] = Utf8Text(fields[i]->text()).toStdString();
    }
    return captions;
}
