#pragma once

#include "DialogDescription.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <optional>

class QPlainTextEdit;
class QPushButton;

// The dialog that MessageDlg shows for a description in a VCL program without a visual style,
// so that it can be seen before the code is pasted.
class TDialogPreview : public QDialog
{
    Q_OBJECT

public:
    TDialogPreview(const DialogDescription& description, QWidget* owner);

    // The row of the button table whose modal result the program gets.
    std::size_t result() const { return chosen; }

    // The name of a row's modal result, as its case label writes it ("mrNo").
    static QString resultName(std::size_t button);

    // Escape and the close box; a VCL form closed with no button to answer gives mrCancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addButtons(const DialogDescription& description);
    void layOut(const QString& shown, const QPixmap& sign);
    void pressAccessKey(QKeyEvent* event);

    QPlainTextEdit* text = nullptr;
    std::array<QPushButton*, DialogButtonCount> buttons{}; // null where not chosen
    std::optional<std::size_t> escapeButton;
    std::size_t chosen;
};
