/*
 * Checks which styles a library finds, how it matches their names and what applying one does to
 * the application. Most tests apply a style and then read the result back from the application's
 * palette, or from widgets drawn to an image, so they judge what the user would see and not the
 * style file. The library reads either its default source or a temporary folder that the test
 * fills first. Style, palette and style sheet are shared by the whole process, so the base fixture
 * resets them after each test.
 */
#include "TStyleLibrary.h"
#include "Resources.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaEnum>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Puts the application back in its plain look, so that no test sees another's style.
class StyleTest : public testing::Test
{
protected:
    // The derived fixtures inherit this, and it runs once for each of their suites, so it can run
    // several times in one process.
    static void SetUpTestSuite() { InitBrevaneResources(); }

    void TearDown() override
    {
        // The style sheet goes first, then the style, and the palette last, because the standard
        // palette is asked of the style just set.
        qApp->setStyleSheet(QString());
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    static QColor colour(QPalette::ColorGroup group, QPalette::ColorRole role)
    {
        return QApplication::palette().color(group, role);
    }
};

// Contrast ratio of two colours as used for legibility (1 = none, 21 = black on white).
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel is made linear before weighting, and the weights add up to
    // 1, so black gives 0 and white 1.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant. The 0.05
    // keeps black from dividing by zero: mid grey #808080 has a luminance of about 0.216, so
    // against black it gives 0.266 / 0.05, about 5.3.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(StyleTest, CarriesTabletDark)
{
    EXPECT_TRUE(TStyleLibrary().names().contains(QStringLiteral("TabletDark")));
}

class StyleNameTest : public StyleTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(StyleNameTest, IsFoundIgnoringCase)
{
    ASSERT_TRUE(TStyleLibrary().apply(*qApp, QString::fromLatin1(GetParam())));
    // Lightness runs from 0 to 255, so these two bounds ask for a dark window with light text,
    // whatever the exact shades.
    EXPECT_LT(colour(QPalette::Active, QPalette::Window).lightness(), 80);
    EXPECT_GT(colour(QPalette::Active, QPalette::WindowText).lightness(), 200);
    // Qt's style factory names a style by its lower-case key, hence the small f.
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
}

INSTANTIATE_TEST_SUITE_P(Spellings, StyleNameTest,
                         testing::Values("TabletDark", "tabletdark", "TABLETDARK", "tABLETdARK"));

class UnknownStyleNameTest : public StyleTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(UnknownStyleNameTest, IsNotAppliedAndLeavesTheLook)
{
    // Taken before the call, so that a palette changed in part by a refused name would show up as
    // a difference.
    const QPalette before = QApplication::palette();
    EXPECT_FALSE(TStyleLibrary().apply(*qApp, QString::fromLatin1(GetParam())));
    EXPECT_EQ(QApplication::palette(), before);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// The file name, a prefix, a longer name and a padded name are all different names.
INSTANTIATE_TEST_SUITE_P(Names, UnknownStyleNameTest,
                         testing::Values("", "TabletDark.json", "Tablet", "TabletDarker",
                                         " TabletDark"));

struct ContrastCase
{
    // Printed when the check fails, to tell which pair of roles fell short.
    const char* what;
    QPalette::ColorGroup group;
    QPalette::ColorRole foreground;
    QPalette::ColorRole background;
    // The lowest ratio accepted, itself included.
    double minimum;
};

class ContrastTest : public StyleTest, public testing::WithParamInterface<ContrastCase>
{
};

TEST_P(ContrastTest, KeepsTextLegible)
{
    ASSERT_TRUE(TStyleLibrary().apply(*qApp, QStringLiteral("TabletDark")));
    const ContrastCase& c = GetParam();
    EXPECT_GE(contrast(colour(c.group, c.foreground), colour(c.group, c.background)), c.minimum)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastTest,
    testing::Values(
        ContrastCase{"labels", QPalette::Active, QPalette::WindowText, QPalette::Window, 7.0},
        ContrastCase{"editors", QPalette::Active, QPalette::Text, QPalette::Base, 7.0},
        ContrastCase{"buttons", QPalette::Active, QPalette::ButtonText, QPalette::Button, 7.0},
        ContrastCase{"inactive window", QPalette::Inactive, QPalette::WindowText, QPalette::Window,
                     7.0},
        ContrastCase{"selection", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight,
                     4.5},
        ContrastCase{"tool tips", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase,
                     4.5},
        ContrastCase{"links", QPalette::Active, QPalette::Link, QPalette::Base, 4.5},
        // Disabled text is dimmed, yet must stay readable.
        ContrastCase{"disabled buttons", QPalette::Disabled, QPalette::ButtonText, QPalette::Button,
                     2.3},
        ContrastCase{"disabled labels", QPalette::Disabled, QPalette::WindowText, QPalette::Window,
                     2.3},
        ContrastCase{"disabled editors", QPalette::Disabled, QPalette::Text, QPalette::Base, 2.3}));

class DisabledRoleTest : public StyleTest, public testing::WithParamInterface<QPalette::ColorRole>
{
};

TEST_P(DisabledRoleTest, DiffersClearlyFromEnabled)
{
    ASSERT_TRUE(TStyleLibrary().apply(*qApp, QStringLiteral("TabletDark")));
    const QPalette::ColorRole role = GetParam();
    // Works together with the minimum of 2.3 for disabled text on its background. Ratios multiply
    // when one shade lies between the other two, so a disabled shade between background and
    // enabled text puts the enabled text at 2.3 x 2.5 = 5.75 or more against the background.
    EXPECT_GE(contrast(colour(QPalette::Active, role), colour(QPalette::Disabled, role)), 2.5);
}

INSTANTIATE_TEST_SUITE_P(TextRoles, DisabledRoleTest,
                         testing::Values(QPalette::WindowText, QPalette::Text,
                                         QPalette::ButtonText));

// The lightest pixel of a widget as drawn: its text, on a dark style.
int brightestLightness(QWidget& widget)
{
    // grab() draws the widget without showing it, so no window has to appear.
    const QImage image = widget.grab().toImage();
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, image.pixelColor(x, y).lightness());
    }
    return brightest;
}

struct WidgetCase
{
    const char* kind;
    // A maker instead of a widget, because the test needs two separate widgets, both built after
    // the style is applied. The caller owns what it returns.
    std::function<QWidget*()> make;
};

class DrawnWidgetTest : public StyleTest, public testing::WithParamInterface<WidgetCase>
{
};

TEST_P(DrawnWidgetTest, LooksDisabledWhenDisabled)
{
    ASSERT_TRUE(TStyleLibrary().apply(*qApp, QStringLiteral("TabletDark")));
    const std::unique_ptr<QWidget> enabled(GetParam().make());
    const std::unique_ptr<QWidget> disabled(GetParam().make());
    disabled->setEnabled(false);

    const int enabledText = brightestLightness(*enabled);
    EXPECT_GT(enabledText, 200);
    // The bound is relative to the enabled widget: with enabled text at 230, the disabled one must
    // stay below 170. A border or indicator as light as the text would count too, since the whole
    // widget is searched.
    EXPECT_LT(brightestLightness(*disabled), enabledText - 60);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, DrawnWidgetTest,
    testing::Values(
        WidgetCase{"button", [] { return new QPushButton(QStringLiteral("Copy to Clipboard")); }},
        WidgetCase{"check box", [] { return new QCheckBox(QStringLiteral("Word wrap")); }},
        WidgetCase{"radio button", [] { return new QRadioButton(QStringLiteral("Warning")); }}),
    [](const testing::TestParamInfo<WidgetCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "check box"
        // becomes "check_box".
        std::string name = info.param.kind;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(StyleTest, KeyboardFocusIsVisible)
{
    ASSERT_TRUE(TStyleLibrary().apply(*qApp, QStringLiteral("TabletDark")));
    QWidget window;
    auto* first = new QPushButton(QStringLiteral("Generate Code"), &window);
    // Same caption and same size as the first, so that the focus is what sets the two pictures
    // apart.
    auto* second = new QPushButton(QStringLiteral("Generate Code"), &window);
    first->setGeometry(0, 0, 102, 42);
    second->setGeometry(0, 50, 102, 42);
    window.show();
    window.activateWindow();
    // A widget receives the focus only in an active window, so the test waits here before setting
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    // The focus moves by a real Tab press, as a style may draw its focus frame only once the
    // keyboard has been used. Tab follows the order of creation, from first to second.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());

    EXPECT_NE(second->grab().toImage(), first->grab().toImage());
}

// A folder of style files whose names say nothing of the styles inside, next to files that
// are not styles at all.
class StyleFolderTest : public StyleTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a folder
        // that could not be made.
        ASSERT_TRUE(folder.isValid());
        write("Look.json", R"({"name": "NightShift", "base": "Fusion",
                              "palette": {"All": {"Window": "#102030"},
                                          "Disabled": {"WindowText": "#405060"}}})");
        // Each file from here on is unfit in its own way: cut-off JSON, no name, a misspelt colour
        // role, a value that is no colour, and a name that does not end in .json.
        write("broken.json", R"({"name": "Broken", "palette": )");
        write("nameless.json", R"({"palette": {"All": {"Window": "#000000"}}})");
        write("typo.json", R"({"name": "Typo", "palette": {"All": {"Windw": "#000000"}}})");
        write("badcolour.json", R"({"name": "BadColour", "palette": {"All": {"Window": "dusk"}}})");
        write("notes.txt", R"({"name": "Notes"})");
    }

    void write(const char* fileName, const char* text)
    {
        writeFile(folder.filePath(QString::fromLatin1(fileName)), text);
    }

    // Each test gets a new fixture and so a new folder, which is deleted with its files when the
    // fixture goes.
    QTemporaryDir folder;
};

TEST_F(StyleFolderTest, ListsOnlyReadableStylesByTheirInnerNames)
{
    // Comparing the whole list also proves that none of the unfit files adds an entry.
    EXPECT_EQ(TStyleLibrary(folder.path()).names(), QStringList{QStringLiteral("NightShift")});
}

TEST_F(StyleFolderTest, AppliesAStyleByItsInnerName)
{
    const TStyleLibrary library(folder.path());
    // "Look" is only the file's name, so it must be refused even though the file itself is a good
    // style.
    EXPECT_FALSE(library.apply(*qApp, QStringLiteral("Look")));
    ASSERT_TRUE(library.apply(*qApp, QStringLiteral("nightshift")));
    EXPECT_EQ(colour(QPalette::Active, QPalette::Window), QColor(0x10, 0x20, 0x30));
    // The style gives this colour for the disabled group alone, so it shows that single groups are
    // read as well as "All".
    EXPECT_EQ(colour(QPalette::Disabled, QPalette::WindowText), QColor(0x40, 0x50, 0x60));
}

// A colour given for one group wins over the one given for all groups, wherever the group's
// name sorts.
class GroupColourTest : public StyleTest, public testing::WithParamInterface<QPalette::ColorGroup>
{
};

TEST_P(GroupColourTest, OverridesTheColourForAllGroups)
{
    const QPalette::ColorGroup group = GetParam();
    // The enumerator's own name serves as the key in the style file, so the text and the group
    // under test cannot drift apart.
    const QString groupName =
        QString::fromLatin1(QMetaEnum::fromType<QPalette::ColorGroup>().valueToKey(group));
    QTemporaryDir folder;
    // Qt's JSON objects keep their keys sorted: "Active" comes before "All", while "Disabled" and
    // "Inactive" come after it. The three cases thus cover both orders, and a reader that simply
    // let the last entry win would fail for Active.
    writeFile(folder.filePath(QStringLiteral("Look.json")),
              QStringLiteral(R"({"name": "Look", "palette": {"%1": {"Window": "#ff0000"},
                                                          "All": {"Window": "#102030"}}})")
                  .arg(groupName)
                  .toUtf8());

    // The library is a temporary and is gone after this line, so the colours read below must live
    // in the application's palette.
    ASSERT_TRUE(TStyleLibrary(folder.path()).apply(*qApp, QStringLiteral("Look")));
    // All three groups are checked, so an override that spills over is caught too. For Inactive,
    // the inactive window must be red while the active and disabled ones keep #102030.
    for (const QPalette::ColorGroup other :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(colour(other, QPalette::Window),
                  other == group ? QColor(0xff, 0, 0) : QColor(0x10, 0x20, 0x30))
            << groupName.toStdString() << " " << other;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, GroupColourTest,
    testing::Values(QPalette::Active, QPalette::Inactive, QPalette::Disabled),
    [](const testing::TestParamInfo<QPalette::ColorGroup>& info) {
        // The names must be unique within the suite. valueToKey gives null for a value that is no
        // enumerator, which std::string cannot take, so list only real groups above.
        return std::string(QMetaEnum::fromType<QPalette::ColorGroup>().valueToKey(info.param));
    });

TEST_F(StyleTest, AMissingFolderCarriesNothing)
{
    // A path that does not exist must give an empty list, just as a folder without styles would.
    EXPECT_TRUE(TStyleLibrary(QStringLiteral(":/no-such-folder")).names().isEmpty());
}

} // namespace
