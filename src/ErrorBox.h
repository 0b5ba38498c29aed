#pragma once

#include <QString>

#include <exception>

// The one place where a failure the user meets is shown.
void ShowErrorMessage(const QString& message);

// Shows the error behind an exception that no handler took care of.
void ShowException(const std::exception_ptr& error);
