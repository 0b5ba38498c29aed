/*
 * Puts its own question, when there is one, ahead of QFileDialog's normal acceptance.
 */
#include "TSaveDialog.h"

#include "ReplaceFile.h"

#include <QMessageBox>

TSaveDialog::TSaveDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setOption(QFileDialog::DontUseNativeDialog);
}

void TSaveDialog::accept()
{
    const QString question = LinkQuestion(selectedFiles().value(0));
    if (question.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    // Asked already, about the file that is written rather than the link.
    setOption(QFileDialog::DontConfirmOverwrite);
    QFileDialog::accept();
    // The base call can leave the dialog open, for example by entering a directory, so the next
    // name chosen must be confirmed again.
    setOption(QFileDialog::DontConfirmOverwrite, false);
}
