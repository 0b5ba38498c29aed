#pragma once

#include "DialogDescription.h"
#include "DialogTables.h"
#include "TCodePrinter.h"
#include "THandOffFile.h"
#include "TWorkBuffer.h"

#include <QWidget>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QFileDialog;
class TAboutBox;
class TShellLauncher;

namespace Ui {
class TForm1;
}

// The main window: the Input Zone where the dialog is described and the Output Zone with the
// generated code and the commands that act on it.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Throws when the window cannot be built whole; no half-built window is ever used.
    explicit TForm1(TShellLauncher& shellLauncher, QWidget* parent = nullptr);
    ~TForm1() override;

    void setAboutBox(TAboutBox* aboutBox) { this->aboutBox = aboutBox; }

    // The program's own folder with its trailing separator.
    static QString programFolder();
    // Where hand-offs go: in the program's folder when it can take the file. While another
    // running copy owns that name, this one hands off through a name of its own beside it.
    static QString temporaryFilePath();

private slots:
    void Memo1Change();
    void Memo1KeyPress(QString& text);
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
    void CheckBoxesClick();
    void ComboBox1Change();
    void ComboBox1Select();
    void ComboBox2Change();
    void Button12Click();
    void Button13Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void scrollWhereTooSmall();
    void placeOnScreen();
    void FormCreate();
    void FormClose();
    void CreateMessageDlg();
    void ButtonControl();
    DialogDescription dialogDescription() const;
    DialogDescription choices() const;
    void showEscapeAnswer();
    void showCaptionsLeftOut();
    void rememberedTarget();
    void ReadCode();
    void setDialogDescription(const DialogDescription& description);
    void showPreviewResult(const QString& result);
    int selectedDialogType() const;
    void askToOpenFolderOf(const THandOffFile::Leftover& leftover);
    void reportEditorThatCannotRun(const QString& path, TStartedProgram& editor);
    QFileDialog* saveDialog();

    std::unique_ptr<Ui::TForm1> ui;
    // The dialog-type items, each with its table index as id.
    QButtonGroup* DialogTypeItems = nullptr;
    // The button boxes in table order. Not a button group: Qt makes a group's check boxes a
    // single tab stop, and each box is a tab stop of its own.
    std::array<QCheckBox*, DialogButtonCount> CheckBoxes{};
    // The buttons' captions of the program's own, kept while the boxes and target change.
    std::array<std::string, DialogButtonCount> OwnCaptions{};
    TWorkBuffer workBuffer;
    QFileDialog* SaveDialog1 = nullptr;
    TCodePrinter printer;
    TShellLauncher& shellLauncher;
    THandOffFile handOff;
    TAboutBox* aboutBox = nullptr;
};
