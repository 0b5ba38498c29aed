#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>

// What an error box shows; a question names its default button and the one Escape answers.
struct ErrorBox
{
    QString title{};
    QString text{};
    QString informativeText{};
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

// Shows a box of the error kind, with the error sign, and returns the button that answered it.
QMessageBox::StandardButton ShowErrorBox(const ErrorBox& content, QWidget* parent = nullptr);

// The one place where a failure the user meets is shown.
void ShowErrorMessage(const QString& message);

// Shows the error behind an exception that no handler took care of.
void ShowException(const std::exception_ptr& error);

// Runs the work of an event handler and shows any error it raises; false after an error. A
// handler's exception must not unwind through Qt's signal and event code, which is not written
// to be unwound.
template <typename Work> bool ReportingErrors(Work&& work)
{
    try {
        work();
        return true;
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}
