/*
 * Builds a QMessageBox from a dialog description and returns it without running it. The
 * description's target supplies the icon, its shown rows become buttons in table order, and the
 * default is named last, once the buttons exist. Entries of buttons for rows not shown are left as
 * the caller passed them.
 */
#include "LclQtMessageBox.h"

#include "DialogAnswers.h"
#include "Utf8Text.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// The standard button the LCL gives each row; All has none and becomes an action.
constexpr QMessageBox::StandardButton standardButtons[] = {
    QMessageBox::Yes,     QMessageBox::No,       QMessageBox::Ok,     QMessageBox::Cancel,
    QMessageBox::Abort,   QMessageBox::Retry,    QMessageBox::Ignore, QMessageBox::NoButton,
    QMessageBox::NoToAll, QMessageBox::YesToAll, QMessageBox::Help};
// The rows are matched by index alone, so a table of another length must not compile.
static_assert(std::size(standardButtons) == DialogButtonCount);

QMessageBox::Icon iconOf(DialogSign sign)
{
    switch (sign) {
    case DialogSign::None:
        return QMessageBox::NoIcon;
    case DialogSign::Question:
        return QMessageBox::Question;
    case DialogSign::Error:
        return QMessageBox::Critical;
    case DialogSign::Information:
        return QMessageBox::Information;
    case DialogSign::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QMessageBox* MakeLclQtMessageBox(const DialogDescription& description, const QString& message,
                                 QWidget* owner,
                                 std::array<QPushButton*, DialogButtonCount>& buttons)
{
    auto* box = new QMessageBox(owner);
    // A message box is a window of its own by default; this flag makes it an ordinary child placed
    // inside owner.
    box->setWindowFlags(Qt::Widget);
    // Left to detect the format, Qt would render a message such as "<b>x</b>" as markup instead of
    // showing its characters.
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    box->setIcon(iconOf(TargetOf(description).signs[description.DialogTypeIndex]));

    const std::array<bool, DialogButtonCount> shown = ShownButtons(description);
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!shown[i])
            continue;
        const QString caption = FromUtf8(ShownCaption(description, i));
        if (standardButtons[i] == QMessageBox::NoButton) {
            buttons[i] = box->addButton(caption, QMessageBox::ActionRole);
        } else {
            // Adding by standard button sets the role that Qt orders by; the caption then replaces
            // only the text.
            buttons[i] = box->addButton(standardButtons[i]);
            buttons[i]->setText(caption);
        }
    }
    if (const std::optional<std::size_t> defaultButton = DefaultButtonOf(description))
        box->setDefaultButton(buttons[*defaultButton]);
    return box;
}
