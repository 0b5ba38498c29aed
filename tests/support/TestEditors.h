#pragma once

#include <QFont>
#include <QPlainTextEdit>

#include <memory>

struct EditorSetup
{
    QFont font;
    int viewportWidth;
    bool wrap;
};

// Word wrap at the viewport's width, or none.
inline void setWrapped(QPlainTextEdit& editor, bool wrap)
{
    editor.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// A shown editor without frame or scroll bars, so that its viewport is exactly as wide as asked
// and editors of different kinds get the same width.
template <typename Editor = QPlainTextEdit>
std::unique_ptr<Editor> makeEditor(const EditorSetup& setup, const QString& text, int height = 300)
{
    auto editor = std::make_unique<Editor>();
    editor->setFrameStyle(QFrame::NoFrame);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setFont(setup.font);
    setWrapped(*editor, setup.wrap);
    editor->setPlainText(text);
    editor->resize(setup.viewportWidth, height);
    editor->show();
    return editor;
}
