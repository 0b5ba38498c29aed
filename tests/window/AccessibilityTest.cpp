#include "TWindowFixture.h"

#include "NamedCase.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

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
    for (int i = 0; i < times; ++i)
        QTest::keyClick(focused(), key);
}

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

struct Labelled
{
    const char* control;
    const char* name;
    QAccessible::Role role;
};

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
    ASSERT_EQ(choices.size(), 16);
    for (QAbstractButton* choice : choices) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(choice);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), choice->text());
        EXPECT_EQ(bool(accessible->state().checked), choice->isChecked())
            << choice->text().toStdString();
    }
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

bool isChecked(QWidget* form, const char* name)
{
    return form->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
}

QPlainTextEdit* messageEditor(QWidget* form)
{
    return form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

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
    const bool before = box->isChecked();
    ASSERT_EQ(GetParam().effect(form.get()), before);

    press(Qt::Key_Space);
    EXPECT_EQ(box->isChecked(), !before);
    EXPECT_EQ(GetParam().effect(form.get()), !before);
    press(Qt::Key_Space);
    EXPECT_EQ(box->isChecked(), before);
    EXPECT_EQ(GetParam().effect(form.get()), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SpaceToggles, testing::ValuesIn(toggles));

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
    int checked = 0;
    for (QRadioButton* item : items) {
        if (!item->isChecked())
            continue;
        ++checked;
        EXPECT_EQ(item->text(), QString::fromLatin1(GetParam().chosen));
        EXPECT_EQ(focused(), item);
    }
    EXPECT_EQ(checked, 1);

    click("Button2");
    EXPECT_TRUE(memo("Memo2")->toPlainText().contains(
        QStringLiteral("mt%1, [").arg(QString::fromLatin1(GetParam().chosen))))
        << memo("Memo2")->toPlainText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Walks, DialogTypeArrows, testing::ValuesIn(arrowWalks), NamedCase());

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
    const char* button;
    bool codeShown;
    std::function<bool(const Seen&)> done;
};

void PrintTo(const Command& c, std::ostream* os)
{
    *os << c.button;
}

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
    QGuiApplication::clipboard()->clear();

    QAbstractButton* command = button(GetParam().button);
    ASSERT_TRUE(command);
    command->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), command);
    press(Qt::Key_Space);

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
    QWidget* ok = about->findChild<QWidget*>(QStringLiteral("OKButton"));
    // The box becomes the active window, and its OK the focus, once the platform says so.
    ASSERT_TRUE(QTest::qWaitFor([ok] { return focused() == ok; }))
        << (focused() ? focused()->objectName().toStdString() : "no focus");
    EXPECT_EQ(accessibleName(ok), "OK");

    press(GetParam());
    EXPECT_FALSE(about->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxKeys,
                         testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter));

} // namespace
