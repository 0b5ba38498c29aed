/*
 * Gives assistive technology access to an editor's text, caret, selection and character boxes
 * through Qt's accessibility interfaces. Incoming offsets count code points, while QTextCursor and
 * the layouts count UTF-16 units, so a request passes through positionAt on the way in and its
 * answer through offsetAt on the way out; the private helpers work in positions only. Text queries
 * find a unit with rangeAt and return it through reported, and geometry queries rest on drawnBox.
 * Nothing is cached here: each answer is computed from the editor's current document and scroll
 * position.
 */
#include "EditorAccessible.h"

#include "EditorLines.h"
#include "TWrappingEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QGlyphRun>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace {

using Range = std::pair<int, int>; // document positions, first and past the last

class TEditorAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    explicit TEditorAccessible(TWrappingEditor* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a void pointer, so the cast to the exact base matters: with several bases,
        // each interface lies at its own address within the object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A read-only editor does not offer the editing interface, in keeping with the state
        // reported below.
        if (type == QAccessible::EditableTextInterface && !editor()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        state.readOnly = editor()->isReadOnly();
        state.editable = !state.readOnly;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return ExactText(*editor());
        return QAccessibleWidget::text(kind);
    }

    // Selection and caret.
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        const QTextCursor caret = editor()->textCursor();
        const bool selected = index == 0 && caret.hasSelection();
        *startOffset = selected ? offsetAt(caret.selectionStart()) : 0;
        *endOffset = selected ? offsetAt(caret.selectionEnd()) : 0;
    }
    int selectionCount() const override { return editor()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor caret = editor()->textCursor();
        caret.clearSelection();
        editor()->setTextCursor(caret);
    }
    // The anchor goes to the start and the caret to the end, so a start greater than the end
    // selects backwards. An index other than 0 is ignored, as the editor has one selection at
    // most.
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index != 0)
            return;
        QTextCursor caret = editor()->textCursor();
        caret.setPosition(positionAt(startOffset));
        caret.setPosition(positionAt(endOffset), QTextCursor::KeepAnchor);
        editor()->setTextCursor(caret);
    }
    int cursorPosition() const override { return offsetAt(editor()->textCursor().position()); }
    void setCursorPosition(int offset) override
    {
        QTextCursor caret = editor()->textCursor();
        caret.setPosition(positionAt(offset));
        editor()->setTextCursor(caret);
    }

    // Text.
    QString text(int startOffset, int endOffset) const override
    {
        return textOf({positionAt(startOffset), positionAt(endOffset)});
    }
    int characterCount() const override { return offsetAt(end()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return reported(rangeAt(positionAt(offset), boundary), startOffset, endOffset);
    }
    // Finds the unit around the offset, then the unit that holds the character just before it. In
    // "one two", the word at offset 5 is 4 to 7, and the character before it is the space at 3, so
    // the answer is 3 to 4. Nothing stands before a unit that starts at 0, so the answer there is
    // empty.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        const int first = rangeAt(positionAt(offset), boundary).first;
        if (first == 0)
            return reported({0, 0}, startOffset, endOffset);
        return reported(rangeAt(previousPlace(first), boundary), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        // The end of a range is one past its last character, so it is also where the following
        // unit is looked up. In "one two", offset 1 gives the word 0 to 3, and the lookup at 3
        // gives the space.
        const int last = rangeAt(positionAt(offset), boundary).second;
        if (last >= end())
            return reported({end(), end()}, startOffset, endOffset);
        return reported(rangeAt(last, boundary), startOffset, endOffset);
    }

    // Where characters are drawn.
    QRect characterRect(int offset) const override
    {
        // Rounding outwards keeps the whole character inside the box. A character without a box,
        // such as a paragraph's end, gives an empty rectangle, which must not be mapped to the
        // screen or it would gain a place there.
        const QRect box = drawnBox(positionAt(offset)).toAlignedRect();
        return box.isNull() ? QRect()
                            : QRect(editor()->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPointF inView = editor()->viewport()->mapFromGlobal(point);
        // Qt's hit test finds the paragraph; within it, the character is the one whose box holds
        // the point, which Qt can miss by a character in right-to-left text.
        const QTextBlock block = editor()->cursorForPosition(inView.toPoint()).block();
        const QTextLayout& layout = laidOut(block);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine row = layout.lineAt(i);
            for (int inBlock = row.textStart(); inBlock < row.textStart() + row.textLength();
                 ++inBlock) {
                const int position = block.position() + inBlock;
                if (drawnBox(position).contains(inView))
                    return offsetAt(position);
            }
        }
        // The hit test gives the nearest paragraph even for a point beside or below the text, so
        // such a point ends here, in no character's box.
        return -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Q_UNUSED(endIndex);
        // Where the editor scrolls to show a caret at the start; the caret stays where it is.
        QTextCursor start(editor()->document());
        start.setPosition(positionAt(startIndex));
        const QTextCursor caret = editor()->textCursor();
        editor()->setTextCursor(start);
        const QPoint shown(editor()->horizontalScrollBar()->value(),
                           editor()->verticalScrollBar()->value());
        // Putting the caret back can scroll the view to it again, so the scroll bars are set to
        // the saved values only after this.
        editor()->setTextCursor(caret);
        editor()->horizontalScrollBar()->setValue(shown.x());
        editor()->verticalScrollBar()->setValue(shown.y());
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // Plain text has the same attributes throughout.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editing, each an undo step as if typed.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // A cursor of its own leaves the user's selection unset by this edit; Qt moves the
        // editor's caret along with the text. Inserting over a selection removes it first, so
        // empty text deletes, and equal offsets only insert.
        QTextCursor range(editor()->document());
        range.setPosition(positionAt(startOffset));
        range.setPosition(positionAt(endOffset), QTextCursor::KeepAnchor);
        range.insertText(text);
    }

private:
    // The constructor accepts nothing but a TWrappingEditor, which is what makes this cast valid.
    TWrappingEditor* editor() const { return static_cast<TWrappingEditor*>(widget()); }
    const QTextDocument& document() const { return *editor()->document(); }

    // Qt lays out a paragraph on first asking for its place.
    const QTextLayout& laidOut(const QTextBlock& block) const
    {
        // The rectangle itself is not used. Without the call, a paragraph that was never shown
        // could have no rows to look at.
        document().documentLayout()->blockBoundingRect(block);
        return *block.layout();
    }

    // The position after the last character; the document's closing paragraph mark is none.
    int end() const { return document().characterCount() - 1; }

    // Offsets count characters, positions UTF-16 units: a character beyond the Basic
    // Multilingual Plane takes two.
    int offsetAt(int position) const
    {
        // Starts from the position and takes off one for each low surrogate before it. With "a",
        // an emoji and "b", the "b" is at position 3 and offset 2. A paragraph's end counts as one
        // in both systems.
        int offset = position;
        for (QTextBlock block = document().firstBlock();
             block.isValid() && block.position() < position; block = block.next()) {
            const QString text = block.text();
            // The last paragraph visited is counted only up to the position; earlier ones are
            // counted whole.
            const int inBlock = std::min(int(text.size()), position - block.position());
            offset -= int(std::count_if(text.begin(), text.begin() + inBlock,
                                        [](QChar c) { return c.isLowSurrogate(); }));
        }
        return offset;
    }
    // The reverse of offsetAt, found by counting from the start of the document. A negative offset
    // becomes 0 and one past the text becomes end(), so callers get a position inside the
    // document.
    int positionAt(int offset) const
    {
        if (offset < 0)
            return 0;
        int counted = 0;
        for (QTextBlock block = document().firstBlock(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            int position = 0;
            for (; position < text.size() && counted < offset; ++position) {
                if (!text[position].isLowSurrogate())
                    ++counted;
            }
            // The count is reached on a high surrogate, which leaves the position between the
            // halves of a pair. With "a", an emoji and "b", offset 2 stops at position 2 and this
            // step moves it to 3.
            if (position < text.size() && text[position].isLowSurrogate())
                ++position;
            if (counted == offset)
                return block.position() + position;
            // With paragraphs "ab" and "c", offset 3 is not reached in the first, where the count
            // is 2; its end makes 3, and the answer is the start of "c".
            ++counted; // the paragraph's end
        }
        return end();
    }
    // Needs a position above 0; textBeforeOffset returns early when there is nothing before the
    // unit. A surrogate pair is stepped over whole.
    int previousPlace(int position) const
    {
        return position -
               (position >= 2 && document().characterAt(position - 1).isLowSurrogate() ? 2 : 1);
    }

    QString textOf(Range range) const
    {
        QTextCursor selection(editor()->document());
        // QTextCursor refuses a position outside the document and stays where it was, so both ends
        // are brought into range first.
        selection.setPosition(std::clamp(range.first, 0, end()));
        selection.setPosition(std::clamp(range.second, 0, end()), QTextCursor::KeepAnchor);
        return ExactText(selection);
    }
    QString reported(Range range, int* startOffset, int* endOffset) const
    {
        *startOffset = offsetAt(range.first);
        *endOffset = offsetAt(range.second);
        return textOf(range);
    }

    // The unit that holds a position, as document positions. Words, sentences and rows are sought
    // within one paragraph, so none of them runs on into the next.
    Range rangeAt(int position, QAccessible::TextBoundaryType boundary) const
    {
        const QTextBlock block = document().findBlock(position);
        const int inBlock = position - block.position();
        switch (boundary) {
        case QAccessible::CharBoundary:
            // A surrogate pair is one character and is taken whole. At the end of the text, the
            // limit makes the range empty.
            return {
                position,
                std::min(end(),
                         position + (document().characterAt(position).isHighSurrogate() ? 2 : 1))};
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary
                                           ? QTextBoundaryFinder::Word
                                           : QTextBoundaryFinder::Sentence,
                                       block.text());
            finder.setPosition(inBlock);
            const int first = finder.isAtBoundary() ? inBlock : int(finder.toPreviousBoundary());
            // Looking backwards moved the finder, so it is set to the position again before
            // looking forwards.
            finder.setPosition(inBlock);
            const int next = int(finder.toNextBoundary());
            // The finder answers -1 when it has no boundary to go to; that becomes the paragraph's
            // start or the end of its text. The block's length includes its separator, hence the
            // one taken off.
            return {block.position() + std::max(first, 0),
                    block.position() + (next < 0 ? block.length() - 1 : next)};
        }
        case QAccessible::LineBoundary: {
            // A line is a row as wrapped on screen, so a paragraph shown in three rows has three
            // lines.
            const QTextLine row = laidOut(block).lineForTextPosition(inBlock);
            if (!row.isValid())
                return {block.position(), block.position() + block.length() - 1};
            return {block.position() + row.textStart(),
                    block.position() + row.textStart() + row.textLength()};
        }
        case QAccessible::ParagraphBoundary:
            // The separator belongs to the paragraph it closes: "ab" and "c" give 0 to 3 and 3 to
            // 4. The last paragraph stops at end(), since its closing mark is not text.
            return {block.position(), std::min(end(), block.position() + block.length())};
        case QAccessible::NoBoundary:
            break;
        }
        return {0, end()};
    }

    // The box a character is drawn in, in the viewport: its glyphs' advances across, its row's
    // height down.
    QRectF drawnBox(int position) const
    {
        if (position < 0 || position >= end())
            return {};
        const QTextBlock block = document().findBlock(position);
        const int inBlock = position - block.position();
        const QTextLine row = laidOut(block).lineForTextPosition(inBlock);
        // A paragraph's separator has a position but no box.
        if (!row.isValid() || inBlock >= block.length() - 1)
            return {};
        QRectF across;
        // One character can be drawn with several glyphs, so their boxes are united. The height of
        // 1 is a placeholder: only the horizontal extent counts until the row's height is put in
        // at the end.
        for (const QGlyphRun& run : row.glyphRuns(inBlock, 1)) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                across |= QRectF(places[i].x(), 0, advances[i].x(), 1);
        }
        // A character whose glyph it shares with others (a ligature) has its part of it, between
        // its caret places, and one without a glyph (a tab) the gap it leaves.
        const int after = inBlock + (block.text()[inBlock].isHighSurrogate() ? 2 : 1);
        // Both sides must be places where a caret can stand. Inside a cluster, such as a letter
        // with a combining mark, they are not, and the glyph boxes are kept.
        if (block.layout()->isValidCursorPosition(inBlock) &&
            block.layout()->isValidCursorPosition(after)) {
            const qreal from = row.cursorToX(inBlock);
            const qreal to = row.cursorToX(after);
            // In right-to-left text the caret after a character lies to its left, hence the
            // smaller edge and the absolute width.
            const QRectF between(std::min(from, to), 0, std::abs(to - from), 1);
            // For a ligature drawn from 0 to 12 with a caret place at 6, the second letter's gap
            // of 6 to 12 lies within the glyph and replaces it. The half pixel allows for
            // rounding. A gap outside the glyph boxes, possible where the text changes direction,
            // is not used.
            if (across.width() <= 0 ||
                (between.width() > 0 && across.adjusted(-0.5, 0, 0.5, 0).contains(between)))
                across = between;
        }
        // The caret's place shows where the editor draws this paragraph's row.
        QTextCursor at(editor()->document());
        at.setPosition(position);
        const QRect caret = editor()->cursorRect(at);
        // The row measures from its own layout and cursorRect from the viewport, scrolling
        // included; their difference at one caret place carries the box over. A caret at 14 whose
        // row place is 10 shifts the box by 4.
        const qreal dx = caret.x() - row.cursorToX(inBlock);
        return QRectF(across.x() + dx, caret.y(), across.width(), row.height());
    }
};

} // namespace

// Has the signature of a QAccessible interface factory. Null for an object of another class leaves
// it to Qt's other factories.
QAccessibleInterface* EditorAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    auto* editor = qobject_cast<TWrappingEditor*>(object);
    return editor ? new TEditorAccessible(editor) : nullptr;
}
