#include "TBrevaneApplication.h"

#include "EditorAccessible.h"
#include "ErrorBox.h"
#include "NamedListAccessible.h"
#include "TStyleLibrary.h"

#include <QAccessible>

TBrevaneApplication::TBrevaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt takes the name from the program file otherwise, "brevane" as the menu entry starts it.
    // The display name follows the name; set on its own, Qt would append it to every window's
    // title.
    setApplicationName(QStringLiteral("Brevane"));
    QAccessible::installFactory(NamedListAccessible);
    QAccessible::installFactory(EditorAccessible);
}

bool TBrevaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void ApplyStartupStyle(const QString& name)
{
    if (TStyleLibrary().apply(*qApp, name))
        return;
    ShowErrorBox({.title = QStringLiteral("Error"),
                  .text = QStringLiteral("Style '%1' not found").arg(name),
                  .buttons = QMessageBox::Close});
}
