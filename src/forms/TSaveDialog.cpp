#include "TSaveDialog.h"

#include "CodeFile.h"

#include <QFileInfo>
#include <QMessageBox>

TSaveDialog::TSaveDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setOption(QFileDialog::DontUseNativeDialog);
}

QString TSaveDialog::linkQuestion(const QString& path)
{
    const QFileInfo link(path);
    if (!link.isSymLink())
        return {};
    const QFileInfo target(LinkTarget(path));
    if (target.exists())
        return tr("\"%1\" is a link to \"%2\".\nDo you want to replace \"%2\"?")
            .arg(link.absoluteFilePath(), target.absoluteFilePath());
    return tr("\"%1\" is a link to \"%2\", which does not exist.\nDo you want to create \"%2\"?")
        .arg(link.absoluteFilePath(), target.absoluteFilePath());
}

void TSaveDialog::accept()
{
    const QString question = linkQuestion(selectedFiles().value(0));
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
    setOption(QFileDialog::DontConfirmOverwrite, false);
}
