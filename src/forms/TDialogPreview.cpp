#include "TDialogPreview.h"

#include "DialogAnswers.h"
#include "DialogCodeGenerator.h"
#include "LclQtMessageBox.h"
#include "PreviewLayouts.h"
#include "TWrappingEditor.h"
#include "Utf8Text.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <vector>

using namespace ButtonRow;

// A button's picture: the icon theme's by its name, the style's where the theme has none.
struct ButtonImage
{
    std::size_t button;
    const char* themeName;
    QStyle::StandardPixmap drawn;
};

// How a look's dialog is drawn and takes its keys; what it answers is the look's LookAnswers.
struct LookRules
{
    std::string_view DialogType::*title;
    bool untitledTakesProgramName;
    bool rightToLeft;          // the buttons stand in the table's order from the right
    bool accessKeysWithoutAlt; // as in a dialog without an edit control
    bool signsFromIconTheme;   // by their freedesktop names, as GTK takes them
    std::vector<ButtonImage> buttonImages;
    std::vector<ButtonImage> captionedButtonImages; // shown through QuestionDlg
    void (*layOut)(const PreviewParts&); // none: Qt's own message box lays the dialog out
};

namespace {

const LookRules taskDialog{
    .title = &DialogType::title,
    .untitledTakesProgramName = true,
    .rightToLeft = false,
    .accessKeysWithoutAlt = true,
    .signsFromIconTheme = false,
    .buttonImages = {},
    .captionedButtonImages = {},
    .layOut = LayOutTaskDialog,
};

const LookRules classicForm{
    .title = &DialogType::title,
    .untitledTakesProgramName = true,
    .rightToLeft = false,
    .accessKeysWithoutAlt = true,
    .signsFromIconTheme = false,
    .buttonImages = {},
    .captionedButtonImages = {},
    .layOut = LayOutClassicForm,
};

// As GTK2's message dialog shows the LCL's buttons. MessageDlg's stock buttons carry their stock
// pictures; QuestionDlg gives every button of a known result the picture of a stock item. GTK
// looks a stock item up in the icon theme by the name it registers it under, and draws its own
// where the theme has none.
const LookRules lazarusForm{
    .title = &DialogType::lclTitle,
    .untitledTakesProgramName = false,
    .rightToLeft = true,
    .accessKeysWithoutAlt = false,
    .signsFromIconTheme = true,
    .buttonImages = {{Yes, "gtk-yes", QStyle::SP_DialogYesButton},
                     {No, "gtk-no", QStyle::SP_DialogNoButton},
                     {OK, "gtk-ok", QStyle::SP_DialogOkButton},
                     {Cancel, "gtk-cancel", QStyle::SP_DialogCancelButton},
                     {Help, "help-contents", QStyle::SP_DialogHelpButton}},
    .captionedButtonImages = {{Yes, "gtk-yes", QStyle::SP_DialogYesButton},
                              {YesToAll, "gtk-yes", QStyle::SP_DialogYesButton},
                              {No, "gtk-no", QStyle::SP_DialogNoButton},
                              {NoToAll, "gtk-no", QStyle::SP_DialogNoButton},
                              {OK, "gtk-ok", QStyle::SP_DialogOkButton},
                              {Cancel, "gtk-cancel", QStyle::SP_DialogCancelButton},
                              {Abort, "process-stop", QStyle::SP_BrowserStop},
                              {Retry, "view-refresh", QStyle::SP_BrowserReload},
                              {Ignore, "edit-delete", QStyle::SP_TrashIcon},
                              {All, "gtk-apply", QStyle::SP_DialogApplyButton}},
    .layOut = LayOutLazarusDialog,
};

const LookRules lazarusQt{
    .title = &DialogType::lclTitle,
    .untitledTakesProgramName = true,
    .rightToLeft = false,
    .accessKeysWithoutAlt = false,
    .signsFromIconTheme = false,
    .buttonImages = {},
    .captionedButtonImages = {},
    .layOut = nullptr,
};

const LookRules& rulesFor(const DialogDescription& description)
{
    switch (TargetOf(description).look) {
    case DialogLook::TaskDialog:
        return taskDialog;
    case DialogLook::ClassicForm:
        return classicForm;
    case DialogLook::LazarusForm:
        return lazarusForm;
    case DialogLook::LazarusQt:
        return lazarusQt;
    }
    return classicForm;
}

// The names GTK's stock signs have in an icon theme.
const char* signIconName(DialogSign sign)
{
    switch (sign) {
    case DialogSign::None:
        return nullptr;
    case DialogSign::Question:
        return "dialog-question";
    case DialogSign::Error:
        return "dialog-error";
    case DialogSign::Information:
        return "dialog-information";
    case DialogSign::Warning:
        return "dialog-warning";
    }
    return nullptr;
}

const char* signPicture(DialogSign sign)
{
    switch (sign) {
    case DialogSign::None:
        return nullptr;
    case DialogSign::Question:
        return ":/pictures/confirmation-sign.png";
    case DialogSign::Error:
        return ":/pictures/error-sign.png";
    case DialogSign::Information:
        return ":/pictures/information-sign.png";
    case DialogSign::Warning:
        return ":/pictures/warning-sign.png";
    }
    return nullptr;
}

// The view lays out a paragraph whole once it shows any of it; one far longer than a screenful
// is shown in pieces of about this length, so that the dialog opens at once whatever the message.
constexpr qsizetype shownPieceLength = 32 * 1024;

// The text with each long paragraph cut into pieces, each ending after a space where there is one
// near the cut; a seam moves one row's end, a screenful of rows apart at the least.
QString inShownPieces(const QString& shown)
{
    if (shown.size() <= shownPieceLength)
        return shown;
    QString pieces;
    pieces.reserve(shown.size() + shown.size() / shownPieceLength);
    for (qsizetype start = 0; start < shown.size();) {
        qsizetype end = shown.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = shown.size();
        qsizetype cut = end;
        if (end - start > shownPieceLength) {
            cut = start + shownPieceLength;
            const qsizetype near = std::min<qsizetype>(256, cut - start);
            const qsizetype space =
                QStringView(shown).sliced(cut - near, near).lastIndexOf(QLatin1Char(' '));
            if (space > 0)
                cut = cut - near + space + 1;
            else if (shown[cut - 1].isHighSurrogate())
                --cut;
        }
        pieces += QStringView(shown).sliced(start, cut - start);
        if (cut < shown.size())
            pieces += QLatin1Char('\n');
        start = cut == end ? end + 1 : cut;
    }
    return pieces;
}

// Qt's message box neither scrolls nor elides its text, so rows below the screen are never seen,
// and laying out a megabyte in its label takes seconds. The text is kept to the paragraphs that
// fill the screen twice over even at its full width, which no row of the box is wider than.
QString screenfulOf(const QString& text, const QFont& font, QSize screen)
{
    qreal height = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QTextLayout paragraph(text.sliced(start, end - start), font);
        paragraph.beginLayout();
        for (QTextLine row = paragraph.createLine(); row.isValid(); row = paragraph.createLine()) {
            row.setLineWidth(screen.width());
            height += row.height();
        }
        paragraph.endLayout();
        if (height > 2 * screen.height())
            return text.first(end);
        start = end + 1;
    }
    return text;
}

// The line above a dialog larger than the screen; the sizes are the real window's, frame and all.
QString tooLargeNote(QSize dialog, QSize screen)
{
    const QLocale locale;
    const bool wide = dialog.width() > screen.width();
    const bool tall = dialog.height() > screen.height();
    QString size;
    if (wide && tall)
        size =
            QStringLiteral("The real dialog is %1 × %2 pixels, larger than this screen (%3 × %4).")
                .arg(locale.toString(dialog.width()), locale.toString(dialog.height()),
                     locale.toString(screen.width()), locale.toString(screen.height()));
    else if (wide)
        size = QStringLiteral("The real dialog is %1 pixels wide, wider than this screen (%2).")
                   .arg(locale.toString(dialog.width()), locale.toString(screen.width()));
    else
        size = QStringLiteral("The real dialog is %1 pixels tall, taller than this screen (%2).")
                   .arg(locale.toString(dialog.height()), locale.toString(screen.height()));
    return size + QStringLiteral(" Scroll to see all of it.");
}

} // namespace

TDialogPreview::TDialogPreview(const DialogDescription& description, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      rules(rulesFor(description)), answers(AnswersOf(TargetOf(description).look)),
      answerName(FromUtf8(CloseBoxResult))
{
    if (description.DialogTypeIndex < 0 || description.DialogTypeIndex >= int(DialogTypes.size()))
        throw std::invalid_argument("There is no dialog type to preview");
    const std::string_view title = DialogTypes[description.DialogTypeIndex].*rules.title;
    setWindowTitle(title.empty() && rules.untitledTakesProgramName
                       ? QGuiApplication::applicationDisplayName()
                       : FromUtf8(title));

    const QString shown = FromUtf8(DisplayedMessage(description.MessageLines))
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escape = EscapeAnswerOf(description);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    tooLarge = new QLabel(this);
    tooLarge->setObjectName(QStringLiteral("TooLarge"));
    tooLarge->setWordWrap(true);
    tooLarge->hide();
    layout->addWidget(tooLarge);
    faceArea = new QScrollArea(this);
    faceArea->setFrameShape(QFrame::NoFrame);
    // The buttons alone take the focus, as in the real dialog.
    faceArea->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(faceArea);

    if (rules.layOut)
        layOutForm(description, shown);
    else
        showMessageBox(description, shown);

    // The note is Brevane's, not the dialog's: it wears the program's own font and colours.
    tooLarge->setFont(QApplication::font());
    tooLarge->setPalette(QApplication::palette());
    tooLarge->setAutoFillBackground(true);
    const int gap = style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    tooLarge->setContentsMargins(gap, gap, gap, gap);

    // Tab scrolls a button into view through the area itself; an access key, an arrow key or the
    // first focus move it here.
    connect(qApp, &QApplication::focusChanged, faceArea, [area = faceArea](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    fitToScreen();
}

void TDialogPreview::layOutForm(const DialogDescription& description, const QString& shown)
{
    // The dialog's client area, as large as the look lays it out; the window around it fits the
    // screen.
    auto* face = new QWidget(this);
    auto* text = new TWrappingEditor(face);
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setFocusPolicy(Qt::NoFocus);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(0);
    text->setPlainText(inShownPieces(shown));

    addButtons(description, face);
    std::vector<QPushButton*> shownButtons;
    for (QPushButton* button : buttons) {
        if (button)
            shownButtons.push_back(button);
    }
    if (rules.rightToLeft)
        std::reverse(shownButtons.begin(), shownButtons.end());

    rules.layOut({*face, *text, shown, signOf(description), shownButtons});
    setStyle(face->style());
    setPalette(face->palette());
    setFont(face->font());
    showFace(face);
}

QPixmap TDialogPreview::signOf(const DialogDescription& description) const
{
    const DialogSign sign = TargetOf(description).signs[description.DialogTypeIndex];
    const char* picture = signPicture(sign);
    if (!picture)
        return {};
    const QPixmap drawn(QString::fromLatin1(picture));
    if (!rules.signsFromIconTheme)
        return drawn;
    // GTK's dialog sign is 48 pixels high.
    constexpr int themedSize = 48;
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(signIconName(sign)));
    return themed.isNull() ? drawn : themed.pixmap(themedSize);
}

void TDialogPreview::showMessageBox(const DialogDescription& description, const QString& shown)
{
    const QString pieces = inShownPieces(shown);
    const QString kept = screenfulOf(pieces, QGuiApplication::font(), availableArea().size());
    messageCut = kept.size() < pieces.size();
    QMessageBox* box = MakeLclQtMessageBox(description, kept, this, buttons);
    boxDefault = box->defaultButton();
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (buttons[i])
            connect(buttons[i], &QPushButton::clicked, this, [this, i] { answerWith(i); });
    }
    WearQtDefaultStyle(*this);
    // Before the box's own handling, which would press a button of Qt's choice.
    box->installEventFilter(this);
    showFace(box);
}

// The face sizes itself: a form once laid out, Qt's message box as it is shown.
void TDialogPreview::showFace(QWidget* face)
{
    // Moved into the area, the face loses the focus its default button was given.
    QWidget* focused = face->focusWidget();
    faceArea->setWidget(face);
    if (focused)
        focused->setFocus();
    face->installEventFilter(this);
}

// The window is the face's size where that fits the screen, frame and all; a larger face scrolls
// in a window as large as the screen takes, under a line that says how large the real one is.
void TDialogPreview::fitToScreen()
{
    const QRect screen = availableArea();
    // The frame is the window manager's, known once the window is shown; until then the style's
    // title bar stands for it, as in the looks' layouts.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QSize room = screen.size().shrunkBy(frame);
    const QSize face = faceArea->widget()->size();

    const bool larger = face.width() > room.width() || face.height() > room.height();
    tooLarge->setVisible(larger);
    if (messageCut)
        tooLarge->setText(QStringLiteral("The real dialog is taller than this screen, which shows "
                                         "only the start of its message. Scroll to the buttons."));
    else if (larger)
        tooLarge->setText(tooLargeNote(face.grownBy(frame), screen.size()));
    const int note = larger ? tooLarge->heightForWidth(std::min(face.width(), room.width())) : 0;
    const int bar = faceArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, faceArea);
    const bool across = face.width() > room.width();
    const bool down = note + face.height() + (across ? bar : 0) > room.height();
    const bool acrossToo = across || face.width() + (down ? bar : 0) > room.width();
    faceArea->setHorizontalScrollBarPolicy(acrossToo ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    faceArea->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setFixedSize(std::min(face.width() + (down ? bar : 0), room.width()),
                 std::min(note + face.height() + (acrossToo ? bar : 0), room.height()));
}

void TDialogPreview::addButtons(const DialogDescription& description, QWidget* face)
{
    const std::array<bool, DialogButtonCount> shown = ShownButtons(description);
    const std::optional<std::size_t> defaultButton = DefaultButtonOf(description);

    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!shown[i])
            continue;
        buttons[i] = new QPushButton(FromUtf8(ShownCaption(description, i)), face);
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { answerWith(i); });
    }
    for (const ButtonImage& image :
         CallsQuestionDlg(description) ? rules.captionedButtonImages : rules.buttonImages) {
        if (!buttons[image.button])
            continue;
        buttons[image.button]->setIcon(
            QIcon::fromTheme(QString::fromLatin1(image.themeName),
                             QApplication::style()->standardIcon(image.drawn)));
    }
    if (defaultButton) {
        buttons[*defaultButton]->setDefault(true);
        buttons[*defaultButton]->setFocus();
    } else if (auto first = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* b) { return b != nullptr; });
               first != buttons.end()) {
        (*first)->setFocus();
    }
}

void TDialogPreview::setVisible(bool visible)
{
    if (visible) {
        // Where the platform knows the frame before the window is shown, it is measured.
        create();
        fitToScreen();
    }
    const QSize before = size();
    QDialog::setVisible(visible);
    if (visible) {
        // Qt's message box takes its size as it is shown, after the dialog was placed.
        if (size() != before)
            adjustPosition(parentWidget());
        keepOnScreen();
    }
    // Shown, a dialog without a default of its own makes the button after the focus its default;
    // the box inside is no window, so its own choice is put back.
    if (visible && boxDefault) {
        for (QPushButton* button : buttons) {
            if (button)
                button->setDefault(button == boxDefault);
        }
    }
}

// Qt centres a dialog on its owner and keeps it on the screen, frame and all, as far as it knows
// the frames; what still stands out, by the frame's width, is moved in.
void TDialogPreview::keepOnScreen()
{
    const QRect screen = availableArea();
    const QRect outer = frameGeometry();
    QPoint shift;
    if (outer.right() > screen.right())
        shift.setX(screen.right() - outer.right());
    if (outer.left() + shift.x() < screen.left())
        shift.setX(screen.left() - outer.left());
    if (outer.bottom() > screen.bottom())
        shift.setY(screen.bottom() - outer.bottom());
    if (outer.top() + shift.y() < screen.top())
        shift.setY(screen.top() - outer.top());
    if (!shift.isNull())
        move(pos() + shift);
}

QRect TDialogPreview::availableArea() const
{
    const QWidget* owner = parentWidget();
    return (owner ? owner : this)->screen()->availableGeometry();
}

void TDialogPreview::answerWith(std::size_t button)
{
    if (button == Help) {
        // In a Delphi program Help opens the help; its result is never returned.
        if (!answers.helpCloses)
            return;
        answerName = FromUtf8(NoResultName);
    } else {
        answerName = FromUtf8(DialogButtons[button].resultName);
    }
    accept();
}

void TDialogPreview::reject()
{
    answerName = FromUtf8(DialogButtons[Cancel].resultName);
    QDialog::reject();
}

void TDialogPreview::answerEscape()
{
    if (escape.cancels)
        reject();
    else if (escape.button)
        buttons[*escape.button]->click();
}

bool TDialogPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == faceArea->widget())
        fitToScreen();
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        answerEscape();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDialogPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !escape.cancels) {
        answerEscape();
        event->accept();
        return;
    }
    if (rules.accessKeysWithoutAlt)
        pressAccessKey(event);
    else
        event->ignore();
    if (!event->isAccepted())
        QDialog::keyPressEvent(event);
}

// A dialog without an edit control takes an access key without Alt as well. One button with the
// key is pressed; among several, the focus moves to the next, as with Alt.
void TDialogPreview::pressAccessKey(QKeyEvent* event)
{
    event->ignore();
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return;
    const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
    std::vector<QPushButton*> matching;
    for (QPushButton* button : buttons) {
        if (button && QKeySequence::mnemonic(button->text()) == withAlt)
            matching.push_back(button);
    }
    if (matching.empty())
        return;
    event->accept();
    if (matching.size() == 1) {
        matching.front()->click();
        return;
    }
    const auto focused = std::find(matching.begin(), matching.end(), focusWidget());
    const auto next =
        focused == matching.end() || focused + 1 == matching.end() ? matching.begin() : focused + 1;
    (*next)->setFocus(Qt::ShortcutFocusReason);
}
