/*
 * Shows failures in a modal critical box; an exception is rethrown to reach its text, then takes
 * the same path as a plain message.
 */
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <stdexcept>

void ShowErrorMessage(const QString& message)
{
    // "Disk full" is shown as "Disk full."; a final full stop is not doubled.
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void ShowException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown error"));
    }
}
