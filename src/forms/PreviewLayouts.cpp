#include "PreviewLayouts.h"

#include "TWrappingEditor.h"
#include "WordWrap.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// A look's widget style, made once; the application owns it, so it outlives every preview.
QStyle* sharedStyle(const QString& name)
{
    static std::map<QString, QPointer<QStyle>> styles;
    QPointer<QStyle>& style = styles[name];
    if (!style) {
        style = QStyleFactory::create(name);
        style->setParent(qApp);
    }
    return style;
}

void wear(const PreviewParts& parts, QStyle* style, const QPalette& palette, const QFont& font)
{
    parts.dialog.setStyle(style);
    for (QWidget* child : parts.dialog.findChildren<QWidget*>())
        child->setStyle(style);
    parts.dialog.setPalette(palette);
    parts.dialog.setFont(font);
}

// The message is a label on the dialog's face, or on the area it stands on, not an editor.
void showTextOn(const PreviewParts& parts, const QColor& background)
{
    QPalette face = parts.text.palette();
    face.setColor(QPalette::Base, background);
    parts.text.setPalette(face);
}

QRect screenArea(const QWidget& dialog)
{
    const QWidget* window = dialog.window();
    const QWidget* owner = window->parentWidget();
    return (owner ? owner : window)->screen()->availableGeometry();
}

// The window frame belongs to the window manager and is unknown until shown; the style's title
// bar stands for it.
int frameHeight(const QWidget& dialog)
{
    return dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
}

struct TextExtent
{
    int width;
    int height;
    bool scrolls;
};

// The room the text takes when its rows wrap at most maxWidth wide, as the text view lays them
// out. Measuring stops once it is taller than maxHeight: the view then scrolls. A long paragraph
// is measured on ever longer beginnings, so that only as much of it is laid out as the height
// shows.
TextExtent measure(const QString& shown, const QFont& font, int maxWidth, int maxHeight)
{
    constexpr qsizetype firstPiece = 4096;
    qreal width = 0;
    qreal height = 0;
    QTextLayout layout(QString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    for (qsizetype start = 0; start <= shown.size();) {
        qsizetype end = shown.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = shown.size();
        const qsizetype length = end - start;
        for (qsizetype piece = std::min(length, firstPiece);; piece = std::min(length, 2 * piece)) {
            const QString text = shown.sliced(start, piece);
            qreal pieceWidth = 0;
            qreal pieceHeight = 0;
            layout.setText(text);
            layout.beginLayout();
            LayOutWordWrapped(layout, text, maxWidth, [&](QTextLine& row) {
                row.setLeadingIncluded(true);
                pieceWidth = std::max(pieceWidth, row.naturalTextWidth());
                pieceHeight += row.height();
            });
            layout.endLayout();
            if (height + pieceHeight > maxHeight)
                return {maxWidth, maxHeight, true};
            if (piece == length) {
                width = std::max(width, pieceWidth);
                height += pieceHeight;
                break;
            }
        }
        start = end + 1;
    }
    return {int(std::ceil(width)), int(std::ceil(height)), false};
}

// Places the text view for its extent; a view that scrolls shows its scroll bar.
QRect placeText(const PreviewParts& parts, TextExtent extent, QPoint topLeft)
{
    if (extent.scrolls) {
        parts.text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        parts.text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view counts its last row as shown only with a pixel to spare below it.
        extent.height += 1;
    }
    const QRect place(topLeft, QSize(extent.width, extent.height));
    parts.text.setGeometry(place);
    return place;
}

void placeSign(const PreviewParts& parts, const QPixmap& sign, QPoint topLeft)
{
    if (sign.isNull())
        return;
    auto* picture = new QLabel(&parts.dialog);
    picture->setPixmap(sign);
    picture->setGeometry(QRect(topLeft, sign.size()));
}

QPixmap scaledTo(const QPixmap& sign, int height)
{
    return sign.isNull() ? sign : sign.scaledToHeight(height, Qt::SmoothTransformation);
}

// The buttons in rows no wider than maxWidth: one row where it fits, as the dialog has it, and
// more only where the screen is too narrow for that.
std::vector<std::vector<QPushButton*>> buttonRows(const std::vector<QPushButton*>& buttons,
                                                  const std::vector<int>& widths, int spacing,
                                                  int maxWidth)
{
    std::vector<std::vector<QPushButton*>> rows(1);
    int rowWidth = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int extra = rows.back().empty() ? widths[i] : spacing + widths[i];
        if (!rows.back().empty() && rowWidth + extra > maxWidth) {
            rows.emplace_back();
            rowWidth = widths[i];
        } else {
            rowWidth += extra;
        }
        rows.back().push_back(buttons[i]);
    }
    return rows;
}

int rowWidth(const std::vector<QPushButton*>& row, int spacing)
{
    int width = -spacing;
    for (QPushButton* button : row)
        width += button->width() + spacing;
    return std::max(width, 0);
}

enum class RowAlignment { Centre, Right };

// Sets each button's width, wraps them into rows within maxWidth and places the rows from top;
// returns the rows' total height.
int placeButtonRows(const PreviewParts& parts, const std::vector<int>& widths, int height,
                    int spacing, int maxWidth, RowAlignment alignment, int left, int right, int top)
{
    for (std::size_t i = 0; i < parts.buttons.size(); ++i)
        parts.buttons[i]->resize(widths[i], height);
    const auto rows = buttonRows(parts.buttons, widths, spacing, maxWidth);
    int y = top;
    for (const auto& row : rows) {
        const int width = rowWidth(row, spacing);
        int x =
            alignment == RowAlignment::Centre ? left + (right - left - width) / 2 : right - width;
        for (QPushButton* button : row) {
            button->move(x, y);
            x += button->width() + spacing;
        }
        y += height + spacing;
    }
    return int(rows.size()) * (height + spacing) - spacing;
}

// The room the button rows take: the widest row's width and all rows' height.
QSize rowsExtent(const std::vector<QPushButton*>& buttons, const std::vector<int>& widths,
                 int height, int spacing, int maxWidth)
{
    const auto rows = buttonRows(buttons, widths, spacing, maxWidth);
    int widest = 0;
    std::size_t i = 0;
    for (const auto& row : rows) {
        int width = -spacing;
        for (std::size_t n = 0; n < row.size(); ++n, ++i)
            width += widths[i] + spacing;
        widest = std::max(widest, width);
    }
    return {widest, int(rows.size()) * (height + spacing) - spacing};
}

int captionWidth(const QFontMetrics& metrics, const QPushButton* button)
{
    return metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
}

} // namespace

// The VCL lays its message form out in dialog units of the form's font.
void LayOutClassicForm(const PreviewParts& parts)
{
    QStyle* fusion = sharedStyle(QStringLiteral("Fusion"));
    wear(parts, fusion, fusion->standardPalette(), QFont(QStringLiteral("Tahoma"), 8));
    showTextOn(parts, parts.dialog.palette().color(QPalette::Window));

    const QFontMetrics metrics(parts.dialog.font());
    const int unitX = metrics.horizontalAdvance(
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                      52;
    const int unitY = metrics.height();
    const auto scale = [](int n, int unit, int per) { return (n * unit + per / 2) / per; };
    const int horzMargin = scale(8, unitX, 4), vertMargin = scale(8, unitY, 8),
              horzSpacing = scale(10, unitX, 4), vertSpacing = scale(10, unitY, 8),
              buttonHeight = scale(14, unitY, 8), buttonSpacing = scale(4, unitX, 4);

    // One width for every button, the widest caption's where the standard one is too narrow.
    int buttonWidth = scale(50, unitX, 4);
    for (const QPushButton* button : parts.buttons)
        buttonWidth = std::max(buttonWidth, captionWidth(metrics, button) + 8);
    const std::vector<int> widths(parts.buttons.size(), buttonWidth);

    const QPixmap sign = scaledTo(parts.sign, 32);
    const QRect screen = screenArea(parts.dialog);
    const int textLeft = horzMargin + (sign.isNull() ? 0 : sign.width() + horzSpacing);
    const int maxTextWidth = std::max(screen.width() / 2 - textLeft - horzMargin, 1);
    const int maxRowWidth = std::max(screen.width() - 2 * horzMargin, buttonWidth);
    const QSize rows = rowsExtent(parts.buttons, widths, buttonHeight, buttonSpacing, maxRowWidth);
    const int maxTextHeight = std::max(screen.height() - frameHeight(parts.dialog) -
                                           2 * vertMargin - vertSpacing - rows.height(),
                                       1);

    TextExtent extent = measure(parts.shown, parts.dialog.font(), maxTextWidth, maxTextHeight);
    if (extent.scrolls)
        extent.width = maxTextWidth;
    const QRect text = placeText(parts, extent, QPoint(textLeft, vertMargin));
    placeSign(parts, sign, QPoint(horzMargin, vertMargin));

    const int clientWidth = std::max(text.right() + 1, horzMargin + rows.width()) + horzMargin;
    const int buttonTop = vertMargin + std::max(text.height(), sign.height()) + vertSpacing;
    const int rowsHeight = placeButtonRows(parts, widths, buttonHeight, buttonSpacing, maxRowWidth,
                                           RowAlignment::Centre, 0, clientWidth, buttonTop);
    parts.dialog.setFixedSize(clientWidth, buttonTop + rowsHeight + vertMargin);
}

// Windows 10 and 11 draw a task dialog with these pixel measures at 96 dots per inch.
void LayOutTaskDialog(const PreviewParts& parts)
{
    constexpr int padding = 10, signGap = 10, buttonHeight = 23, minButtonWidth = 66,
                  buttonSpacing = 6, footerLine = 1;
    const QColor content(Qt::white), footer(0xf0, 0xf0, 0xf0), separator(0xdf, 0xdf, 0xdf);

    QStyle* fusion = sharedStyle(QStringLiteral("Fusion"));
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    font.setPointSize(9);
    QPalette palette = fusion->standardPalette();
    palette.setColor(QPalette::Window, footer);
    wear(parts, fusion, palette, font);
    showTextOn(parts, content);

    const QFontMetrics metrics(font);
    std::vector<int> widths;
    for (const QPushButton* button : parts.buttons)
        widths.push_back(std::max(minButtonWidth, captionWidth(metrics, button) + 16));

    const QPixmap sign = scaledTo(parts.sign, 32);
    const QRect screen = screenArea(parts.dialog);
    const int textLeft = padding + (sign.isNull() ? 0 : sign.width() + signGap);
    const int maxTextWidth = std::max(screen.width() / 2 - textLeft - padding, 1);
    const int maxRowWidth = std::max(screen.width() - 2 * padding, minButtonWidth);
    const QSize rows = rowsExtent(parts.buttons, widths, buttonHeight, buttonSpacing, maxRowWidth);
    const int footerHeight = 2 * padding + rows.height() + footerLine;
    const int maxTextHeight =
        std::max(screen.height() - frameHeight(parts.dialog) - 2 * padding - footerHeight, 1);

    TextExtent extent = measure(parts.shown, font, maxTextWidth, maxTextHeight);
    if (extent.scrolls)
        extent.width = maxTextWidth;
    const int contentHeight = std::max(extent.height, sign.height()) + 2 * padding;
    // The white content area and the footer's separator line lie under the parts on them.
    auto* contentArea = new QWidget(&parts.dialog);
    contentArea->setAutoFillBackground(true);
    QPalette white = contentArea->palette();
    white.setColor(QPalette::Window, content);
    contentArea->setPalette(white);
    auto* line = new QWidget(&parts.dialog);
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, separator);
    line->setPalette(grey);
    contentArea->lower();
    line->lower();

    const QRect text = placeText(parts, extent, QPoint(textLeft, padding));
    placeSign(parts, sign, QPoint(padding, padding));
    const int width = std::max(text.right() + 1 + padding, rows.width() + 2 * padding);
    contentArea->setGeometry(0, 0, width, contentHeight);
    line->setGeometry(0, contentHeight, width, footerLine);
    const int rowsHeight = placeButtonRows(parts, widths, buttonHeight, buttonSpacing, maxRowWidth,
                                           RowAlignment::Right, padding, width - padding,
                                           contentHeight + footerLine + padding);
    parts.dialog.setFixedSize(width, contentHeight + footerLine + rowsHeight + 2 * padding);
}

// GTK2's message dialog in its built-in theme, with the LCL's captions, as measured in a Lazarus
// program.
void LayOutLazarusDialog(const PreviewParts& parts)
{
    constexpr int margin = 12, signSize = 48, textGap = 12, buttonGap = 24, buttonSpacing = 6,
                  minButtonWidth = 85, imageButtonHeight = 32, textButtonHeight = 29,
                  buttonPadding = 24, imageWidth = 22;
    const QColor face(0xdc, 0xda, 0xd5);

    QStyle* windows = sharedStyle(QStringLiteral("Windows"));
    QPalette palette = windows->standardPalette();
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans")});
    font.setPointSize(10);
    wear(parts, windows, palette, font);
    showTextOn(parts, face);
    // Pango gives each paragraph the direction of its first strong letter and stands it at that
    // side: a right-to-left paragraph stands right.
    parts.text.standParagraphsByDirection();

    // Every button of the row is as wide as the widest.
    const QFontMetrics metrics(font);
    bool withImages = false;
    int buttonWidth = minButtonWidth;
    for (QPushButton* button : parts.buttons) {
        const bool image = !button->icon().isNull();
        withImages = withImages || image;
        if (image)
            button->setIconSize(QSize(20, 20));
        buttonWidth = std::max(buttonWidth, captionWidth(metrics, button) + buttonPadding +
                                                (image ? imageWidth : 0));
    }
    const int buttonHeight = withImages ? imageButtonHeight : textButtonHeight;
    const std::vector<int> widths(parts.buttons.size(), buttonWidth);

    const QPixmap sign = scaledTo(parts.sign, signSize);
    const QRect screen = screenArea(parts.dialog);
    const int textLeft = margin + signSize + textGap;
    // GTK keeps the buttons on one row, however much wider than the screen that makes the dialog.
    constexpr int oneRow = std::numeric_limits<int>::max();
    const QSize rows = rowsExtent(parts.buttons, widths, buttonHeight, buttonSpacing, oneRow);
    const int maxTextHeight = std::max(
        screen.height() - frameHeight(parts.dialog) - 2 * margin - buttonGap - rows.height(), 1);

    // GTK wraps a label at most half the screen wide, and then as narrow as it can without
    // adding a row.
    int textWidth = std::max(screen.width() / 2 - textLeft - margin, 1);
    TextExtent extent = measure(parts.shown, font, textWidth, maxTextHeight);
    if (extent.scrolls) {
        extent.width = textWidth;
    } else if (parts.shown.size() <= 4096) {
        for (int narrower = textWidth / 2, step = textWidth / 4; step > 0; step /= 2) {
            const TextExtent tried = measure(parts.shown, font, narrower, maxTextHeight);
            if (!tried.scrolls && tried.height == extent.height) {
                textWidth = narrower;
                narrower -= step;
            } else {
                narrower += step;
            }
        }
        extent = measure(parts.shown, font, textWidth, maxTextHeight);
    }
    const QRect text = placeText(parts, extent, QPoint(textLeft, margin));
    placeSign(parts, sign, QPoint(margin, margin));

    const int width = std::max(text.right() + 1 + margin, rows.width() + 2 * margin);
    const int buttonTop = margin + std::max(text.height(), signSize) + buttonGap;
    const int rowsHeight = placeButtonRows(parts, widths, buttonHeight, buttonSpacing, oneRow,
                                           RowAlignment::Right, margin, width - margin, buttonTop);
    parts.dialog.setFixedSize(width, buttonTop + rowsHeight + margin);
}

void WearQtDefaultStyle(QDialog& dialog)
{
    QStyle* fusion = sharedStyle(QStringLiteral("Fusion"));
    dialog.setStyle(fusion);
    for (QWidget* child : dialog.findChildren<QWidget*>())
        child->setStyle(fusion);
    dialog.setPalette(fusion->standardPalette());
    dialog.setFont(QGuiApplication::font());
}
