#include "Main.h"
#include "ui_Main.h"

#include "About.h"
#include "ButtonCaptions.h"
#include "CodeFile.h"
#include "DialogAnswers.h"
#include "DialogCodeGenerator.h"
#include "DialogCodeReader.h"
#include "DialogTargets.h"
#include "EditorLines.h"
#include "ErrorBox.h"
#include "FreedMemory.h"
#include "TBusyCursor.h"
#include "TDialogPreview.h"
#include "TSaveDialog.h"
#include "TShellLauncher.h"
#include "Utf8Text.h"
#include "WindowPlacement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSocketNotifier>
#include <QStyle>
#include <QTextBlock>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// The one setting kept between runs: Lazarus users would otherwise choose their target at every
// start. It is kept by caption, so that it survives rows added to the table.
const QString TargetSetting = QStringLiteral("target");

// A target's caption as an earlier version kept it: "Lazarus" was the LCL's GTK2 dialog before
// its Qt one was added.
QString currentCaption(const QString& remembered)
{
    return remembered == QLatin1String("Lazarus") ? QStringLiteral("Lazarus, GTK2") : remembered;
}

// Under the program's name alone, "Brevane.conf" in the user's configuration folder; with no
// organization name Qt would file it under "Unknown Organization".
QString settingsName()
{
    return QCoreApplication::applicationName();
}

const QStringList SaveFileTypes{QStringLiteral("Text file (*.txt)"),
                                QStringLiteral("Pascal file (*.pas)")};

QString codeText(const std::vector<std::string>& lines)
{
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : lines)
        text.append(line).push_back('\n');
    return FromUtf8(text);
}

// The layout's controls for the rows of a table, checked against it: a missing control or
// another caption means that the layout and the table disagree.
template <typename Control, typename Row, std::size_t Count>
std::array<Control*, Count> inTableOrder(std::array<Control*, Count> controls,
                                         const std::array<Row, Count>& table)
{
    for (std::size_t i = 0; i < Count; ++i) {
        const std::string caption(table[i].caption);
        if (!controls[i])
            throw std::runtime_error("The layout has no control for \"" + caption + "\"");
        if (controls[i]->text().toStdString() != caption)
            throw std::runtime_error("The layout shows \"" + controls[i]->text().toStdString() +
                                     "\" where the table has \"" + caption + "\"");
    }
    return controls;
}

// The suffix of a save-dialog file type such as "Pascal file (*.pas)".
QString suffixOf(const QString& fileType)
{
    const qsizetype dot = fileType.lastIndexOf(QLatin1String("*."));
    return fileType.mid(dot + 2).chopped(1);
}

} // namespace

TForm1::TForm1(TShellLauncher& shellLauncher, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), shellLauncher(shellLauncher)
{
    ui->setupUi(this);
    scrollWhereTooSmall();
    FormCreate();
    // Where the code is pasted, Read Code is a key away.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), ui->Memo2, this, &TForm1::Button13Click,
                  Qt::WidgetShortcut);
    // Pascal reads every code line left to right, whatever script its literals are in; a line
    // that began with a Hebrew literal would otherwise be drawn right to left.
    QTextOption codeLines = ui->Memo2->document()->defaultTextOption();
    codeLines.setTextDirection(Qt::LeftToRight);
    ui->Memo2->document()->setDefaultTextOption(codeLines);

    // The first tab stop is the dialog-type group, which takes focus on its selected item.
    if (QAbstractButton* selected = DialogTypeItems->checkedButton())
        selected->setFocus();

    placeOnScreen();
}

// On a screen smaller than the layout the window scrolls it, so that every command can still be
// reached, rather than squeezing or hiding controls.
void TForm1::scrollWhereTooSmall()
{
    // Moving the panels regroups the tab order panel by panel; the layout's own order is kept.
    QList<QWidget*> tabOrder;
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain())
        tabOrder += next;
    auto* content = new QWidget;
    content->setMinimumSize(size());
    content->setLayout(layout()); // Panel1 and Panel2 go with it
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("FormScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(content);
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(QMargins());
    frameLayout->addWidget(area);
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::placeOnScreen()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary->virtualGeometry();
    const QScreen* shownOn = QGuiApplication::screenAt(desktop.center());
    // The desktop's frame is known only once the window is shown; the style's window frame
    // stands in for it.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QRect place =
        WindowPlacement(size(), QMargins(border, titleBar + border, border, border), desktop,
                        (shownOn ? shownOn : primary)->availableGeometry());
    resize(place.size());
    move(place.topLeft());
}

TForm1::~TForm1() = default;

QString TForm1::programFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString TForm1::temporaryFilePath()
{
    return THandOffFile::pathFor(programFolder());
}

void TForm1::FormCreate()
{
    // Both lists are sized by their tables: a row the layout lacks is a missing control.
    const auto typeItems = inTableOrder(
        std::array<QRadioButton*, DialogTypes.size()>{ui->RadioGroup1Item0, ui->RadioGroup1Item1,
                                                      ui->RadioGroup1Item2, ui->RadioGroup1Item3,
                                                      ui->RadioGroup1Item4},
        DialogTypes);
    DialogTypeItems = new QButtonGroup(this);
    for (std::size_t i = 0; i < typeItems.size(); ++i)
        DialogTypeItems->addButton(typeItems[i], int(i));
    typeItems[DefaultDialogTypeIndex]->setChecked(true);

    CheckBoxes = inTableOrder(
        std::array<QCheckBox*, DialogButtonCount>{ui->CheckBox1, ui->CheckBox2, ui->CheckBox3,
                                                  ui->CheckBox4, ui->CheckBox5, ui->CheckBox6,
                                                  ui->CheckBox7, ui->CheckBox8, ui->CheckBox9,
                                                  ui->CheckBox10, ui->CheckBox11},
        DialogButtons);

    for (const DialogTarget& target : DialogTargets)
        ui->ComboBox1->addItem(FromUtf8(target.caption));
    rememberedTarget();
    CheckBoxesClick();
}

void TForm1::rememberedTarget()
{
    const int remembered = ui->ComboBox1->findText(
        currentCaption(QSettings(settingsName()).value(TargetSetting).toString()));
    if (remembered >= 0)
        ui->ComboBox1->setCurrentIndex(remembered);
}

void TForm1::ComboBox1Select()
{
    QSettings(settingsName()).setValue(TargetSetting, ui->ComboBox1->currentText());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    // The window itself lives on (it may be shown again), and so does its buffer.
    workBuffer.clear();

    if (const auto leftover = handOff.cleanUp())
        askToOpenFolderOf(*leftover);
}

void TForm1::askToOpenFolderOf(const THandOffFile::Leftover& leftover)
{
    // The file and the folder named are those of the file left: another running copy's name or
    // the user's runtime folder when the program's own could not be used.
    const QFileInfo file(leftover.path);
    const QString folder = file.absolutePath() + QLatin1Char('/') == programFolder()
                               ? QStringLiteral("the application folder")
                               : QStringLiteral("the folder \"%1\"").arg(file.absolutePath());
    const ErrorBox question{
        .title = QStringLiteral("Error"),
        .text = QStringLiteral("Cannot clean-up generated temp file  (%1) from %2. Do you want to "
                               "open \r\n%2?")
                    .arg(file.fileName(), folder),
        .informativeText = QStringLiteral("\"%1\": %2.").arg(leftover.path, leftover.reason),
        .buttons = QMessageBox::Yes | QMessageBox::No,
        .defaultButton = QMessageBox::Yes,
        .escapeButton = QMessageBox::No};
    if (ShowErrorBox(question, this) == QMessageBox::Yes)
        ReportingErrors([&] {
            shellLauncher.showFolder(QFileInfo(leftover.path).absolutePath() + QLatin1Char('/'));
        });
}

void TForm1::Button1Click()
{
    close();
}

void TForm1::Button6Click()
{
    aboutBox->showInFront();
}

void TForm1::Memo1Change()
{
    const bool hasText = !ui->Memo1->document()->isEmpty();
    ui->Button7->setEnabled(hasText);
    ui->Button8->setEnabled(hasText);
}

// A Delphi string literal needs every apostrophe doubled.
void TForm1::Memo1KeyPress(QString& text)
{
    text.replace(u'\'', QStringLiteral("''"));
}

void TForm1::CheckBox12Click()
{
    ui->Memo1->setLineWrapMode(ui->CheckBox12->isChecked() ? QPlainTextEdit::WidgetWidth
                                                           : QPlainTextEdit::NoWrap);
}

void TForm1::CheckBox13Click()
{
    ui->Memo1->setTabChangesFocus(!ui->CheckBox13->isChecked());
}

void TForm1::Button7Click()
{
    // Clearing also drops the undo history, which holds every text pasted.
    ui->Memo1->startAfresh();
    ReturnFreedMemoryLater();
}

void TForm1::Button8Click()
{
    const TBusyCursor busy(ui->Memo1->document()->characterCount());
    ui->Memo1->selectAll();
    ui->Memo1->copy();
}

void TForm1::Button2Click()
{
    ReportingErrors([this] { CreateMessageDlg(); });
}

void TForm1::ButtonControl()
{
    std::array<bool, DialogButtonCount> selected{};
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        selected[i] = CheckBoxes[i]->isChecked();
    ::ButtonControl(selected);
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked(selected[i]);
}

int TForm1::selectedDialogType() const
{
    return DialogTypeItems->checkedId();
}

DialogDescription TForm1::dialogDescription() const
{
    DialogDescription description = choices();
    description.MessageLines = GeneratorLines(EditorLines(*ui->Memo1));
    return description;
}

// Everything the user chose but the message, which may be megabytes long.
DialogDescription TForm1::choices() const
{
    DialogDescription description;
    description.DialogTypeIndex = selectedDialogType();
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        description.ButtonSelected[i] = CheckBoxes[i]->isChecked();
    description.IncludeResultTest = ui->CheckBox14->isChecked();
    description.TargetIndex = std::size_t(ui->ComboBox1->currentIndex());
    if (const QVariant button = ui->ComboBox2->currentData(); button.isValid())
        description.DefaultButton = button.value<std::size_t>();
    description.Captions = OwnCaptions;
    return description;
}

void TForm1::CreateMessageDlg()
{
    const TBusyCursor busy(ui->Memo1->document()->characterCount());
    ButtonControl();
    ui->Memo2->setPlainText(codeText(GenerateDialogCode(dialogDescription(), workBuffer)));
}

void TForm1::Button11Click()
{
    ReportingErrors([this] {
        ButtonControl();
        std::unique_ptr<TDialogPreview> preview;
        {
            const TBusyCursor busy(ui->Memo1->document()->characterCount());
            preview = std::make_unique<TDialogPreview>(dialogDescription(), this);
        }
        preview->exec();
        showPreviewResult(preview->answer());
    });
}

// Shows the result the program would get, and the case branch that handles it when the code
// view has one.
void TForm1::showPreviewResult(const QString& result)
{
    ui->Label7->setText(QStringLiteral("Preview result: %1").arg(result));

    const QString branch = QString::fromStdString(CaseBranchLabel(result.toStdString()));
    const QTextDocument* code = ui->Memo2->document();
    for (QTextBlock line = code->firstBlock(); line.isValid(); line = line.next()) {
        if (line.text() != branch)
            continue;
        QTextCursor selection(line);
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        ui->Memo2->setTextCursor(selection);
        ui->Memo2->ensureCursorVisible();
        return;
    }
}

// The default button is one of the boxes checked now, or the dialog's own choice.
void TForm1::CheckBoxesClick()
{
    const QVariant chosen = ui->ComboBox2->currentData();
    ui->ComboBox2->clear();
    ui->ComboBox2->addItem(QStringLiteral("Automatic"));
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i) {
        if (CheckBoxes[i]->isChecked())
            ui->ComboBox2->addItem(CheckBoxes[i]->text(), QVariant::fromValue(i));
    }
    ui->ComboBox2->setCurrentIndex(chosen.isValid() ? std::max(ui->ComboBox2->findData(chosen), 0)
                                                    : 0);
    showEscapeAnswer();
    showCaptionsLeftOut();
}

void TForm1::ComboBox1Change()
{
    const DialogTarget& target = DialogTargets[std::size_t(ui->ComboBox1->currentIndex())];
    if (!target.takesDefaultButton)
        ui->ComboBox2->setCurrentIndex(0);
    ui->ComboBox2->setEnabled(target.takesDefaultButton);
    ui->Button12->setEnabled(target.takesCaptions);
    ui->Button12->setToolTip(
        target.takesCaptions
            ? QStringLiteral("Give the checked buttons captions of your own")
            : QStringLiteral("The MessageDlg of %1 takes no captions of the program's own; "
                             "Delphi 10.4 and later and Lazarus do")
                  .arg(FromUtf8(target.caption)));
    showEscapeAnswer();
    showCaptionsLeftOut();
}

void TForm1::ComboBox2Change()
{
    showEscapeAnswer();
}

// What Escape and the close box return, by the rules the preview follows.
void TForm1::showEscapeAnswer()
{
    if (ui->ComboBox1->currentIndex() < 0)
        return;
    const DialogDescription description = choices();
    ui->Label10->setText(FromUtf8(EscapeSummary(description)));
    const EscapeAnswer escape = EscapeAnswerOf(description);
    ui->Label10->setToolTip(
        !escape.cancels && !escape.button
            ? QStringLiteral("No Cancel, No or OK button answers Escape, which does nothing; the "
                             "close box gives %1")
                  .arg(FromUtf8(CloseBoxResult))
            : QString());
}

// Captions kept from a target that takes them, which the chosen one leaves out of the code.
void TForm1::showCaptionsLeftOut()
{
    if (ui->ComboBox1->currentIndex() < 0)
        return;
    const DialogDescription description = choices();
    const bool leftOut = LeavesOutCaptions(description);
    ui->Label11->setText(leftOut ? QStringLiteral("%1 cannot write captions")
                                       .arg(FromUtf8(TargetOf(description).caption))
                                 : QString());
    ui->Label11->setVisible(leftOut);
}

void TForm1::Button12Click()
{
    ReportingErrors([this] {
        ButtonControl();
        TButtonCaptionsDialog captions(choices(), this);
        if (captions.exec() == QDialog::Accepted)
            OwnCaptions = captions.captions();
        showCaptionsLeftOut();
    });
}

void TForm1::Button13Click()
{
    ReportingErrors([this] { ReadCode(); });
}

// Reads the selection, or the whole code when nothing is selected. A call that cannot be read
// throws before any control changes.
void TForm1::ReadCode()
{
    const QString code = ExactText(*ui->Memo2);
    const QTextCursor selection = ui->Memo2->textCursor();
    // Read as UTF-8, where the selection's ends are byte offsets.
    const auto offset = [&code](int position) {
        return std::size_t(Utf8Text(code.left(position)).size());
    };
    const std::size_t from = selection.hasSelection() ? offset(selection.selectionStart()) : 0;
    const std::size_t to =
        selection.hasSelection() ? offset(selection.selectionEnd()) : std::string_view::npos;
    const CodeReading reading = ReadDialogCall(
        Utf8Text(code).toStdString(), std::size_t(ui->ComboBox1->currentIndex()), from, to);
    setDialogDescription(reading.description);
    // The comments could be read two ways, and the user should know which one was taken.
    if (!reading.note.empty())
        QMessageBox::information(this, ui->Button13->text().remove(u'&'), FromUtf8(reading.note));
}

// The Input Zone set so that Generate Code writes the description.
void TForm1::setDialogDescription(const DialogDescription& description)
{
    QStringList lines;
    for (const std::string& line : description.MessageLines)
        lines += FromUtf8(line);
    // A final empty paragraph is not a line, so a last line that is empty needs one more.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines += QString();
    // One edit, which Undo in the message editor takes back.
    QTextCursor all(ui->Memo1->document());
    all.select(QTextCursor::Document);
    all.insertText(lines.join(u'\n'));
    // Rows that word wrap would make of a long line would each become a line of their own.
    if (ui->CheckBox12->isChecked() &&
        GeneratorLines(EditorLines(*ui->Memo1)) != description.MessageLines) {
        ui->CheckBox12->setChecked(false);
        CheckBox12Click();
    }

    DialogTypeItems->button(description.DialogTypeIndex)->setChecked(true);
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked(description.ButtonSelected[i]);
    ui->CheckBox14->setChecked(description.IncludeResultTest);
    OwnCaptions = description.Captions;
    showCaptionsLeftOut();
    ui->ComboBox1->setCurrentIndex(int(description.TargetIndex));
    ui->ComboBox2->setCurrentIndex(
        description.DefaultButton
            ? std::max(ui->ComboBox2->findData(QVariant::fromValue(*description.DefaultButton)), 0)
            : 0);
}

void TForm1::Memo2Change()
{
    const bool hasCode = !ui->Memo2->document()->isEmpty();
    for (QWidget* command : {ui->Button3, ui->Button4, ui->Button5, ui->Button9, ui->Button10})
        command->setEnabled(hasCode);
}

void TForm1::Button3Click()
{
    const TBusyCursor busy(ui->Memo2->document()->characterCount());
    ui->Memo2->selectAll();
    ui->Memo2->copy();
}

// Made on first use rather than at start-up, which it would slow noticeably; it is kept so
// that the last file and type are proposed again.
QFileDialog* TForm1::saveDialog()
{
    if (SaveDialog1)
        return SaveDialog1;
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setNameFilters(SaveFileTypes);
    SaveDialog1->selectFile(QStringLiteral("MessageDlg"));
    SaveDialog1->setDefaultSuffix(suffixOf(SaveFileTypes.first()));
    connect(SaveDialog1, &QFileDialog::filterSelected, SaveDialog1,
            [this](const QString& type) { SaveDialog1->setDefaultSuffix(suffixOf(type)); });
    return SaveDialog1;
}

void TForm1::Button4Click()
{
    if (saveDialog()->exec() != QDialog::Accepted)
        return;
    ReportingErrors(
        [this] { WriteCodeFile(SaveDialog1->selectedFiles().value(0), ExactText(*ui->Memo2)); });
}

void TForm1::Button5Click()
{
    if (ui->Memo2->document()->isEmpty())
        return;
    ReportingErrors([this] {
        printer.print(
            this, [this] { return EditorLines(*ui->Memo2); }, ui->Memo1->font());
    });
}

void TForm1::Button9Click()
{
    ui->Memo2->clear();
    ReturnFreedMemoryLater();
}

void TForm1::Button10Click()
{
    ReportingErrors([this] {
        const QString path = handOff.write(temporaryFilePath(), ExactText(*ui->Memo2));
        std::unique_ptr<TStartedProgram> editor;
        try {
            editor = shellLauncher.openInTextEditor(path);
        } catch (const std::runtime_error& error) {
            // The launcher names the file; the user also needs to know the code is in it.
            throw std::runtime_error(std::string(error.what()) + ". The code was saved there.");
        }
        if (editor)
            reportEditorThatCannotRun(path, *editor);
        handOff.editorStarted(path, std::move(editor));
    });
}

// An editor whose command cannot run (its interpreter is missing, say) is started and ends at
// once; only its end says so. The hand-off keeps the program as long as the window lives.
void TForm1::reportEditorThatCannotRun(const QString& path, TStartedProgram& editor)
{
    if (editor.endNotice() < 0)
        return;
    auto* ended = new QSocketNotifier(editor.endNotice(), QSocketNotifier::Read, this);
    connect(ended, &QSocketNotifier::activated, this, [ended, path, &editor] {
        ended->setEnabled(false);
        ended->deleteLater();
        if (editor.couldNotRun())
            ShowErrorMessage(QStringLiteral("The text editor could not be started to open "
                                            "\"%1\". The code was saved there.")
                                 .arg(path));
    });
}
