#pragma once

#include <QString>

#include <exception>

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
