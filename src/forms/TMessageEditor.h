#pragma once

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

class TRowLayout;

// The plain-text editor of the message. It asks its window about each text about to be typed, by
// a key or an input method's commit, and types the text the window answers. Its copies and drags
// carry its characters exactly, and it pastes as InsertPastedText does.
//
// A paragraph of megabytes takes no longer to edit than a short one: its document layout keeps
// it in pieces, and inside it the editor moves and draws the caret and makes the usual edits
// itself, since Qt's own text cursor lays out the whole paragraph for each of them.
class TMessageEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit TMessageEditor(QWidget* parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Empties the editor and its undo history and gives back the memory they held, which a
    // cleared document keeps for the text and undo steps it once had.
    void startAfresh();

signals:
    // A handler may change the text, or empty it to type nothing.
    void keyPress(QString& text);

private slots:
    void followCaretInLongParagraph();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How an edit joins the one before it into one undo step: typing at the caret joins the typing
    // before it, and deleting there the deleting before it, as Qt's own editing mostly does.
    enum class EditKind { Typing, Deleting, Separate };

    bool caretInLongParagraph() const;
    bool editInLongParagraph(QKeyEvent* event, const QString& text, bool changedByHandler);
    // Moves the caret as the key asks, if it is a move (between rows only, when asked).
    bool moveInLongParagraph(QKeyEvent* event, bool onlyAcrossRows);
    void editAtCaret(EditKind kind, const std::function<void(QTextCursor&)>& edit);
    void typeText(const QString& text);
    void moveCaret(int position, QTextCursor::MoveMode mode);
    int rowAway(int count);
    void followCaret();
    void showCaret();

    TRowLayout* rows;
    struct
    {
        EditKind kind = EditKind::Separate;
        int revision = -1;
        int position = -1;
    } lastEdit;
    // The caret's place across a row when moving up and down, and where that move left it.
    qreal goalX = 0;
    int verticalMoveEnd = -1;
    QElapsedTimer sinceDoubleClick;
    QRect caretShown;
};
