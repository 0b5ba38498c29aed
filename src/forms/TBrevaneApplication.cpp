#include "TBrevaneApplication.h"

#include "ErrorBox.h"

bool TBrevaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}
