#include "TWindowFixture.h"

#include "DialogTables.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

struct Placement
{
    const char* name;
    const char* parent;
    QRect geometry;
    const char* caption; // nullptr where the control has none
};

const Placement placements[] = {
    {"Panel1", "TForm1", {0, 0, 854, 321}, nullptr},
    {"Label1", "Panel1", {16, 4, 78, 19}, "Input Zone"},
    {"RadioGroup1", "Panel1", {16, 24, 105, 282}, "Dialog type"},
    {"Label6", "Panel1", {126, 24, 24, 16}, "Icon"},
    {"Image5", "Panel1", {126, 45, 38, 259}, nullptr},
    {"Image1", "Panel1", {126, 45, 38, 36}, nullptr},
    {"Image2", "Panel1", {126, 145, 36, 35}, nullptr},
    {"Image3", "Panel1", {126, 196, 37, 36}, nullptr},
    {"Image4", "Panel1", {126, 255, 32, 32}, nullptr},
    {"GroupBox1", "Panel1", {168, 25, 137, 281}, "Buttons"},
    {"Label4", "Panel1", {326, 25, 50, 16}, "Message"},
    {"Memo1", "Panel1", {326, 47, 521, 187}, nullptr},
    {"CheckBox12", "Panel1", {326, 238, 97, 17}, "Word wrap"},
    {"CheckBox13", "Panel1", {424, 238, 97, 17}, "Allow Tabs"},
    {"Button8", "Panel1", {667, 238, 99, 25}, "Copy to Clipboard"},
    {"Button7", "Panel1", {772, 238, 75, 25}, "Clear"},
    {"Label3", "Panel1", {326, 261, 43, 16}, "Options"},
    {"CheckBox14",
     "Panel1",
     {326, 283, 427, 17},
     "Include Modal Result Test inside the code (Case MessageDlg (...) of ... end;)"},
    {"Button11", "Panel1", {772, 279, 75, 25}, "Preview"},
    {"Panel2", "TForm1", {0, 321, 854, 284}, nullptr},
    {"Label2", "Panel2", {16, 6, 89, 19}, "Output Zone"},
    {"Button2", "Panel2", {16, 31, 102, 42}, "Generate Code"},
    {"Button3", "Panel2", {124, 32, 102, 41}, "Copy to Clipboard"},
    {"Button10", "Panel2", {232, 32, 102, 41}, "Copy to Notepad"},
    {"Button4", "Panel2", {340, 32, 102, 41}, "Save ..."},
    {"Button5", "Panel2", {448, 32, 102, 41}, "Print..."},
    {"Button9", "Panel2", {556, 32, 102, 41}, "Clear"},
    {"Button6", "Panel2", {679, 32, 75, 41}, "About"},
    {"Button1", "Panel2", {760, 32, 75, 41}, "Exit"},
    {"Label5", "Panel2", {16, 84, 29, 16}, "Code"},
    {"Memo2", "Panel2", {2, 106, 850, 176}, nullptr},
};

QRect placeIn(QWidget* widget, QWidget* parent)
{
    return QRect(widget->mapTo(parent, QPoint(0, 0)), widget->size());
}

} // namespace

using MainWindowLayout = TWindowFixture;

TEST_F(MainWindowLayout, WindowHasItsCaptionAndClientSize)
{
    EXPECT_EQ(form->windowTitle(), "Brevane");
    EXPECT_EQ(form->size(), QSize(854, 605));
    EXPECT_EQ(form->font().family(), "Tahoma");
}

TEST_F(MainWindowLayout, EveryControlHasItsPlaceSizeAndCaption)
{
    for (const Placement& p : placements) {
        QWidget* widget = control(p.name);
        QWidget* parent = qstrcmp(p.parent, "TForm1") == 0 ? form.get() : control(p.parent);
        ASSERT_TRUE(widget && parent);
        EXPECT_EQ(placeIn(widget, parent), p.geometry) << p.name;
        if (p.caption)
            EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(p.caption)) << p.name;
    }
}

TEST_F(MainWindowLayout, ButtonBoxesFollowTheButtonTable)
{
    QWidget* group = control("GroupBox1");
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        auto* box = control<QCheckBox>(QStringLiteral("CheckBox%1").arg(i + 1).toLatin1());
        ASSERT_TRUE(box);
        EXPECT_EQ(placeIn(box, group), QRect(16, 24 + 23 * int(i), 97, 17)) << i;
        EXPECT_EQ(box->text().toStdString(), DialogButtons[i].caption);
    }
}

TEST_F(MainWindowLayout, DialogTypeItemsFollowTheTypeTable)
{
    const QList<QRadioButton*> items = control("RadioGroup1")->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), qsizetype(DialogTypes.size()));
    for (std::size_t i = 0; i < DialogTypes.size(); ++i)
        EXPECT_EQ(items[i]->text().toStdString(), DialogTypes[i].caption);
}

TEST_F(MainWindowLayout, FirstStates)
{
    const QList<QRadioButton*> items = control("RadioGroup1")->findChildren<QRadioButton*>();
    for (QRadioButton* item : items)
        EXPECT_EQ(item->isChecked(), item->text() == "Information") << item->text().toStdString();
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(button(QStringLiteral("CheckBox%1").arg(i).toLatin1())->isChecked(), i == 3);
    EXPECT_TRUE(button("CheckBox12")->isChecked());
    EXPECT_FALSE(button("CheckBox13")->isChecked());
    EXPECT_FALSE(button("CheckBox14")->isChecked());
    EXPECT_TRUE(memo("Memo1")->toPlainText().isEmpty());
    EXPECT_TRUE(memo("Memo2")->toPlainText().isEmpty());
    EXPECT_EQ(memo("Memo1")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(memo("Memo1")->tabChangesFocus());
    for (const char* name :
         {"Button3", "Button4", "Button5", "Button7", "Button8", "Button9", "Button10"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const char* name : {"Button1", "Button2", "Button6", "Button11"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_EQ(QApplication::focusWidget(), items.value(3));
}

TEST_F(MainWindowLayout, TabWalksTheLayoutOrder)
{
    const char* order[] = {"RadioGroup1Item3",
                           "CheckBox1",
                           "CheckBox2",
                           "CheckBox3",
                           "CheckBox4",
                           "CheckBox5",
                           "CheckBox6",
                           "CheckBox7",
                           "CheckBox8",
                           "CheckBox9",
                           "CheckBox10",
                           "CheckBox11",
                           "Memo1",
                           "CheckBox12",
                           "CheckBox13",
                           "CheckBox14",
                           "ComboBox1",
                           "ComboBox2",
                           "Button11",
                           "Button2",
                           "Memo2",
                           "Button1",
                           "Button6",
                           "RadioGroup1Item3"};
    // Disabled commands take no focus, so the walk skips them until there is text and code.
    for (const char* name : order) {
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(MainWindowLayout, TabWalkIncludesEnabledCommandsInOrder)
{
    memo("Memo1")->setPlainText("x");
    click("Button2");
    control("CheckBox14")->setFocus();
    const char* order[] = {"CheckBox14", "ComboBox1", "ComboBox2", "Button11", "Button7",
                           "Button8",    "Button2",   "Memo2",     "Button3",  "Button4",
                           "Button5",    "Button1",   "Button6",   "Button9",  "Button10"};
    for (const char* name : order) {
        ASSERT_EQ(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(MainWindowLayout, ResizingKeepsTheInputZoneAndDocksTheCodeViewAtTheBottom)
{
    form->resize(1000, 800);
    QApplication::processEvents();
    EXPECT_EQ(placeIn(control("Panel1"), form.get()), QRect(0, 0, 1000, 321));
    EXPECT_EQ(placeIn(control("Panel2"), form.get()), QRect(0, 321, 1000, 479));
    EXPECT_EQ(placeIn(control("Memo2"), control("Panel2")), QRect(2, 479 - 178, 996, 176));
    EXPECT_EQ(placeIn(control("Button2"), control("Panel2")), QRect(16, 31, 102, 42));
    EXPECT_EQ(placeIn(control("Memo1"), control("Panel1")), QRect(326, 47, 521, 187));
}

TEST_F(MainWindowLayout, ShrinkingKeepsTheDesignedLayoutAndScrollsIt)
{
    form->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(400, 300));
    auto* area = control<QScrollArea>("FormScrollArea");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->widget()->size(), QSize(854, 605));
    EXPECT_EQ(placeIn(control("Panel2"), area->widget()), QRect(0, 321, 854, 284));
    EXPECT_EQ(placeIn(control("Memo2"), control("Panel2")), QRect(2, 106, 850, 176));
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
}

TEST_F(MainWindowLayout, ExitClosesTheWindow)
{
    click("Button1");
    EXPECT_FALSE(form->isVisible());
}
