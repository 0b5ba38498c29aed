#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

// Names the program and its version; shown beside the main window without blocking it.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

    // Shows the box, or brings it to the front when it is already shown.
    void showInFront();

private slots:
    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
    bool placed = false;
};
