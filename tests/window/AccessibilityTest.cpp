/*
 * Checks what a screen reader and a user without a mouse get from the main window. Names, roles
 * and states are read through Qt's accessibility interfaces, and keys are sent to whatever control
 * holds the focus, so the tests depend on the window's tab order. The later tests compare the
 * editors' accessible text with what is drawn. Two ways of counting meet there: Qt's strings and
 * cursors count UTF-16 units, the interface under test counts code points, and characterOffset and
 * toUcs4 lead from the first to the second.
 */
#include "TWindowFixture.h"

#include "EditorLines.h"
#include "NamedCase.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <functional>
#include <ostream>

namespace {

QWidget* focused()
{
    return QApplication::focusWidget();
}

// Presses the key where the keyboard focus is, as often as asked.
void press(Qt::Key key, int times = 1)
{
    // The focus is looked up again for each press, so two Tabs move on by two controls instead of
    // both going to the first.
    for (int i = 0; i < times; ++i)
        QTest::keyClick(focused(), key);
}

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

// One expectation: the control's object name, then the name and the role that a screen reader must
// be given for it.
struct Labelled
{
    const char* control;
    const char* name;
    QAccessible::Role role;
};

// GoogleTest finds this by the argument's type and prints the object name in its messages;
// otherwise it would show the bytes of the struct.
void PrintTo(const Labelled& l, std::ostream* os)
{
    *os << l.control;
}

const Labelled labelledControls[] = {
    {"Memo1", "Message", QAccessible::EditableText},
    {"Memo2", "Code", QAccessible::EditableText},
    {"Button11", "Preview", QAccessible::Button},
    {"Button13", "Read Code", QAccessible::Button},
    {"RadioGroup1", "Dialog type", QAccessible::Grouping},
    {"GroupBox1", "Buttons", QAccessible::Grouping},
};

class AccessibleNames : public TWindowFixture, public testing::WithParamInterface<Labelled>
{
};

TEST_P(AccessibleNames, ScreenReadersGetTheControlsNameAndRole)
{
    QWidget* widget = control(GetParam().control);
    // The lookup only records a failure and returns null, so the test has to stop here before it
    // uses the pointer.
    ASSERT_TRUE(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
    EXPECT_EQ(accessible->role(), GetParam().role);
}

INSTANTIATE_TEST_SUITE_P(Controls, AccessibleNames, testing::ValuesIn(labelledControls));

// A list is announced by its label's name, with its entry as its value, and it keeps its label
// and its popup list.
using LabelledLists = TWindowFixture;

TEST_F(LabelledLists, AreNamedByTheirLabels)
{
    for (const auto& [list, name] :
         {std::pair("ComboBox1", "Code for"), std::pair("ComboBox2", "Default button")}) {
        auto* widget = qobject_cast<QComboBox*>(control(list));
        ASSERT_TRUE(widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_EQ(accessible->text(QAccessible::Value), widget->currentText());
        // All labels related to the list are collected, so that a missing label and a second one
        // both fail the comparison with a single name.
        QStringList labels;
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
            labels += label->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{name}) << list;
        ASSERT_EQ(accessible->childCount(), 1);
        EXPECT_EQ(accessible->child(0)->object(), static_cast<QObject*>(widget->view()));
    }
    // The name stays as the entry changes.
    QComboBox* targets = control<QComboBox>("ComboBox1");
    ChooseInList(targets, "Lazarus, GTK2");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(targets)->text(QAccessible::Name), "Code for");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(targets)->text(QAccessible::Value),
              "Lazarus, GTK2");
}

using KeyboardUse = TWindowFixture;

TEST_F(KeyboardUse, ChoicesAreReadOutWithTheirCaptionsAndStates)
{
    const QList<QAbstractButton*> choices =
        control("RadioGroup1")->findChildren<QAbstractButton*>() +
        control("GroupBox1")->findChildren<QAbstractButton*>();
    // The exact count keeps the loop below from passing over an empty or shortened list. It has to
    // follow when a choice is added to either group or taken away.
    ASSERT_EQ(choices.size(), 16);
    for (QAbstractButton* choice : choices) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(choice);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), choice->text());
        EXPECT_EQ(bool(accessible->state().checked), choice->isChecked())
            << choice->text().toStdString();
    }
    // The search reaches into the About box as well, since that is a child of the form. The
    // pattern keeps to names such as Button2 and so leaves out its OKButton.
    for (QPushButton* command :
         form->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^Button\\d+$"))))
        EXPECT_EQ(accessibleName(command), command->text());
}

// A check box the user reaches with the keyboard, and what its state is seen by.
struct Toggle
{
    const char* box;
    std::function<bool(QWidget* form)> effect; // true while the box is checked
};

void PrintTo(const Toggle& t, std::ostream* os)
{
    *os << t.box;
}

// A free function, as the table below is built outside any fixture and its entries are given only
// the form.
bool isChecked(QWidget* form, const char* name)
{
    return form->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
}

QPlainTextEdit* messageEditor(QWidget* form)
{
    return form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

// Most effects here are just the box's own mark. CheckBox12 and CheckBox13 are judged by the
// message editor instead: by its wrapping, and by whether Tab stays in the text, hence the
// negation.
const Toggle toggles[] = {
    {"CheckBox1", [](QWidget* f) { return isChecked(f, "CheckBox1"); }},
    {"CheckBox3", [](QWidget* f) { return isChecked(f, "CheckBox3"); }},
    {"CheckBox11", [](QWidget* f) { return isChecked(f, "CheckBox11"); }},
    {"CheckBox12",
     [](QWidget* f) { return messageEditor(f)->lineWrapMode() == QPlainTextEdit::WidgetWidth; }},
    {"CheckBox13", [](QWidget* f) { return !messageEditor(f)->tabChangesFocus(); }},
    {"CheckBox14", [](QWidget* f) { return isChecked(f, "CheckBox14"); }},
};

class SpaceToggles : public TWindowFixture, public testing::WithParamInterface<Toggle>
{
};

TEST_P(SpaceToggles, TheFocusedBoxAndWhatItControls)
{
    QAbstractButton* box = button(GetParam().box);
    ASSERT_TRUE(box);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), box);
    // The starting state is read, not assumed, so the same test serves boxes that start checked
    // and boxes that do not. The effect must agree with the mark before the first key, or the
    // later comparisons would mean little.
    const bool before = box->isChecked();
    ASSERT_EQ(GetParam().effect(form.get()), before);

    press(Qt::Key_Space);
    EXPECT_EQ(box->isChecked(), !before);
    EXPECT_EQ(GetParam().effect(form.get()), !before);
    // The second press has to undo the first, which shows that the effect follows the box both
    // ways.
    press(Qt::Key_Space);
    EXPECT_EQ(box->isChecked(), before);
    EXPECT_EQ(GetParam().effect(form.get()), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SpaceToggles, testing::ValuesIn(toggles));

// A walk starts from the item that has the focus when the window opens, since the test sets none
// itself. Another first focus or another order of the items changes what these rows must expect.
struct ArrowWalk : NamedRow
{
    std::vector<Qt::Key> keys;
    const char* chosen;
};

const ArrowWalk arrowWalks[] = {
    {"DownPicksTheNext", {Qt::Key_Down}, "Warning"},
    {"UpPicksThePrevious", {Qt::Key_Up}, "Error"},
    {"UpToTheTop", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, "Confirmation"},
    {"BackAndForth", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, "Error"},
};

class DialogTypeArrows : public TWindowFixture, public testing::WithParamInterface<ArrowWalk>
{
};

TEST_P(DialogTypeArrows, ChooseTheTypeThatIsGenerated)
{
    for (Qt::Key key : GetParam().keys)
        press(key);

    const QList<QRadioButton*> items = control("RadioGroup1")->findChildren<QRadioButton*>();
    // Counted because the checks inside the loop are passed over when no item is checked; the
    // count also catches two items checked at once.
    int checked = 0;
    for (QRadioButton* item : items) {
        if (!item->isChecked())
            continue;
        ++checked;
        EXPECT_EQ(item->text(), QString::fromLatin1(GetParam().chosen));
        EXPECT_EQ(focused(), item);
    }
    EXPECT_EQ(checked, 1);

    // The item's caption doubles as the end of the generated constant: "Warning" must appear in
    // the code as "mtWarning, [".
    click("Button2");
    EXPECT_TRUE(memo("Memo2")->toPlainText().contains(
        QStringLiteral("mt%1, [").arg(QString::fromLatin1(GetParam().chosen))))
        << memo("Memo2")->toPlainText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Walks, DialogTypeArrows, testing::ValuesIn(arrowWalks), NamedCase());

// The numbers of Tabs spell out the window's tab order, so a control added or moved between these
// stops changes them. The focus is asserted at the later stops, so that a wrong count ends the
// test there instead of typing into another control.
TEST_F(KeyboardUse, ADialogDescribedWithKeysAloneIsGenerated)
{
    press(Qt::Key_Down); // "Warning"
    press(Qt::Key_Tab);  // "Yes"
    press(Qt::Key_Space);
    press(Qt::Key_Tab, 2); // "OK"
    press(Qt::Key_Space);
    press(Qt::Key_Tab, 10); // past "Read Code"
    ASSERT_EQ(focused(), messageEditor());
    QTest::keyClicks(focused(), "Hi");
    // Tab leaves the message editor here because CheckBox13 starts unchecked; were it checked, the
    // Tabs would be typed into the message.
    press(Qt::Key_Tab, 4);
    ASSERT_EQ(focused(), button("CheckBox14"));
    press(Qt::Key_Space);
    press(Qt::Key_Tab, 6);
    ASSERT_EQ(focused(), button("Button2"));
    press(Qt::Key_Space);

    EXPECT_EQ(memo("Memo2")->toPlainText(), "Case MessageDlg ('Hi', \n"
                                            "mtWarning, [mbYes], 0) of \n"
                                            "  mrYes:\n"
                                            "    begin\n"
                                            "    end;\n"
                                            "end;\n");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), memo("Memo2"));
}

// What the user sees or gets after a command.
struct Seen
{
    QString message;
    QString code;
    QString clipboard;
    bool windowShown;
    bool aboutShown;
    qsizetype shellRequests;
};

// A command run from the keyboard, with or without code in the code view beforehand.
struct Command
{
    // The row's codeShown is set where the command needs code to work on, or where an empty code
    // view would make its check pass without the command doing anything.
    const char* button;
    bool codeShown;
    std::function<bool(const Seen&)> done;
};

void PrintTo(const Command& c, std::ostream* os)
{
    *os << c.button;
}

// Each check has to be false before the command runs. Button2 therefore starts without code, and
// Button9 starts with some, as it must leave the view empty. Button3 also asks that the code is
// not empty, because an empty view would equal the cleared clipboard.
const Command commands[] = {
    {"Button2", false, [](const Seen& s) { return s.code.startsWith("MessageDlg ('Keyboard', "); }},
    {"Button7", true, [](const Seen& s) { return s.message.isEmpty(); }},
    {"Button8", true, [](const Seen& s) { return s.clipboard == "Keyboard"; }},
    {"Button3", true, [](const Seen& s) { return !s.code.isEmpty() && s.clipboard == s.code; }},
    {"Button10", true, [](const Seen& s) { return s.shellRequests == 1; }},
    {"Button9", true, [](const Seen& s) { return s.code.isEmpty(); }},
    {"Button6", true, [](const Seen& s) { return s.aboutShown && s.windowShown; }},
    {"Button1", true, [](const Seen& s) { return !s.windowShown; }},
};

class SpaceRuns : public TWindowFixture, public testing::WithParamInterface<Command>
{
};

TEST_P(SpaceRuns, TheFocusedCommand)
{
    messageEditor()->setPlainText("Keyboard");
    if (GetParam().codeShown)
        click("Button2");
    // Text left on the clipboard by an earlier step could pass for the command's own result.
    QGuiApplication::clipboard()->clear();

    QAbstractButton* command = button(GetParam().button);
    ASSERT_TRUE(command);
    command->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), command);
    press(Qt::Key_Space);

    // The values follow the order of the fields in Seen. They can be read after Button1 too, since
    // the form that it hides still exists and is owned by the fixture.
    const Seen seen{messageEditor()->toPlainText(),
                    memo("Memo2")->toPlainText(),
                    QGuiApplication::clipboard()->text(),
                    form->isVisible(),
                    about->isVisible(),
                    launcher.requests.size()};
    EXPECT_TRUE(GetParam().done(seen))
        << "message: " << seen.message.toStdString() << "\ncode: " << seen.code.toStdString()
        << "\nclipboard: " << seen.clipboard.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, SpaceRuns, testing::ValuesIn(commands));

class AboutBoxKeys : public TWindowFixture, public testing::WithParamInterface<Qt::Key>
{
};

TEST_P(AboutBoxKeys, OkHasTheFocusAndTheKeyHidesTheBox)
{
    button("Button6")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    // The button is looked up in the box, but the key goes to the application's focus, so the test
    // must wait for the focus to change windows before it presses anything.
    QWidget* ok = about->findChild<QWidget*>(QStringLiteral("OKButton"));
    // The box becomes the active window, and its OK the focus, once the platform says so.
    ASSERT_TRUE(QTest::qWaitFor([ok] { return focused() == ok; }))
        << (focused() ? focused()->objectName().toStdString() : "no focus");
    EXPECT_EQ(accessibleName(ok), "OK");

    press(GetParam());
    EXPECT_FALSE(about->isVisible());
}

// Qt tells the main Enter key, Key_Return, from the one on the number pad, Key_Enter, so both are
// tried.
INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxKeys,
                         testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter));

// A screen reader's view of the message editor and the code view: each character's box where it
// is drawn, scrolled or not, and offsets that count characters (code points), as AT-SPI does.
// Qt's own editor, holding the same text, places the box as if it had never scrolled.

struct ViewText : NamedRow
{
    const char* view;
    const char* paragraph; // repeated in paragraphs to some 4,000 characters
};

// A break comes before the pieces numbered 2, 5, 8 and so on, so the first paragraph holds two
// pieces and the next ones three. The text ends with a whole piece, at 4,000 UTF-16 units or a
// little above.
QString paragraphs(const char* paragraph)
{
    const QString piece = QString::fromUtf8(paragraph);
    QString text;
    for (int i = 0; text.size() < 4000; ++i)
        text += (i % 3 == 2 ? QStringLiteral("\n") : QString()) + piece;
    return text;
}

// The interface belongs to Qt's accessibility cache, so callers must not delete it. Null means
// that the editor offers no accessible text.
QAccessibleTextInterface* textOf(QWidget* editor)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor);
    return accessible ? accessible->textInterface() : nullptr;
}

QRect inViewport(const QPlainTextEdit& editor, const QRect& onScreen)
{
    // Accessible boxes are given in screen coordinates, cursorRect in those of the viewport; only
    // the corner needs mapping, as the size is the same in both.
    return {editor.viewport()->mapFromGlobal(onScreen.topLeft()), onScreen.size()};
}

// The offset AT-SPI gives the character at a place of the editor's document.
int characterOffset(const QPlainTextEdit& editor, int position)
{
    // The cursor starts at 0 and selects up to the position, and the selection is counted in code
    // points. In "Hi \U0001F600 there" the space after the emoji is at position 5 but has the
    // offset 4. A paragraph break counts as one character.
    QTextCursor before(editor.document());
    before.setPosition(position, QTextCursor::KeepAnchor);
    return int(before.selectedText().toUcs4().size());
}

// Whether the characters on both sides of a place read in the same direction as the one there.
bool amongItsDirection(const QString& text, int position)
{
    // Only strong right-to-left letters count as such; spaces and digits fall on the other side. A
    // space between two Hebrew words therefore fails the test below, and so do the letters next to
    // it.
    const auto rightToLeft = [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    };
    const bool direction = rightToLeft(text[position]);
    // The first character and the last two are refused, which also keeps both neighbours inside
    // the text.
    return position > 0 && position + 2 < text.size() &&
           rightToLeft(text[position - 1]) == direction &&
           rightToLeft(text[position + 1]) == direction && text[position] != u'\n' &&
           text[position + 1] != u'\n' && text[position - 1] != u'\n';
}

class CharacterBoxes : public TWindowFixture, public testing::WithParamInterface<ViewText>
{
};

TEST_P(CharacterBoxes, AreWhereTheCharactersAreDrawnOnceScrolled)
{
    auto* editor = memo(GetParam().view);
    const QString text = paragraphs(GetParam().paragraph);
    editor->setPlainText(text);
    editor->setFocus();
    // Moving the caret to the end scrolls the view. The assertion after it makes sure of that,
    // because in an unscrolled view boxes that ignore scrolling would look right.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(editor->verticalScrollBar()->value(), 0);
    QAccessibleTextInterface* ours = textOf(editor);
    ASSERT_NE(ours, nullptr);

    // Every character of the rows in view, each a box beside the caret's place before it, on
    // its row; the point at its middle is that character again.
    const QRect view = editor->viewport()->rect();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int checked = 0;
    for (QTextBlock block = editor->document()->firstBlock(); block.isValid();
         block = block.next()) {
        // A block's length includes its paragraph separator, so the loop stops one short of it.
        for (int inBlock = 0; inBlock + 1 < block.length(); ++inBlock) {
            const int position = block.position() + inBlock;
            // A surrogate pair is one character and was dealt with at its first half.
            if (text[position].isLowSurrogate())
                continue;
            QTextCursor at(editor->document());
            at.setPosition(position);
            const QRect caret = editor->cursorRect(at);
            // Rows out of view or cut off at its edge are passed over, as they have no complete
            // box to compare.
            if (!view.contains(caret))
                continue;
            const int offset = characterOffset(*editor, position);
            const QRect box = inViewport(*editor, ours->characterRect(offset));
            // These checks hold for each character in view; the horizontal ones further down need
            // a character with a caret place of its own.
            ASSERT_EQ(box.top(), caret.top()) << "position " << position;
            ASSERT_EQ(box.height(), caret.height()) << "position " << position;
            ASSERT_TRUE(view.contains(box.center())) << "position " << position;
            // Where the direction changes, the caret's place is the other run's edge; a combining
            // mark or an emoji's modifier has no caret place of its own, and shares its box.
            graphemes.setPosition(position);
            const bool startsGrapheme = graphemes.isAtBoundary();
            // Steps over one code point, two units for a surrogate pair. An "e" followed by U+0301
            // starts a grapheme but does not end one here, so both it and the mark are passed
            // over.
            graphemes.setPosition(position + (text[position].isHighSurrogate() ? 2 : 1));
            const bool wholeGrapheme = startsGrapheme && graphemes.isAtBoundary();
            if (!amongItsDirection(text, position) || !wholeGrapheme)
                continue;
            // The caret stands at the left edge of a left-to-right character and at the right edge
            // of a right-to-left one, so the nearer edge counts, within a pixel. QRect's right()
            // is the last pixel inside: a box at 10, 8 wide, gives 17, and its edge is at 18.
            ASSERT_LE(
                std::min(std::abs(box.left() - caret.x()), std::abs(box.right() + 1 - caret.x())),
                1)
                << "position " << position << ": caret at " << caret.x() << ", box from "
                << box.left() << " to " << box.right();
            // In a very narrow box the middle is no inner point: at 10 and 2 wide it is 10, the
            // edge itself, where the neighbour may be the one found. With a width of 3 it is 11, a
            // pixel clear of both sides.
            if (box.width() > 2) {
                ASSERT_EQ(ours->offsetAtPoint(editor->viewport()->mapToGlobal(box.center())),
                          offset)
                    << "position " << position;
            }
            ++checked;
        }
    }
    // So many characters are passed over above that the test could end up comparing none; this
    // makes sure enough were left.
    EXPECT_GT(checked, 100);

    // Qt's editor with the same text puts the character before the caret outside its view.
    QPlainTextEdit plain;
    // The same font and size make the two editors comparable, with the text scrolled to its end in
    // both.
    plain.setFont(editor->font());
    plain.resize(editor->size());
    plain.setPlainText(text);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    plain.setFocus();
    QTest::keyClick(&plain, Qt::Key_End, Qt::ControlModifier);
    QAccessibleTextInterface* qts = textOf(&plain);
    // This records how Qt's own editor behaves, not the program's. Should it fail after a change
    // of Qt, the reason for the editors' own boxes is what to look at. The caret is at the end, so
    // one before it is the last character.
    const QRect qtBox = inViewport(plain, qts->characterRect(qts->cursorPosition() - 1));
    EXPECT_FALSE(plain.viewport()->rect().intersects(qtBox))
        << "at " << qtBox.y() << " in a view " << plain.viewport()->height() << " high";
    const QRect ourBox = inViewport(*editor, ours->characterRect(ours->cursorPosition() - 1));
    EXPECT_TRUE(view.contains(ourBox.center()));
}

INSTANTIATE_TEST_SUITE_P(
    Views, CharacterBoxes,
    testing::Values(
        ViewText{"MessageLatin", "Memo1",
                 "Delete the file now? It can not be undone, so keep a copy. "},
        ViewText{"MessageHebrew", "Memo1",
                 "\u05DE\u05D7\u05D5\u05E7 \u05D0\u05EA \u05D4\u05E7\u05D5\u05D1\u05E5 "
                 "\u05E2\u05DB\u05E9\u05D9\u05D5? \u05DC\u05D0 \u05E0\u05D9\u05EA\u05DF "
                 "\u05DC\u05D1\u05D8\u05DC. "},
        ViewText{"MessageMixed", "Memo1",
                 "Delete \u05D4\u05E7\u05D5\u05D1\u05E5 report.txt \u0645\u0646 "
                 "\u0627\u0644\u0645\u062C\u0644\u062F 2024 now? "},
        ViewText{"MessageEmojiAndMarks", "Memo1",
                 "Hi \U0001F600 there re\u0301sume\u0301 \U0001F44D\U0001F3FD ok "},
        ViewText{"MessageTabs", "Memo1", "name\tvalue\twith some words\t"},
        ViewText{"CodeLatin", "Memo2",
                 "MessageDlg ('Delete the file now?', mtWarning, [mbYes], 0); "},
        ViewText{"CodeArabic", "Memo2",
                 "MessageDlg ('\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0630\u0641 "
                 "\u0627\u0644\u0645\u0644\u0641\u061F', mtWarning, [mbYes], 0); "},
        ViewText{"CodeEmoji", "Memo2", "MessageDlg ('\U0001F600 Save?', mtWarning, [mbYes], 0); "}),
    NamedCase());

// Offsets, counts and characters in code points, where Qt's editor counts UTF-16 units.
class CharacterOffsets : public TWindowFixture, public testing::WithParamInterface<const char*>
{
};

TEST_P(CharacterOffsets, CountEachCharacterOnce)
{
    const QString text = QString::fromUtf8(GetParam());
    // The code points are the measure for everything below. "Save \U0001F600?" has 7 of them but 8
    // UTF-16 units, as the emoji takes two.
    const QList<uint> characters = text.toUcs4();
    const auto* codes = reinterpret_cast<const char32_t*>(characters.constData());
    for (const char* view : {"Memo1", "Memo2"}) {
        QPlainTextEdit* editor = memo(view);
        editor->setPlainText(text);
        QAccessibleTextInterface* accessible = textOf(editor);
        ASSERT_NE(accessible, nullptr);
        ASSERT_EQ(accessible->characterCount(), characters.size()) << view;
        EXPECT_EQ(accessible->text(0, int(characters.size())), text);
        for (int offset = 0; offset < characters.size(); ++offset) {
            const QString character = QString::fromUcs4(codes + offset, 1);
            EXPECT_EQ(accessible->text(offset, offset + 1), character) << view << " " << offset;
            // Starting at -1 makes a call that leaves the bounds unset fail the comparison, even
            // at offset 0.
            int start = -1;
            int end = -1;
            EXPECT_EQ(accessible->textAtOffset(offset, QAccessible::CharBoundary, &start, &end),
                      character);
            EXPECT_EQ(std::pair(start, end), std::pair(offset, offset + 1));
            accessible->setCursorPosition(offset);
            // The editor's own cursor still counts units, so the expected position is the length
            // of the text before the offset. In "Save \U0001F600?" offset 6, the question mark, is
            // position 7.
            EXPECT_EQ(editor->textCursor().position(), QString::fromUcs4(codes, offset).size());
            EXPECT_EQ(accessible->cursorPosition(), offset);
        }
        // The selection leaves out the first and the last character: for "Save \U0001F600?" it
        // runs from 1 to 6 and holds the five characters "ave \U0001F600".
        accessible->setSelection(0, 1, int(characters.size()) - 1);
        int start = -1;
        int end = -1;
        accessible->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(1, int(characters.size()) - 1));
        EXPECT_EQ(ExactText(editor->textCursor()),
                  QString::fromUcs4(codes + 1, characters.size() - 2));
    }

    QPlainTextEdit plain(text);
    EXPECT_EQ(textOf(&plain)->characterCount(), text.size());
    // Each text needs at least one character outside the first 65,536, or both counts would agree
    // and the test could not tell them apart.
    EXPECT_NE(text.size(), characters.size());
}

// Offsets count code points, not what looks like one sign: the family emoji is drawn as one but
// counts as five, three people and two joiners.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterOffsets,
    testing::Values(
        "Save \U0001F600?", "\U0001F468\u200D\U0001F469\u200D\U0001F467 family",
        "\u05E9\u05DE\u05D5\u05E8 \U0001F4BE \u05E2\u05DB\u05E9\u05D9\u05D5?",
        "re\u0301sume\u0301 \U00020000\U0001F1EB\U0001F1F7\n\U0001F44D\U0001F3FD line"));

// A row as a screen reader reads it is the row drawn, in every script.
TEST_F(KeyboardUse, AScreenReaderReadsTheRowsDrawn)
{
    QPlainTextEdit* editor = messageEditor();
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setPlainText(
        QString::fromUtf8("\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0630\u0641 "
                          "Delete \U0001F600 \u05D4\u05E7\u05D5\u05D1\u05E5 2024. ")
            .repeated(12));
    QAccessibleTextInterface* accessible = textOf(editor);
    const QTextBlock first = editor->document()->firstBlock();
    // Called for its effect, not its result: a plain text editor lays out a block only when its
    // size is asked for, and without that the layout may have no rows yet.
    editor->document()->documentLayout()->blockBoundingRect(first);
    const QTextLayout* layout = first.layout();
    ASSERT_GT(layout->lineCount(), 3);
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine row = layout->lineAt(i);
        const QString drawn = first.text().mid(row.textStart(), row.textLength());
        int start = -1;
        int end = -1;
        // The row's start is counted within its block, which here is also the place in the
        // document, because the first block begins at 0.
        const int offset = characterOffset(*editor, row.textStart());
        EXPECT_EQ(accessible->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), drawn)
            << "row " << i;
        // The row's length in units would be too great wherever the row holds an emoji, so it is
        // converted before the bounds are compared.
        EXPECT_EQ(end - start, drawn.toUcs4().size());
    }
}

// A screen reader edits and scrolls by characters too: an emoji is inserted after, deleted
// whole, and a piece of text scrolled into view leaves the caret where it was.
TEST_F(KeyboardUse, AScreenReaderEditsAndScrollsByCharacters)
{
    QPlainTextEdit* editor = messageEditor();
    editor->setPlainText(QString::fromUtf8("Hi \U0001F600 there"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor);
    QAccessibleEditableTextInterface* editing = accessible->editableTextInterface();
    ASSERT_NE(editing, nullptr);
    // The emoji is character 3, so offset 4 is the place right after it. Taken as a UTF-16
    // position, 4 would fall between its two halves.
    editing->insertText(4, QStringLiteral("!"));
    EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("Hi \U0001F600! there"));
    // One character goes, but two units: a deletion counted in units would leave half of the emoji
    // behind.
    editing->deleteText(3, 4);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hi ! there"));
    editing->replaceText(0, 2, QString::fromUtf8("\U0001F44B"));
    EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("\U0001F44B ! there"));
    int start = -1;
    int end = -1;
    // The waving hand takes two units, yet the character after it must be reported from 1 to 2.
    EXPECT_EQ(
        accessible->textInterface()->textAfterOffset(0, QAccessible::CharBoundary, &start, &end),
        QStringLiteral(" "));
    EXPECT_EQ(std::pair(start, end), std::pair(1, 2));

    editor->setPlainText(paragraphs("Delete the file now? It can not be undone. "));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QAccessibleTextInterface* text = accessible->textInterface();
    const int last = text->characterCount() - 1;
    // The last character has to be out of view first, or the scrolling below would prove nothing.
    ASSERT_FALSE(editor->viewport()->rect().contains(
        inViewport(*editor, text->characterRect(last)).center()));
    text->scrollToSubstring(last, last + 1);
    EXPECT_TRUE(editor->viewport()->rect().contains(
        inViewport(*editor, text->characterRect(last)).center()));
    // The caret was put at the start by Ctrl+Home, so 0 shows that scrolling did not move it.
    EXPECT_EQ(editor->textCursor().position(), 0);
}

} // namespace
