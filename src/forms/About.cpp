/*
 * Fills in the version once and then shows and hides the same box, so its place lasts between
 * showings.
 */
#include "About.h"
#include "ui_About.h"

#include "BrevaneVersion.h"

#include <QKeyEvent>
#include <QScreen>

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    ui->Version->setText(QStringLiteral("Version %1").arg(QLatin1String(BrevaneShortVersion)));
    setFixedSize(size());
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showInFront()
{
    // Only the first showing centres the box; later ones leave it where the user moved it.
    if (!placed) {
        move(screen()->availableGeometry().center() - rect().center());
        placed = true;
    }
    show();
    // For a box already visible, show() changes nothing, and these calls bring it forward.
    raise();
    activateWindow();
}

void TAboutBox::OKButtonClick()
{
    hide();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the box; only OK, Enter and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
