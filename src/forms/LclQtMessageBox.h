#pragma once

#include "DialogDescription.h"
#include "DialogTables.h"

#include <array>
#include <cstddef>

class QMessageBox;
class QPushButton;
class QWidget;

// Qt's own message box, set up as the LCL's Qt widget set sets it up for MessageDlg and
// QuestionDlg: each button added in the call's order with its standard role, or as an action
// where Qt has none, under the LCL's caption; the default named; the sign Qt's. Qt places the
// parts and orders the buttons by role as the desktop's style says. The box is a child of owner,
// and buttons receives the button of each shown row.
QMessageBox* MakeLclQtMessageBox(const DialogDescription& description, const QString& message,
                                 QWidget* owner,
                                 std::array<QPushButton*, DialogButtonCount>& buttons);
