#pragma once

#include "DialogDescription.h"
#include "TCodePrinter.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QFileDialog;
class QInputMethodEvent;
class QKeyEvent;
class TAboutBox;
class TShellLauncher;
class TWorkBuffer;

namespace Ui {
class TForm1;
}

// The main window: the Input Zone where the dialog is described and the Output Zone with the
// generated code and the commands that act on it.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(TShellLauncher& shellLauncher, QWidget* parent = nullptr);
    ~TForm1() override;

    void setAboutBox(TAboutBox* aboutBox) { this->aboutBox = aboutBox; }

    // The program's own folder with its trailing separator, where the hand-off file lives.
    static QString programFolder();
    static QString temporaryFilePath();

private slots:
    void Memo1Change();
    void Memo1KeyPress(QKeyEvent* event);
    void Memo1InputMethod(QInputMethodEvent* event);
    void CheckBox12Click();
    void CheckBox13Click();
    void Button7Click();
    void Button8Click();
    void Button2Click();
    void Memo2Change();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button9Click();
    void Button10Click();
    void Button6Click();
    void Button1Click();
    void Button11Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void CreateMessageDlg();
    void ButtonControl();
    DialogDescription dialogDescription() const;
    void showPreviewResult(std::size_t button);
    int selectedDialogType() const;
    void askToOpenProgramFolder();
    QFileDialog* saveDialog();

    std::unique_ptr<Ui::TForm1> ui;
    std::array<QCheckBox*, 11> CheckBoxes{};
    std::unique_ptr<TWorkBuffer> workBuffer;
    QFileDialog* SaveDialog1 = nullptr;
    TCodePrinter printer;
    TShellLauncher& shellLauncher;
    TAboutBox* aboutBox = nullptr;
};
