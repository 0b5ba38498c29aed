#pragma once

#include "DialogAnswers.h"
#include "DialogDescription.h"

#include <QDialog>
#include <QPixmap>

#include <array>
#include <cstddef>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
struct LookRules;

// The dialog that MessageDlg shows for a description in a program built for its target, so that
// it can be seen before the code is pasted. A dialog larger than its screen scrolls inside a
// window that fits, under a line that says so.
class TDialogPreview : public QDialog
{
    Q_OBJECT

public:
    TDialogPreview(const DialogDescription& description, QWidget* owner);

    // The modal result the program gets, as its case label names it ("mrNo").
    QString answer() const { return answerName; }

    // Escape and the close box: a dialog closed with no button to answer gives mrCancel.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutForm(const DialogDescription& description, const QString& shown);
    void showMessageBox(const DialogDescription& description, const QString& shown);
    void showFace(QWidget* face);
    void fitToScreen();
    void keepOnScreen();
    QRect availableArea() const;
    void addButtons(const DialogDescription& description, QWidget* face);
    QPixmap signOf(const DialogDescription& description) const;
    void answerEscape();
    void answerWith(std::size_t button);
    void pressAccessKey(QKeyEvent* event);

    const LookRules& rules;
    const LookAnswers& answers;
    std::array<QPushButton*, DialogButtonCount> buttons{}; // null where not shown
    QPushButton* boxDefault = nullptr;                     // in Qt's message box
    QLabel* tooLarge = nullptr;
    bool messageCut = false; // Qt's message box shows only the start of a long message
    QScrollArea* faceArea = nullptr;
    EscapeAnswer escape;
    QString answerName;
};
