/*
 * Checks the main window against the dialog tables and across a close. The parameterised tests
 * install a translator that renames one caption, then expect constructing the window to throw. The
 * fixture tests drive a window through its named controls and read the generated code back from
 * Memo2: one after reversing the stacking order, the other after closing the window and showing it
 * again.
 */
#include "TWindowFixture.h"

#include "DialogTables.h"

#include <QTranslator>

#include <stdexcept>

namespace {

// Renames one caption of the main window's layout, as a translation would.
class TCaptionTranslator : public QTranslator
{
public:
    TCaptionTranslator(const char* caption, const char* renamed)
        : caption(caption), renamed(renamed)
    {
    }

    // A QTranslator with no file loaded reports itself empty, and installTranslator() then returns
    // false, which would stop the test at its ASSERT_TRUE.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null QString means "no translation here", so Qt goes on to other translators and
        // finally the source text. Only the chosen caption in the TForm1 context changes.
        return qstrcmp(context, "TForm1") == 0 && caption == sourceText ? QString::fromUtf8(renamed)
                                                                        : QString();
    }

private:
    // Held as std::string so that == with sourceText compares characters, not pointers.
    std::string caption;
    const char* renamed;
};

struct Disagreement
{
    const char* caption;
    const char* renamed;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output.
void PrintTo(const Disagreement& d, std::ostream* os)
{
    *os << d.caption << " as " << d.renamed;
}

class LayoutAgainstTables : public testing::TestWithParam<Disagreement>
{
};

// Building on a layout that shows another list than the tables would generate code for boxes
// other than those the user checked.
TEST_P(LayoutAgainstTables, ADisagreementFailsTheWindowsCreation)
{
    // Has to be installed before the form is constructed, since the mismatch must already exist
    // while the constructor runs.
    TCaptionTranslator translator(GetParam().caption, GetParam().renamed);
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    TRecordingShellLauncher launcher;
    try {
        TForm1 form(launcher);
        ADD_FAILURE() << "the window was created";
    } catch (const std::runtime_error& e) {
        // For {"Help", "Yes"} the message must read: The layout shows "Yes" where the table has
        // "Help".
        EXPECT_EQ(std::string(e.what()), std::string("The layout shows \"") + GetParam().renamed +
                                             "\" where the table has \"" + GetParam().caption +
                                             "\"");
    }
    QCoreApplication::removeTranslator(&translator);
}

INSTANTIATE_TEST_SUITE_P(Captions, LayoutAgainstTables,
                         testing::Values(Disagreement{"OK", "Okay"}, Disagreement{"Help", "Yes"},
                                         Disagreement{"Confirmation", "Question"},
                                         Disagreement{"Warning", "Caution"}));

} // namespace

using WindowLife = TWindowFixture;

TEST_F(WindowLife, TheTypeAndButtonsGeneratedFollowTheTablesWhateverTheStackingOrder)
{
    // Raising a control moves it to the end of its parent's children: reverse both lists.
    for (int i = int(DialogTypes.size()) - 2; i >= 0; --i)
        control(QStringLiteral("RadioGroup1Item%1").arg(i).toLatin1())->raise();
    for (int i = int(DialogButtonCount) - 1; i >= 1; --i)
        control(QStringLiteral("CheckBox%1").arg(i).toLatin1())->raise();

    // The text searched for below has the button name directly between typeText and "]", so it
    // matches only when a single button is listed.
    button("CheckBox3")->setChecked(false);
    for (std::size_t i = 0; i < DialogTypes.size(); ++i) {
        // Radio items count from 0 and check boxes from 1: pass 0 pairs RadioGroup1Item0 with
        // CheckBox1, whose table entry is DialogButtons[0].
        button(QStringLiteral("RadioGroup1Item%1").arg(i).toLatin1())->setChecked(true);
        button(QStringLiteral("CheckBox%1").arg(i + 1).toLatin1())->setChecked(true);
        click("Button2");
        const std::string code = memo("Memo2")->toPlainText().toStdString();
        EXPECT_NE(code.find(std::string(", ") + std::string(DialogTypes[i].typeText) +
                            std::string(DialogButtons[i].name) + "]"),
                  std::string::npos)
            << code;
        // Cleared again so that the next pass also starts with no button checked.
        button(QStringLiteral("CheckBox%1").arg(i + 1).toLatin1())->setChecked(false);
    }
}

TEST_F(WindowLife, GeneratesAfterTheWindowWasClosed)
{
    // A click still queued when the window closes, then the window shown and used again.
    QMetaObject::invokeMethod(button("Button2"), &QAbstractButton::click, Qt::QueuedConnection);
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(memo("Memo2")->toPlainText(), "MessageDlg ('', mtInformation, [mbOK], 0);\n");

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    click("RadioGroup1Item4");
    click("Button2");
    // Comparing the whole text also proves that the second click replaced the first line instead
    // of adding to it.
    EXPECT_EQ(memo("Memo2")->toPlainText(), "MessageDlg ('', mtWarning, [mbOK], 0);\n");
}
