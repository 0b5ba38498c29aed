/*
 * Shows failures in message boxes that block until answered. An exception goes from ShowException,
 * which picks its text, through ShowErrorMessage, which completes the sentence, to ShowErrorBox.
 */
#include "ErrorBox.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <stdexcept>

QMessageBox::StandardButton ShowErrorBox(const ErrorBox& content, QWidget* parent)
{
    QMessageBox box(QMessageBox::Critical, content.title, content.text, content.buttons, parent);
    box.setInformativeText(content.informativeText);
    // NoButton leaves the choice to QMessageBox.
    if (content.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(content.defaultButton);
    if (content.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(content.escapeButton);
    // The caption is fixed; a translated standard text would not be the program's own.
    if (QAbstractButton* close = box.button(QMessageBox::Close))
        close->setText(QStringLiteral("Close"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowErrorMessage(const QString& message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    ShowErrorBox({.title = QCoreApplication::applicationName(), .text = text});
}

void ShowException(const std::exception_ptr& error)
{
    try {
        // Rethrowing is the way to reach the exception's type; `error` must not be null, for which
        // std::rethrow_exception has no defined behaviour.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown error"));
    }
}
