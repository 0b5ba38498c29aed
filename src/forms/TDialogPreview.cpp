#include "TDialogPreview.h"

#include "DialogCodeGenerator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rows of the button table that the VCL's rules name.
enum : std::size_t { Yes = 0, No = 1, OK = 2, Cancel = 3, Retry = 5, Help = 10 };

// The VCL's caption and access key for each button, in the order of the button table.
constexpr std::array<const char*, DialogButtonCount> vclCaptions{
    "&Yes",    "&No",  "OK",         "Cancel",      "&Abort", "&Retry",
    "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help",
};

// The first chosen of these is the default button, drawn as such and pressed by Enter.
constexpr std::array<std::size_t, 3> defaultOrder{OK, Yes, Retry};
// The first chosen of these answers Escape and the close box.
constexpr std::array<std::size_t, 3> escapeOrder{Cancel, No, OK};

// What each dialog type shows, in the order of the type table; Custom has no sign and takes the
// program's own title.
struct TypeLook
{
    const char* title;
    const char* sign;
};

constexpr std::array<TypeLook, DialogTypes.size()> typeLooks{{
    {"Confirm", ":/pictures/confirmation.png"},
    {nullptr, nullptr},
    {"Error", ":/pictures/error.png"},
    {"Information", ":/pictures/information.png"},
    {"Warning", ":/pictures/warning.png"},
}};

template <std::size_t N>
std::optional<std::size_t> firstChosen(const DialogDescription& description,
                                       const std::array<std::size_t, N>& order)
{
    for (std::size_t button : order) {
        if (description.ButtonSelected[button])
            return button;
    }
    return std::nullopt;
}

// Fusion in its standard light palette stands for an unstyled VCL program, whatever look the
// program itself wears. The application owns it, so it outlives every preview's widgets.
QStyle* unstyledLook()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}

// The VCL lays its message dialog out in dialog units of the dialog's font.
struct Spacing
{
    int horzMargin, vertMargin, horzSpacing, vertSpacing, buttonWidth, buttonHeight, buttonSpacing;
};

Spacing spacingFor(const QFontMetrics& metrics)
{
    const int unitX = metrics.horizontalAdvance(
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      52;
    const int unitY = metrics.height();
    const auto scale = [](int n, int unit, int per) { return (n * unit + per / 2) / per; };
    return {scale(8, unitX, 4),  scale(8, unitY, 8),  scale(10, unitX, 4), scale(10, unitY, 8),
            scale(50, unitX, 4), scale(14, unitY, 8), scale(4, unitX, 4)};
}

struct TextExtent
{
    int width;
    int height;
    bool scrolls;
};

// The room the text takes when its rows wrap at most maxWidth wide, as the text view lays them
// out. Measuring stops once it is taller than maxHeight: the view then scrolls, and a large
// message is not laid out here in full.
TextExtent measure(const QString& shown, const QFont& font, const QTextOption& option, int maxWidth,
                   int maxHeight)
{
    qreal width = 0;
    qreal height = 0;
    QTextLayout layout(QString(), font);
    layout.setTextOption(option);
    for (qsizetype start = 0; start <= shown.size();) {
        qsizetype end = shown.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = shown.size();
        layout.setText(shown.sliced(start, end - start));
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(maxWidth);
            width = std::max(width, row.naturalTextWidth());
            height += row.height();
        }
        layout.endLayout();
        if (height > maxHeight)
            return {maxWidth, maxHeight, true};
        start = end + 1;
    }
    return {int(std::ceil(width)), int(std::ceil(height)), false};
}

} // namespace

TDialogPreview::TDialogPreview(const DialogDescription& description, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      chosen(Cancel)
{
    const bool knownType =
        description.DialogTypeIndex >= 0 && description.DialogTypeIndex < int(typeLooks.size());
    const TypeLook look = knownType ? typeLooks[description.DialogTypeIndex] : TypeLook{};
    setWindowTitle(look.title ? QString::fromLatin1(look.title)
                              : QGuiApplication::applicationDisplayName());
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    text = new QPlainTextEdit(this);
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setFocusPolicy(Qt::NoFocus);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(0);
    const QString shown = QString::fromStdString(DisplayedMessage(description.MessageLines))
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->setPlainText(shown);

    addButtons(description);
    layOut(shown, look.sign ? QPixmap(QString::fromLatin1(look.sign)) : QPixmap());

    QStyle* unstyled = unstyledLook();
    setStyle(unstyled);
    for (QWidget* child : findChildren<QWidget*>())
        child->setStyle(unstyled);
    setPalette(unstyled->standardPalette());
    // The message is a label on the dialog's face, not an editor.
    QPalette face = palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    text->setPalette(face);
}

QString TDialogPreview::resultName(std::size_t button)
{
    const std::string_view label = DialogButtons[button].resultName;
    return QString::fromUtf8(label.data(), label.size()).trimmed().chopped(1);
}

void TDialogPreview::addButtons(const DialogDescription& description)
{
    const std::optional<std::size_t> defaultButton = firstChosen(description, defaultOrder);
    escapeButton = firstChosen(description, escapeOrder);
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!description.ButtonSelected[i])
            continue;
        buttons[i] = new QPushButton(QString::fromLatin1(vclCaptions[i]), this);
        connect(buttons[i], &QPushButton::clicked, this, [this, i] {
            // In a program Help opens the help; its result is never returned.
            if (i == Help)
                return;
            chosen = i;
            accept();
        });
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

// Sign and text side by side above one row of buttons of equal width, centred, as the VCL
// places them; at most half the screen wide and as tall as the screen allows.
void TDialogPreview::layOut(const QString& shown, const QPixmap& sign)
{
    const QFontMetrics metrics(font());
    const Spacing s = spacingFor(metrics);

    int buttonWidth = s.buttonWidth;
    int buttonCount = 0;
    for (QPushButton* button : buttons) {
        if (!button)
            continue;
        buttonWidth = std::max(
            buttonWidth,
            metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 8);
        ++buttonCount;
    }
    const int buttonRowWidth = buttonCount * buttonWidth + (buttonCount - 1) * s.buttonSpacing;

    const QRect screenArea =
        (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry();
    // The window frame belongs to the window manager and is unknown until shown; the style's
    // title bar stands for it.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int textLeft = s.horzMargin + (sign.isNull() ? 0 : sign.width() + s.horzSpacing);
    const int maxTextWidth = std::max(screenArea.width() / 2 - textLeft - s.horzMargin, 1);
    const int maxTextHeight = std::max(
        screenArea.height() - frame - 2 * s.vertMargin - s.vertSpacing - s.buttonHeight, 1);

    const QTextOption option = text->document()->defaultTextOption();
    TextExtent extent = measure(shown, font(), option, maxTextWidth, maxTextHeight);
    if (extent.scrolls) {
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        extent.width = maxTextWidth;
    } else {
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view counts its last row as shown only with a pixel to spare below it.
        extent.height += 1;
    }
    text->setGeometry(textLeft, s.vertMargin, extent.width, extent.height);

    if (!sign.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(sign);
        picture->setGeometry(QRect(QPoint(s.horzMargin, s.vertMargin), sign.size()));
    }

    const int signAndTextHeight = std::max(extent.height, sign.height());
    const int clientWidth =
        std::max(textLeft + extent.width, s.horzMargin + buttonRowWidth) + s.horzMargin;
    const int buttonTop = s.vertMargin + signAndTextHeight + s.vertSpacing;
    int left = (clientWidth - buttonRowWidth) / 2;
    for (QPushButton* button : buttons) {
        if (!button)
            continue;
        button->setGeometry(left, buttonTop, buttonWidth, s.buttonHeight);
        left += buttonWidth + s.buttonSpacing;
    }
    setFixedSize(clientWidth, buttonTop + s.buttonHeight + s.vertMargin);
}

void TDialogPreview::reject()
{
    chosen = escapeButton.value_or(Cancel);
    QDialog::reject();
}

void TDialogPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (escapeButton)
            buttons[*escapeButton]->click();
        event->accept();
        return;
    }
    pressAccessKey(event);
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
