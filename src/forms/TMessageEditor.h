#pragma once

#include <QTextEdit>

// The plain-text editor of the message. It asks its window about each text about to be typed, by
// a key or an input method's commit, and types the text the window answers. Its copies and drags
// carry its characters exactly, and it pastes as InsertPastedText does.
class TMessageEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit TMessageEditor(QWidget* parent = nullptr);

signals:
    // A handler may change the text, or empty it to type nothing.
    void keyPress(QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};
