/*
 * Checks the main window as the user first meets it: captions, sizes, positions, first states, the
 * Tab order and what resizing does. Controls are found by object name through the fixture, and two
 * of them are compared by raw geometry where they share a parent, or through placeIn where they
 * are nested at different depths. The type and button captions come from DialogTables.h, so the
 * window and those tables have to change together. The parameterised tests then act on the window,
 * with Tab keys or a new size, and compare the result with a list or with places recorded
 * beforehand.
 */
#include "TWindowFixture.h"

#include "DialogTables.h"
#include "NamedCase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

#include <iterator>
#include <vector>

namespace {

// The captions the user reads, control by control.
const std::pair<const char*, const char*> captions[] = {
    {"Label1", "Input Zone"},
    {"RadioGroup1", "Dialog type"},
    {"Label6", "Icon"},
    {"GroupBox1", "Buttons"},
    {"Label4", "Message"},
    {"Button13", "Read Code"},
    {"CheckBox12", "Word wrap"},
    {"CheckBox13", "Allow Tabs"},
    {"Button8", "Copy to Clipboard"},
    {"Button7", "Clear"},
    {"Label3", "Options"},
    {"CheckBox14", "Include Modal Result Test inside the code (Case MessageDlg (...) of ... end;)"},
    {"Button11", "Preview"},
    {"Label2", "Output Zone"},
    {"Button2", "Generate Code"},
    {"Button3", "Copy to Clipboard"},
    {"Button10", "Copy to Notepad"},
    {"Button4", "Save ..."},
    {"Button5", "Print..."},
    {"Button9", "Clear"},
    {"Button6", "About"},
    {"Button1", "Exit"},
    {"Label5", "Code"},
};

// The widget's rectangle in the coordinates of parent, which has to be an ancestor, though not the
// direct one. A button at x 10 in a group at x 100 of the panel gives 110 for the panel, where
// geometry() would give 10.
QRect placeIn(QWidget* widget, QWidget* parent)
{
    return QRect(widget->mapTo(parent, QPoint(0, 0)), widget->size());
}

// The controls placed directly on the widget, without the toolkit's own parts.
QList<QWidget*> controlsOn(QWidget* parent)
{
    QList<QWidget*> controls;
    // Only direct children count, so what lies inside a group box is compared with its neighbours
    // when that group box is itself the zone, not with the controls outside it.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Qt gives internal children names that begin with "qt_", such as a scroll area's
        // viewport, and unnamed children are helpers too. Counting either would report overlaps
        // that are no part of the layout.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
            controls += child;
    }
    return controls;
}

// The anchors keep the match to Image1 to Image4 exactly. Image5, the strip they lie on, must not
// match, because the overlap test treats it as the ground under the signs.
bool isSign(const QWidget* widget)
{
    return QRegularExpression(QStringLiteral("^Image[1-4]$"))
        .match(widget->objectName())
        .hasMatch();
}

} // namespace

using MainWindowLayout = TWindowFixture;

TEST_F(MainWindowLayout, WindowHasItsCaptionAndClientSize)
{
    EXPECT_EQ(form->windowTitle(), "Brevane");
    EXPECT_EQ(form->size(), QSize(854, 605));
    // QFont::family() gives the family asked for, not the one the system found, so this holds on a
    // machine without Tahoma too.
    EXPECT_EQ(form->font().family(), "Tahoma");
}

TEST_F(MainWindowLayout, EveryControlHasItsCaption)
{
    for (const auto& [name, caption] : captions) {
        QWidget* widget = control(name);
        // Stops the test at a missing control, since CaptionOf needs a widget to read.
        ASSERT_TRUE(widget);
        EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(caption)) << name;
    }
}

// The four signs lie on the white strip; nothing else covers anything.
TEST_F(MainWindowLayout, NoControlOverlapsAnotherOrLeavesItsZone)
{
    for (const char* zone : {"Panel1", "Panel2", "RadioGroup1", "GroupBox1"}) {
        QWidget* parent = control(zone);
        ASSERT_TRUE(parent);
        const QList<QWidget*> controls = controlsOn(parent);
        // Without a minimum, a zone whose controls were not found would pass, as the loops below
        // would have nothing to compare.
        EXPECT_GE(controls.size(), 5) << zone;
        for (QWidget* widget : controls) {
            const std::string name = widget->objectName().toStdString();
            // Geometry is relative to the parent, as is the parent's own rect(), so the two
            // compare without mapping.
            EXPECT_TRUE(parent->rect().contains(widget->geometry())) << name;
            for (QWidget* other : controls) {
                if (other == widget)
                    continue;
                const std::string otherName = other->objectName().toStdString();
                // Both loops run over the same list, so each pair comes up twice, once in either
                // order. With the strip first, the sign must lie wholly inside it; with the sign
                // first, the branch below skips the pair, which would otherwise count as an
                // overlap.
                if (widget->objectName() == "Image5" && isSign(other)) {
                    EXPECT_TRUE(widget->geometry().contains(other->geometry())) << otherName;
                } else if (!(isSign(widget) && other->objectName() == "Image5")) {
                    EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                        << name << " covers " << otherName;
                }
            }
        }
    }
}

// Each sign stands level with the type it shows, and none beside "Custom".
TEST_F(MainWindowLayout, SignsStandBesideTheirTypes)
{
    const QList<QRadioButton*> items = control("RadioGroup1")->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), qsizetype(DialogTypes.size()));
    // Indexed like DialogTypes, so the two need the same length and order. Null marks the type
    // that has no sign, and there the level check below expects false for all four signs.
    const char* signs[] = {"Image1", nullptr, "Image2", "Image3", "Image4"};
    QWidget* panel = control("Panel1");
    for (std::size_t i = 0; i < DialogTypes.size(); ++i) {
        // The radio buttons lie in the group box and the signs on the panel, so both are mapped to
        // Panel1 before their heights are compared.
        const int itemMiddle = placeIn(items[i], panel).center().y();
        for (const char* sign : {"Image1", "Image2", "Image3", "Image4"}) {
            const QRect place = placeIn(control(sign), panel);
            EXPECT_GT(place.left(), placeIn(items[i], panel).right()) << sign;
            // A sign is level when the item's middle falls within its height. A sign from 40 to 71
            // is level with an item whose middle is at 55, but not with one at 80.
            const bool level = place.top() <= itemMiddle && itemMiddle <= place.bottom();
            EXPECT_EQ(level, signs[i] && qstrcmp(signs[i], sign) == 0)
                << sign << " beside " << DialogTypes[i].caption;
        }
    }
}

TEST_F(MainWindowLayout, ButtonBoxesStandInOneColumnInTableOrder)
{
    QList<QRect> places;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        // Box names count from 1 and the table from 0, so DialogButtons[0] belongs to CheckBox1.
        auto* box = control<QCheckBox>(QStringLiteral("CheckBox%1").arg(i + 1).toLatin1());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text().toStdString(), DialogButtons[i].caption);
        places += box->geometry();
    }
    // The first two boxes set the distance that the rest must keep. It has to exceed a box's
    // height, so that neighbours leave a gap.
    const int step = places[1].top() - places[0].top();
    EXPECT_GT(step, places[0].height());
    for (qsizetype i = 1; i < places.size(); ++i) {
        EXPECT_EQ(places[i].left(), places[0].left()) << i;
        EXPECT_EQ(places[i].size(), places[0].size()) << i;
        EXPECT_EQ(places[i].top() - places[i - 1].top(), step) << i;
    }
}

// The commands on the code stand in one row, in the order they are used.
TEST_F(MainWindowLayout, OutputCommandsStandInOneRow)
{
    const char* row[] = {"Button2", "Button3", "Button10", "Button4",
                         "Button5", "Button9", "Button6",  "Button1"};
    for (std::size_t i = 1; i < std::size(row); ++i) {
        const QRect before = control(row[i - 1])->geometry();
        const QRect place = control(row[i])->geometry();
        // QRect::right() is the last column inside the rectangle, so a greater left edge means
        // that the two buttons share no column.
        EXPECT_GT(place.left(), before.right()) << row[i];
        // Bottom edges are compared, so buttons of different heights may still stand in one row.
        EXPECT_EQ(place.bottom(), before.bottom()) << row[i];
    }
    // The loop has shown that all the bottoms are equal, so one button is enough to place the
    // whole row above the code view.
    EXPECT_LT(control("Button2")->geometry().bottom(), control("Memo2")->geometry().top());
}

// A label stands over the control it names, from that control's left edge or inside it.
TEST_F(MainWindowLayout, LabelsStandOverWhatTheyName)
{
    const std::pair<const char*, const char*> labelled[] = {
        {"Label6", "Image5"}, {"Label4", "Memo1"}, {"Label3", "CheckBox14"}, {"Label5", "Memo2"}};
    for (const auto& [label, named] : labelled) {
        const QRect over = control(label)->geometry();
        const QRect place = control(named)->geometry();
        EXPECT_LT(over.bottom(), place.top()) << label;
        EXPECT_GE(over.left(), place.left()) << label;
        EXPECT_LT(over.left(), place.right()) << label;
    }
}

TEST_F(MainWindowLayout, DialogTypeItemsFollowTheTypeTable)
{
    const QList<QRadioButton*> items = control("RadioGroup1")->findChildren<QRadioButton*>();
    // The loop indexes both lists with i, so a difference in length has to end the test here.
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
    EXPECT_TRUE(messageEditor()->toPlainText().isEmpty());
    EXPECT_TRUE(memo("Memo2")->toPlainText().isEmpty());
    EXPECT_EQ(messageEditor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // "Allow Tabs" is the reverse of this property: with CheckBox13 off, Tab leaves the editor
    // instead of typing a tab.
    EXPECT_TRUE(messageEditor()->tabChangesFocus());
    for (const char* name :
         {"Button3", "Button4", "Button5", "Button7", "Button8", "Button9", "Button10"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const char* name : {"Button1", "Button2", "Button6", "Button11", "Button12", "Button13"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    // value() gives null when there are fewer than four items, so the check fails instead of
    // reading past the list.
    EXPECT_EQ(QApplication::focusWidget(), items.value(3));
}

// Disabled commands take no focus, so the walk skips them until there is text and code.
struct TabWalk : NamedRow
{
    bool textAndCode;
    std::vector<const char*> order; // from where the focus is
};

class TabWalks : public TWindowFixture, public testing::WithParamInterface<TabWalk>
{
};

TEST_P(TabWalks, FollowTheLayoutOrder)
{
    // Text enables the editor's commands and generated code enables those on the output. The click
    // may move the focus, so the walk's first control gets it explicitly. The other walk sets no
    // focus, and so also checks where the window puts it at the start.
    if (GetParam().textAndCode) {
        messageEditor()->setPlainText("x");
        click("Button2");
        control(GetParam().order.front())->setFocus();
    }
    for (const char* name : GetParam().order) {
        // The focus is checked before each Tab, so the last Tab's effect goes unchecked. To prove
        // that the walk comes round, a list repeats its first name at the end, as "AtStart" does.
        // One wrong stop would shift every later one, hence the assertion.
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// This is the order of the Tab chain, not of the row on screen: Button10 stands third in the row
// of output commands but comes last in the second walk.
INSTANTIATE_TEST_SUITE_P(
    Walks, TabWalks,
    testing::Values(TabWalk{"AtStart",
                            false,
                            {"RadioGroup1Item3", "CheckBox1",       "CheckBox2",  "CheckBox3",
                             "CheckBox4",        "CheckBox5",       "CheckBox6",  "CheckBox7",
                             "CheckBox8",        "CheckBox9",       "CheckBox10", "CheckBox11",
                             "Button13",         "Memo1",           "CheckBox12", "CheckBox13",
                             "Button12",         "CheckBox14",      "ComboBox1",  "ComboBox2",
                             "Button11",         "Button2",         "Memo2",      "Button1",
                             "Button6",          "RadioGroup1Item3"}},
                    TabWalk{"WithTextAndCode",
                            true,
                            {"CheckBox14", "ComboBox1", "ComboBox2", "Button11", "Button7",
                             "Button8", "Button2", "Memo2", "Button3", "Button4", "Button5",
                             "Button1", "Button6", "Button9", "Button10"}}),
    NamedCase());

// The Input Zone keeps its height and follows the width, the Output Zone takes the rest with the
// code view along its bottom, and every other control stays where it was. A window smaller than
// the layout scrolls it.
struct ResizeCase : NamedRow
{
    // The size given to the form, then the size its scrolled content must have. In the cases below
    // the content grows with the window but stays at 854 by 605 when the window is smaller.
    QSize window;
    QSize content;
    bool scrolls;
};

class Resizing : public TWindowFixture, public testing::WithParamInterface<ResizeCase>
{
};

TEST_P(Resizing, DocksTheCodeViewAndKeepsEveryOtherControlInPlace)
{
    const ResizeCase& c = GetParam();
    auto* area = control<QScrollArea>("FormScrollArea");
    ASSERT_TRUE(area);
    QWidget* content = area->widget();
    QList<QWidget*> others = controlsOn(control("Panel1")) + controlsOn(control("Panel2"));
    // Memo2 is docked and moves with the window, so it is checked on its own below.
    others.removeOne(control("Memo2"));
    QList<QRect> placesBefore;
    // Places are taken relative to the scrolled content, not the form, so a scroll position cannot
    // pass for a moved control. They keep the order of others, which the last loop relies on.
    for (QWidget* other : others)
        placesBefore += placeIn(other, content);

    form->resize(c.window);
    // Lets pending layout and scroll bar events run before anything is measured.
    QApplication::processEvents();

    EXPECT_EQ(form->size(), c.window);
    EXPECT_EQ(content->size(), c.content);
    EXPECT_EQ(placeIn(control("Panel1"), content), QRect(0, 0, c.content.width(), 321));
    // The Input Zone is 321 pixels high, and the rest goes to this one: 605 - 321 = 284 as
    // designed, 800 - 321 = 479 when enlarged.
    const QRect outputZone(0, 321, c.content.width(), c.content.height() - 321);
    EXPECT_EQ(placeIn(control("Panel2"), content), outputZone);
    // Inside the zone's bevel of two pixels.
    EXPECT_EQ(placeIn(control("Memo2"), control("Panel2")),
              QRect(2, outputZone.height() - 2 - 176, c.content.width() - 4, 176));
    for (qsizetype i = 0; i < others.size(); ++i)
        EXPECT_EQ(placeIn(others[i], content), placesBefore[i])
            << others[i]->objectName().toStdString();
    // One flag serves both bars, because the shrunk window is smaller than the content both ways:
    // 400 against 854 and 300 against 605.
    EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.scrolls);
    EXPECT_EQ(area->horizontalScrollBar()->isVisible(), c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resizing,
                         testing::Values(ResizeCase{"AsDesigned", {854, 605}, {854, 605}, false},
                                         ResizeCase{"Enlarged", {1000, 800}, {1000, 800}, false},
                                         ResizeCase{"Shrunk", {400, 300}, {854, 605}, true}),
                         NamedCase());

// The form is read after the click, so closing has to hide the window without deleting it.
TEST_F(MainWindowLayout, ExitClosesTheWindow)
{
    click("Button1");
    EXPECT_FALSE(form->isVisible());
}
