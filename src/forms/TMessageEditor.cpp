#include "TMessageEditor.h"

#include "BlockText.h"
#include "CaretMoves.h"
#include "EditorLines.h"
#include "PastedText.h"
#include "TRowLayout.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>

#include <cmath>

namespace {

enum class Move {
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    RowStart,
    RowEnd,
    RowDown,
    RowUp,
    PageDown,
    PageUp,
    DocumentStart,
    DocumentEnd
};

struct CaretMove
{
    QKeySequence::StandardKey key;
    Move move;
    QTextCursor::MoveMode mode;
};

constexpr auto keep = QTextCursor::KeepAnchor;
constexpr auto go = QTextCursor::MoveAnchor;

const CaretMove caretMoves[] = {
    {QKeySequence::MoveToNextChar, Move::NextCharacter, go},
    {QKeySequence::SelectNextChar, Move::NextCharacter, keep},
    {QKeySequence::MoveToPreviousChar, Move::PreviousCharacter, go},
    {QKeySequence::SelectPreviousChar, Move::PreviousCharacter, keep},
    {QKeySequence::MoveToNextWord, Move::NextWord, go},
    {QKeySequence::SelectNextWord, Move::NextWord, keep},
    {QKeySequence::MoveToPreviousWord, Move::PreviousWord, go},
    {QKeySequence::SelectPreviousWord, Move::PreviousWord, keep},
    {QKeySequence::MoveToStartOfLine, Move::RowStart, go},
    {QKeySequence::SelectStartOfLine, Move::RowStart, keep},
    {QKeySequence::MoveToEndOfLine, Move::RowEnd, go},
    {QKeySequence::SelectEndOfLine, Move::RowEnd, keep},
    {QKeySequence::MoveToNextLine, Move::RowDown, go},
    {QKeySequence::SelectNextLine, Move::RowDown, keep},
    {QKeySequence::MoveToPreviousLine, Move::RowUp, go},
    {QKeySequence::SelectPreviousLine, Move::RowUp, keep},
    {QKeySequence::MoveToNextPage, Move::PageDown, go},
    {QKeySequence::SelectNextPage, Move::PageDown, keep},
    {QKeySequence::MoveToPreviousPage, Move::PageUp, go},
    {QKeySequence::SelectPreviousPage, Move::PageUp, keep},
    {QKeySequence::MoveToStartOfDocument, Move::DocumentStart, go},
    {QKeySequence::SelectStartOfDocument, Move::DocumentStart, keep},
    {QKeySequence::MoveToEndOfDocument, Move::DocumentEnd, go},
    {QKeySequence::SelectEndOfDocument, Move::DocumentEnd, keep},
};

// Whether a key types its text into a text editor, as Qt decides it.
bool isTypedText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) || c == u'\t';
}

// With Ctrl, Alt or Meta a key is a command rather than typing.
bool typesWith(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers typing =
        Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    return !(modifiers & ~typing);
}

// Characters around the caret that an input method is told of in a long paragraph.
constexpr int surroundingReach = 512;

} // namespace

TMessageEditor::TMessageEditor(QWidget* parent) : QTextEdit(parent)
{
    startAfresh();
    setAcceptRichText(false);
    // As a plain-text editor wraps: a word wider than the row is cut where the row ends.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QObject* child : children()) {
        if (!child->inherits("QWidgetTextControl"))
            continue;
        // Qt's caret blinks by asking where it is, which lays out a long paragraph whole.
        child->installEventFilter(this);
        // Qt scrolls to where it thinks the caret is, which in a long paragraph is its start.
        connect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(followCaretInLongParagraph()));
    }
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (caretInLongParagraph())
            QMetaObject::invokeMethod(this, &TMessageEditor::followCaret, Qt::QueuedConnection);
    });
}

void TMessageEditor::startAfresh()
{
    // Qt deletes the document it made itself when given another; this editor's own it leaves.
    QTextDocument* old = document() && document()->parent() == this ? document() : nullptr;
    auto* text = new QTextDocument(this);
    rows = new TRowLayout(text);
    // Fonts are sized for the screen the editor is on, as in the paragraphs Qt lays out.
    rows->setPaintDevice(viewport());
    text->setDocumentLayout(rows);
    text->setDefaultFont(font());
    setDocument(text);
    // Later, as the event that asked for it may still hold on to it.
    if (old)
        old->deleteLater();
    lastEdit = {};
    caretShown = {};
}

void TMessageEditor::followCaretInLongParagraph()
{
    if (caretInLongParagraph())
        followCaret();
}

bool TMessageEditor::caretInLongParagraph() const
{
    return TRowLayout::isLong(textCursor().block());
}

bool TMessageEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The control's other timer ends a triple click, which must go on to end.
    const bool tripleClickPending =
        sinceDoubleClick.isValid() &&
        sinceDoubleClick.elapsed() < 2 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (event->type() == QEvent::Timer && !tripleClickPending && caretInLongParagraph())
        return true;
    return QTextEdit::eventFilter(watched, event);
}

void TMessageEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    sinceDoubleClick.start();
    QTextEdit::mouseDoubleClickEvent(event);
}

void TMessageEditor::keyPressEvent(QKeyEvent* event)
{
    QString text = event->text();
    if (!text.isEmpty())
        emit keyPress(text);
    const bool changed = text != event->text();
    if (!isReadOnly() && caretInLongParagraph() && editInLongParagraph(event, text, changed)) {
        event->accept();
        return;
    }
    // Qt's own moves between rows find no rows in a long paragraph.
    if (!changed && rows->holdsLongParagraphs() && moveInLongParagraph(event, true)) {
        event->accept();
        return;
    }
    if (!changed) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // A command cannot type another text, so one the handler changes types nothing.
    if (typesWith(event->modifiers()))
        insertPlainText(text);
}

bool TMessageEditor::editInLongParagraph(QKeyEvent* event, const QString& text,
                                         bool changedByHandler)
{
    if (changedByHandler) {
        if (typesWith(event->modifiers()) && !text.isEmpty())
            typeText(text);
        return true;
    }
    if (moveInLongParagraph(event, false))
        return true;
    const QTextDocument& shown = *document();
    const int caret = textCursor().position();
    // Deletes the selection, or else from the caret to `end`.
    const auto deleteTo = [this](EditKind kind, int end) {
        editAtCaret(kind, [end](QTextCursor& c) {
            if (!c.hasSelection())
                c.setPosition(end, keep);
            c.removeSelectedText();
        });
    };
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        editAtCaret(EditKind::Deleting, [](QTextCursor& c) { c.deletePreviousChar(); });
    } else if (event->matches(QKeySequence::Delete)) {
        deleteTo(EditKind::Deleting, NextCaretPosition(shown, caret, QTextLayout::SkipCharacters));
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteTo(EditKind::Separate, NextCaretPosition(shown, caret, QTextLayout::SkipWords));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteTo(EditKind::Separate, PreviousCaretPosition(shown, caret, QTextLayout::SkipWords));
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        deleteTo(EditKind::Separate, rows->rowEnd(caret));
    } else if (isTypedText(*event)) {
        typeText(text);
    } else {
        return false;
    }
    return true;
}

bool TMessageEditor::moveInLongParagraph(QKeyEvent* event, bool onlyAcrossRows)
{
    const auto found = std::find_if(std::begin(caretMoves), std::end(caretMoves),
                                    [&](const CaretMove& m) { return event->matches(m.key); });
    if (found == std::end(caretMoves))
        return false;
    const bool vertical = found->move == Move::RowDown || found->move == Move::RowUp ||
                          found->move == Move::PageDown || found->move == Move::PageUp;
    if (onlyAcrossRows && !vertical)
        return false;
    const QTextDocument& shown = *document();
    const int caret = textCursor().position();
    const int page = std::max(1, int(std::ceil(viewport()->height() / rows->rowPitch())));
    int target = caret;
    switch (found->move) {
    case Move::NextCharacter:
        target = NextCaretPosition(shown, caret, QTextLayout::SkipCharacters);
        break;
    case Move::PreviousCharacter:
        target = PreviousCaretPosition(shown, caret, QTextLayout::SkipCharacters);
        break;
    case Move::NextWord:
        target = NextCaretPosition(shown, caret, QTextLayout::SkipWords);
        break;
    case Move::PreviousWord:
        target = PreviousCaretPosition(shown, caret, QTextLayout::SkipWords);
        break;
    case Move::RowStart:
        target = rows->rowStart(caret);
        break;
    case Move::RowEnd:
        target = rows->rowEnd(caret);
        break;
    case Move::RowDown:
    case Move::RowUp: {
        const int direction = found->move == Move::RowDown ? 1 : -1;
        target = rowAway(direction);
        // Selecting down from the last row selects to the end, and up from the first to the start.
        if (target < 0 && found->mode == keep)
            target = direction > 0 ? shown.characterCount() - 1 : 0;
        break;
    }
    case Move::PageDown:
    case Move::PageUp: {
        // As Qt's editor pages: a page of rows and a page's scroll where there is room for them,
        // or else to the last row there is.
        const int direction = found->move == Move::PageDown ? 1 : -1;
        const int caretRow =
            int((rows->caretRect(caret).top() - shown.documentMargin()) / rows->rowPitch());
        const int rowsThere = direction > 0 ? shown.lineCount() - 1 - caretRow : caretRow;
        if (rowsThere > page) {
            target = rowAway(direction * page);
            verticalScrollBar()->triggerAction(direction > 0 ? QAbstractSlider::SliderPageStepAdd
                                                             : QAbstractSlider::SliderPageStepSub);
        } else {
            target = rowAway(direction * rowsThere);
        }
        break;
    }
    case Move::DocumentStart:
        target = 0;
        break;
    case Move::DocumentEnd:
        target = shown.characterCount() - 1;
        break;
    }
    if (target >= 0)
        moveCaret(target, found->mode);
    verticalMoveEnd = vertical ? textCursor().position() : -1;
    return true;
}

// The position `count` rows below the caret (above it when negative), at the caret's place
// across the rows; -1 where there is no such row.
int TMessageEditor::rowAway(int count)
{
    const int caret = textCursor().position();
    const QRectF at = rows->caretRect(caret);
    if (caret != verticalMoveEnd)
        goalX = at.left();
    const qreal y = at.center().y() + count * rows->rowPitch();
    const qreal margin = document()->documentMargin();
    if (count == 0 || y < margin || y > rows->documentSize().height() - margin)
        return count == 0 ? caret : -1;
    return rows->hitTest(QPointF(goalX, y), Qt::FuzzyHit);
}

void TMessageEditor::moveCaret(int position, QTextCursor::MoveMode mode)
{
    QTextCursor cursor = textCursor();
    // Inside an edit block a cursor does not lay out its paragraph to learn its place.
    cursor.beginEditBlock();
    cursor.setPosition(position, mode);
    cursor.endEditBlock();
    // The view stays where it is as long as it shows the caret.
    const int down = verticalScrollBar()->value();
    const int across = horizontalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(down);
    horizontalScrollBar()->setValue(across);
    followCaret();
}

void TMessageEditor::typeText(const QString& text)
{
    editAtCaret(textCursor().hasSelection() ? EditKind::Separate : EditKind::Typing,
                [&](QTextCursor& c) { c.insertText(text); });
}

void TMessageEditor::editAtCaret(EditKind kind, const std::function<void(QTextCursor&)>& edit)
{
    QTextCursor cursor = textCursor();
    const bool joins = kind != EditKind::Separate && kind == lastEdit.kind &&
                       document()->revision() == lastEdit.revision &&
                       cursor.position() == lastEdit.position && !cursor.hasSelection();
    if (joins)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    edit(cursor);
    cursor.endEditBlock();
    lastEdit = {kind, document()->revision(), textCursor().position()};
    followCaret();
}

void TMessageEditor::followCaret()
{
    const QRectF caret = rows->caretRect(textCursor().position()).adjusted(-5, 0, 5, 0);
    QScrollBar* down = verticalScrollBar();
    if (caret.top() < down->value())
        down->setValue(int(caret.top()));
    else if (caret.bottom() > down->value() + viewport()->height())
        down->setValue(int(std::ceil(caret.bottom() - viewport()->height())));
    QScrollBar* across = horizontalScrollBar();
    if (caret.left() < across->value())
        across->setValue(int(caret.left()));
    else if (caret.right() > across->value() + viewport()->width())
        across->setValue(int(std::ceil(caret.right() - viewport()->width())));
    showCaret();
}

// Shows the caret this editor draws where it is now, and no longer where it was.
void TMessageEditor::showCaret()
{
    viewport()->update(caretShown);
    caretShown = rows->caretRect(textCursor().position())
                     .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
                     .toAlignedRect();
    viewport()->update(caretShown);
}

void TMessageEditor::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    if (!hasFocus() || isReadOnly() || !caretInLongParagraph())
        return;
    QPainter painter(viewport());
    const QRectF caret =
        rows->caretRect(textCursor().position())
            .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.fillRect(caret, palette().color(QPalette::Text));
}

// Dead keys, compose sequences and input methods deliver typed text here rather than as keys.
void TMessageEditor::inputMethodEvent(QInputMethodEvent* event)
{
    QString text = event->commitString();
    if (!text.isEmpty()) {
        emit keyPress(text);
        if (text != event->commitString())
            event->setCommitString(text, event->replacementStart(), event->replacementLength());
    }
    if (isReadOnly() || !caretInLongParagraph() ||
        (event->commitString().isEmpty() && event->replacementLength() == 0)) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    editAtCaret(EditKind::Separate, [&](QTextCursor& c) {
        c.removeSelectedText();
        if (event->replacementLength() > 0) {
            c.setPosition(c.position() + event->replacementStart());
            c.setPosition(c.position() + event->replacementLength(), keep);
        }
        c.insertText(event->commitString());
    });
    // What is still being composed goes on as Qt shows it.
    if (!event->preeditString().isEmpty() ||
        !textCursor().block().layout()->preeditAreaText().isEmpty()) {
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&composing);
    }
    event->accept();
}

QVariant TMessageEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (!caretInLongParagraph())
        return QTextEdit::inputMethodQuery(query);
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int caret = cursor.position() - block.position();
    const int start = std::max(0, caret - surroundingReach);
    const int end = std::min(block.length() - 1, caret + surroundingReach);
    const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const ParagraphReader read = BlockReader(block);
    const auto text = [&](int from, int to) { return read(from, to - from); };
    switch (query) {
    case Qt::ImCursorRectangle:
        return rows->caretRect(cursor.position()).translated(scrolled);
    case Qt::ImAnchorRectangle:
        return rows->caretRect(cursor.anchor()).translated(scrolled);
    case Qt::ImSurroundingText:
        return text(start, end);
    case Qt::ImCursorPosition:
        return caret - start;
    case Qt::ImAnchorPosition:
        return std::clamp(cursor.anchor() - block.position(), start, end) - start;
    case Qt::ImTextBeforeCursor:
        return text(start, caret);
    case Qt::ImTextAfterCursor:
        return text(caret, end);
    default:
        return QTextEdit::inputMethodQuery(query);
    }
}

QMimeData* TMessageEditor::createMimeDataFromSelection() const
{
    return ExactMimeData(textCursor());
}

void TMessageEditor::insertFromMimeData(const QMimeData* source)
{
    InsertPastedText(source,
                     [this](const QMimeData& read) { QTextEdit::insertFromMimeData(&read); });
}
