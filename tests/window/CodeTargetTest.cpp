/*
 * Works the row of target, default button and captions as a user does, then compares the generated
 * code, the messages and the saved setting. The fixtures build on one another: the lowest sets
 * boxes and presses Generate, the next opens the captions dialog and types in it, and the
 * parameterised ones join these to a table. Order matters in the tests of generated code: boxes
 * come before the default button, whose list they fill, and the target before the default button
 * and the captions, since a target can reset the one and disable the other.
 */
#include "TWindowFixture.h"

#include "ButtonCaptions.h"
#include "DialogTargets.h"
#include "NamedCase.h"
#include "TModalAnswerer.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <functional>

namespace {

// The targets and default-button choices on the Code label's row, used with the keyboard.
class CodeTarget : public TWindowFixture
{
protected:
    // Call this again after a test has replaced the form: a pointer kept from before would belong
    // to the old one.
    QComboBox* targets() const { return control<QComboBox>("ComboBox1"); }
    QComboBox* defaults() const { return control<QComboBox>("ComboBox2"); }

    // Makes the checked boxes among 1 to 11 exactly the given ones, clicking just those that
    // differ: after {1, 2}, a call with {2} clicks box 1 alone. In the tables below 1 is Yes, 2
    // No, 3 OK, 4 Cancel and 11 Help. Box 14 is outside the range and keeps its state.
    void check(std::initializer_list<int> boxes)
    {
        for (int i = 1; i <= 11; ++i) {
            const bool wanted = std::find(boxes.begin(), boxes.end(), i) != boxes.end();
            if (button(QStringLiteral("CheckBox%1").arg(i).toLatin1())->isChecked() != wanted)
                click(QStringLiteral("CheckBox%1").arg(i).toLatin1());
        }
    }

    static QStringList entries(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts += list->itemText(i);
        return texts;
    }

    // Returns the whole text of the code view, so a second Generate must replace the earlier code,
    // not add to it, for the exact comparisons to hold.
    QString generated()
    {
        click("Button2");
        return memo("Memo2")->toPlainText();
    }
};

TEST_F(CodeTarget, ListsEveryTargetWithTheNewestDelphiFirst)
{
    // Stops here on a different count, before the loop compares captions row by row.
    ASSERT_EQ(targets()->count(), int(DialogTargets.size()));
    for (std::size_t i = 0; i < DialogTargets.size(); ++i)
        EXPECT_EQ(targets()->itemText(int(i)).toStdString(), DialogTargets[i].caption);
    EXPECT_EQ(targets()->currentIndex(), 0);
    // No box has been touched yet, and the list already offers OK after Automatic.
    EXPECT_EQ(entries(defaults()), (QStringList{"Automatic", "OK"}));
    EXPECT_EQ(defaults()->currentText(), "Automatic");
    EXPECT_TRUE(defaults()->isEnabled());
}

TEST_F(CodeTarget, TheDefaultButtonIsOneOfTheCheckedBoxes)
{
    check({1, 2}); // Yes, No
    EXPECT_EQ(entries(defaults()), (QStringList{"Automatic", "Yes", "No"}));
    ChooseInList(defaults(), "No");
    click("CheckBox4"); // Cancel joins; the choice stays
    EXPECT_EQ(entries(defaults()), (QStringList{"Automatic", "Yes", "No", "Cancel"}));
    EXPECT_EQ(defaults()->currentText(), "No");
    click("CheckBox2"); // No leaves, and with it the choice
    EXPECT_EQ(entries(defaults()), (QStringList{"Automatic", "Yes", "Cancel"}));
    EXPECT_EQ(defaults()->currentText(), "Automatic");
}

// The choice is dropped, not just hidden: No becomes Automatic under the target without the
// argument, and stays Automatic once a target with the argument enables the list again.
TEST_F(CodeTarget, ATargetWithoutTheArgumentLeavesTheChoiceToTheDialog)
{
    check({1, 2});
    ChooseInList(defaults(), "No");
    ChooseInList(targets(), "Delphi before 2007");
    EXPECT_FALSE(defaults()->isEnabled());
    EXPECT_EQ(defaults()->currentText(), "Automatic");
    ChooseInList(targets(), "Lazarus, GTK2");
    EXPECT_TRUE(defaults()->isEnabled());
    EXPECT_EQ(defaults()->currentText(), "Automatic");
}

// The first string of each row initialises the NamedRow base, which comes before the struct's own
// members.
struct TargetCode : NamedRow
{
    const char* target;
    // A list does not own its numbers, and a copied row shares them; they last because the table
    // has static storage.
    std::initializer_list<int> boxes;
    const char* defaultButton;
    // Whether box 14 is clicked, which asks for a Case statement with a branch for each result
    // instead of the plain call.
    bool resultTest;
    const char* code;
};

// The rows pin where targets differ for the same boxes. OK and Help with the result test give an
// mrHelp branch in Delphi XE2, but just mrOK in both Lazarus targets. Help alone in Delphi 2007
// gives the plain call although the result test is on. Automatic adds no fifth argument in these
// rows, while a chosen button does.
const TargetCode targetCodes[] = {
    {"FirstStateIsTodaysCode",
     "Delphi 12 and later",
     {1, 2},
     "Automatic",
     false,
     "MessageDlg ('Delete the file?', \nmtInformation, [mbYes, mbNo], 0);\n"},
    {"DefaultButtonIsTheFifthArgument",
     "Delphi 12 and later",
     {1, 2},
     "No",
     false,
     "MessageDlg ('Delete the file?', \nmtInformation, [mbYes, mbNo], 0, mbNo);\n"},
    {"HelpBranchInDelphiXE2",
     "Delphi XE2 to 10.3",
     {3, 11},
     "Automatic",
     true,
     "Case MessageDlg ('Delete the file?', \nmtInformation, [mbOK, mbHelp], 0) of \n"
     "  mrOK:\n    begin\n    end;\n  mrHelp:\n    begin\n    end;\nend;\n"},
    {"NoHelpBranchInLazarus",
     "Lazarus, GTK2",
     {3, 11},
     "OK",
     true,
     "Case MessageDlg ('Delete the file?', \nmtInformation, [mbOK, mbHelp], 0, mbOK) of \n"
     "  mrOK:\n    begin\n    end;\nend;\n"},
    {"NoHelpBranchInLazarusQt",
     "Lazarus, Qt5 or Qt6",
     {3, 11},
     "OK",
     true,
     "Case MessageDlg ('Delete the file?', \nmtInformation, [mbOK, mbHelp], 0, mbOK) of \n"
     "  mrOK:\n    begin\n    end;\nend;\n"},
    {"HelpAloneInDelphi2007IsThePlainCall",
     "Delphi 2007 to XE",
     {11},
     "Help",
     true,
     "MessageDlg ('Delete the file?', \nmtInformation, [mbHelp], 0, mbHelp);\n"},
};

class TargetCodes : public CodeTarget, public testing::WithParamInterface<TargetCode>
{
};

TEST_P(TargetCodes, GenerateWritesTheTargetsCall)
{
    const TargetCode& c = GetParam();
    QTest::keyClicks(messageEditor(), "Delete the file?");
    check(c.boxes);
    // A click toggles, so this relies on the box being off in a new window, as the rows without
    // the result test also do.
    if (c.resultTest)
        click("CheckBox14");
    // The target goes first, because changing to one without the argument would set the default
    // button back to Automatic.
    ChooseInList(targets(), QString::fromLatin1(c.target));
    ChooseInList(defaults(), QString::fromLatin1(c.defaultButton));
    EXPECT_EQ(generated(), QString::fromLatin1(c.code));
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetCodes, testing::ValuesIn(targetCodes), NamedCase());

TEST_F(CodeTarget, ChoicesActAtTheNextGenerate)
{
    QTest::keyClicks(messageEditor(), "x");
    // Help and the result test are both on, so the change to Lazarus alters the branches as well
    // as the call.
    check({1, 2, 11});
    click("CheckBox14");
    const QString before = generated();
    ChooseInList(targets(), "Lazarus, GTK2");
    ChooseInList(defaults(), "Yes");
    // The view must still hold the old code here; the lists take effect when Generate is pressed,
    // not when they change.
    EXPECT_EQ(memo("Memo2")->toPlainText(), before);
    EXPECT_NE(generated(), before);
}

// Captions of the program's own, given in the dialog the "Captions..." command opens, with the
// keyboard: each field is reached by its label's access key.
struct TypedCaption
{
    // Pressed together with Alt: Y reaches the Yes field, N the No field and K the OK field.
    Qt::Key accessKey;
    const char* text;
};

struct CaptionedCode : NamedRow
{
    const char* target;
    std::initializer_list<int> boxes;
    const char* defaultButton;
    std::initializer_list<TypedCaption> captions;
    // Read as UTF-8, as the typed captions are, because some rows go beyond Latin-1.
    const char* code;
};

class OwnCaptions : public CodeTarget
{
protected:
    // Opens the captions dialog from its command, as a user does, and lets `act` work in it.
    void inCaptionsDialog(const std::function<void(TButtonCaptionsDialog*)>& act)
    {
        // Set up before the key press, because the modal dialog holds up that call until it
        // closes; `act` runs inside it.
        TModalAnswerer<TButtonCaptionsDialog> answerer([&act](TButtonCaptionsDialog* shown) {
            // Qt reports a focus widget just for the active window, and the callers find their
            // fields through the focus.
            EXPECT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
            act(shown);
            // A failed ASSERT in `act` leaves only `act`, and some callers finish with the dialog
            // open. Without this the dialog would stay open and the key press below would not
            // return.
            if (shown->isVisible())
                shown->reject();
        });
        button("Button12")->setFocus();
        QTest::keyClick(button("Button12"), Qt::Key_Space);
        // If the dialog never came up, the checks in `act` would be skipped unnoticed.
        EXPECT_TRUE(answerer.wasAnswered());
    }

    // Types each caption and accepts the dialog with Return, which must close it. Use it for
    // captions the dialog takes; a refused one keeps OK disabled and fails the last check.
    void typeCaptions(std::initializer_list<TypedCaption> captions)
    {
        inCaptionsDialog([captions](TButtonCaptionsDialog* shown) {
            for (const TypedCaption& caption : captions) {
                QTest::keyClick(shown, caption.accessKey, Qt::AltModifier);
                auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_TRUE(field);
                // The field may hold a caption from an earlier opening; selected, it is replaced
                // by the typing instead of extended.
                field->selectAll();
                const QString text = QString::fromUtf8(caption.text);
                if (std::all_of(text.begin(), text.end(),
                                [](QChar c) { return c.unicode() < 128; })) {
                    QTest::keyClicks(field, text);
                } else {
                    // Beyond the keyboard's keys, text comes as an input method commits it.
                    QInputMethodEvent commit;
                    commit.setCommitString(text);
                    QApplication::sendEvent(field, &commit);
                }
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(shown->isVisible());
        });
    }

    // The shown fields by their accessible names, in the dialog's order.
    static QStringList fieldNames(const QDialog* dialog)
    {
        QStringList names;
        // Hidden fields are left out, so a dialog that keeps fields for unchecked boxes still
        // gives just the shown ones. The name is asked of the accessibility interface, which is
        // what a screen reader gets.
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            if (field->isVisible())
                names += QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
        }
        return names;
    }
};

// Lazarus names a caption just after the button that has its own, so Cancel stays a bare mrCancel,
// and 'IsDefault' follows the default button. Delphi's list has a caption for each button, with
// the standard one filled in: '&No' beside a typed '&Delete'. Captions are the sixth argument
// there, so the fifth is written even for Automatic, as mbYes or mbOK in these rows. An apostrophe
// is doubled for Pascal: Don't becomes 'Don''t Save'.
const CaptionedCode captionedCodes[] = {
    {"LazarusQuestionDlg",
     "Lazarus, GTK2",
     {1, 2, 4},
     "Automatic",
     {{Qt::Key_Y, "Save"}, {Qt::Key_N, "Don't Save"}},
     "QuestionDlg ('', 'Delete the file?', \n"
     "mtInformation, [mrYes, 'Save', mrNo, 'Don''t Save', mrCancel], 0);\n"},
    {"LazarusDefault",
     "Lazarus, GTK2",
     {1, 2},
     "No",
     {{Qt::Key_N, "&Keep"}},
     "QuestionDlg ('', 'Delete the file?', \n"
     "mtInformation, [mrYes, mrNo, '&Keep', 'IsDefault'], 0);\n"},
    // The Qt widget set's target writes the same Lazarus code.
    {"LazarusQtDefault",
     "Lazarus, Qt5 or Qt6",
     {1, 2, 4},
     "Cancel",
     {{Qt::Key_Y, "Save"}},
     "QuestionDlg ('', 'Delete the file?', \n"
     "mtInformation, [mrYes, 'Save', mrNo, mrCancel, 'IsDefault'], 0);\n"},
    {"Delphi12SixArguments",
     "Delphi 12 and later",
     {1, 2},
     "No",
     {{Qt::Key_Y, "&Delete"}},
     "MessageDlg ('Delete the file?', \nmtInformation, [mbYes, mbNo], 0, mbNo, ['&Delete', "
     "'&No']);\n"},
    {"RightToLeftAndEmoji",
     "Delphi 11.3",
     {1, 2},
     "Automatic",
     {{Qt::Key_N, "אל תמחק 😀"}},
     "MessageDlg ('Delete the file?', \nmtInformation, [mbYes, mbNo], 0, mbYes, ['&Yes', "
     "'אל תמחק 😀']);\n"},
    {"CombiningMarksInVclStyle",
     "Delphi 10.4 and later, VCL style",
     {3, 4},
     "Automatic",
     {{Qt::Key_K, "Cafe\u0301"}},
     "MessageDlg ('Delete the file?', \nmtInformation, [mbOK, mbCancel], 0, mbOK, ['Cafe\u0301', "
     "'Cancel']);\n"},
};

class CaptionedCodes : public OwnCaptions, public testing::WithParamInterface<CaptionedCode>
{
};

TEST_P(CaptionedCodes, GenerateWritesTheCaptionedCall)
{
    const CaptionedCode& c = GetParam();
    QTest::keyClicks(messageEditor(), "Delete the file?");
    check(c.boxes);
    // Chosen before the captions, because the dialog's command is disabled for targets that take
    // none.
    ChooseInList(targets(), QString::fromLatin1(c.target));
    ChooseInList(defaults(), QString::fromLatin1(c.defaultButton));
    typeCaptions(c.captions);
    EXPECT_EQ(generated(), QString::fromUtf8(c.code));
}

INSTANTIATE_TEST_SUITE_P(Targets, CaptionedCodes, testing::ValuesIn(captionedCodes), NamedCase());

TEST_F(OwnCaptions, OneNamedFieldPerCheckedBoxShowingTheStandardCaption)
{
    check({1, 2, 4, 11});
    inCaptionsDialog([](TButtonCaptionsDialog* shown) {
        EXPECT_EQ(fieldNames(shown),
                  (QStringList{"Yes caption", "No caption", "Cancel caption", "Help caption"}));
        // The standard caption is a placeholder, not text, so an untouched field stays empty and
        // counts as no caption. The focus starts in the first field.
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->placeholderText(), "&Yes");
    });
}

TEST_F(OwnCaptions, EscapeKeepsTheCaptionsThere)
{
    QTest::keyClicks(messageEditor(), "x");
    check({1, 2});
    typeCaptions({{Qt::Key_Y, "Save"}});
    // The second opening ends with Escape, so "Lost" must go and "Save", accepted in the first,
    // must still reach the code.
    inCaptionsDialog([](TButtonCaptionsDialog* shown) {
        QTest::keyClick(shown, Qt::Key_Y, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), "Lost");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible());
    });
    EXPECT_EQ(generated(), "MessageDlg ('x', \nmtInformation, [mbYes, mbNo], 0, mbYes, ['Save', "
                           "'&No']);\n");
}

// Captions outlast a target that cannot write them: Delphi XE2 gives the plain four-argument call,
// and back in Lazarus 'Save' is there again without being typed anew.
TEST_F(OwnCaptions, TargetsWithoutCaptionsDisableTheCommandAndSayWhy)
{
    QTest::keyClicks(messageEditor(), "x");
    check({1, 2});
    typeCaptions({{Qt::Key_Y, "Save"}});
    ChooseInList(targets(), "Delphi XE2 to 10.3");
    EXPECT_FALSE(button("Button12")->isEnabled());
    EXPECT_TRUE(button("Button12")->toolTip().contains("Delphi XE2 to 10.3 takes no captions"))
        << button("Button12")->toolTip().toStdString();
    EXPECT_EQ(generated(), "MessageDlg ('x', \nmtInformation, [mbYes, mbNo], 0);\n");
    ChooseInList(targets(), "Lazarus, GTK2");
    EXPECT_TRUE(button("Button12")->isEnabled());
    EXPECT_EQ(generated(), "QuestionDlg ('', 'x', \nmtInformation, [mrYes, 'Save', mrNo], 0);\n");
}

TEST_F(OwnCaptions, HelpCheckedAfterTheCaptionsInLazarusIsAClearError)
{
    QTest::keyClicks(messageEditor(), "x");
    check({3});
    ChooseInList(targets(), "Lazarus, GTK2");
    // Typed while OK is the one box, since the dialog itself would refuse a caption beside Help.
    // Help joins afterwards, which leaves the refusal to Generate.
    typeCaptions({{Qt::Key_K, "Fine"}});
    check({3, 11});
    EXPECT_EQ(errorShownBy("Button2"),
              "The LCL's QuestionDlg, which gives buttons their own captions, has no Help button: "
              "leave out Help or the captions.");
}

// What Generate would refuse, the captions dialog refuses as it is typed: the reason on a line of
// its own, the field marked, OK disabled until the caption is changed.
struct RefusedCaption : NamedRow
{
    const char* target;
    std::initializer_list<int> boxes;
    Qt::Key accessKey; // of the field typed into
    const char* typed;
    const char* markedField; // by its accessible name; nullptr: taken
    const char* reason;      // a part of it
};

// The two reserved words are refused in any case of letters, hence "iSCANCEL". In the Help row the
// caption is typed for OK, yet the Help field is marked, as Help is what the captioned dialog
// lacks.
const RefusedCaption refusedCaptions[] = {
    {"IsDefaultInLazarus",
     "Lazarus, GTK2",
     {1, 2},
     Qt::Key_Y,
     "IsDefault",
     "Yes caption",
     "as an option"},
    {"IsCancelInAnyCaseInLazarusQt",
     "Lazarus, Qt5 or Qt6",
     {1, 2},
     Qt::Key_N,
     "iSCANCEL",
     "No caption",
     "as an option"},
    {"AnyCaptionBesideHelpInLazarus",
     "Lazarus, GTK2",
     {3, 11},
     Qt::Key_K,
     "Fine",
     "Help caption",
     "has no Help button"},
    // Delphi's MessageDlg takes any text as a caption.
    {"IsDefaultInDelphi", "Delphi 12 and later", {1, 2}, Qt::Key_Y, "IsDefault", nullptr, ""},
};

class RefusedCaptions : public OwnCaptions, public testing::WithParamInterface<RefusedCaption>
{
};

TEST_P(RefusedCaptions, AreRefusedAsTheyAreTypedUntilChanged)
{
    const RefusedCaption& c = GetParam();
    QTest::keyClicks(messageEditor(), "x");
    check(c.boxes);
    ChooseInList(targets(), QString::fromLatin1(c.target));
    inCaptionsDialog([&c](TButtonCaptionsDialog* shown) {
        auto* line = shown->findChild<QLabel*>("Refusal");
        QPushButton* ok = shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(line && ok);
        // Nothing typed yet, so nothing is refused: this is the state the dialog must come back to
        // after the clearing below.
        EXPECT_FALSE(line->isVisible());
        EXPECT_TRUE(ok->isEnabled());

        QTest::keyClick(shown, c.accessKey, Qt::AltModifier);
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(field);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QStringList marked;
        for (QLineEdit* f : shown->findChildren<QLineEdit*>()) {
            // The mark is an action inside the field, such as an icon, so a field with an action
            // counts as marked.
            if (!f->actions().isEmpty())
                marked += f->accessibleName();
        }
        // For a caption that is taken the test ends here with the dialog open; inCaptionsDialog
        // closes it.
        if (!c.markedField) {
            EXPECT_FALSE(line->isVisible());
            EXPECT_TRUE(marked.isEmpty());
            EXPECT_TRUE(ok->isEnabled());
            return;
        }
        EXPECT_TRUE(line->isVisible());
        EXPECT_TRUE(line->text().contains(QString::fromLatin1(c.reason)))
            << line->text().toStdString();
        EXPECT_EQ(marked, QStringList{QString::fromLatin1(c.markedField)});
        for (QLineEdit* f : shown->findChildren<QLineEdit*>()) {
            if (f->accessibleName() == QString::fromLatin1(c.markedField)) {
                // The reason is also the marked field's description, so that it can be heard as
                // well as seen on its line.
                EXPECT_EQ(f->accessibleDescription(), line->text());
            }
        }
        EXPECT_FALSE(ok->isEnabled());
        // Return in a field would press OK; while that is disabled the dialog has to stay.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(shown->isVisible()) << "Enter took a refused caption";

        // An empty field means the standard caption, which ends the refusal in the Help row too:
        // no caption is left beside Help.
        field->clear();
        EXPECT_FALSE(line->isVisible());
        EXPECT_TRUE(ok->isEnabled());
        for (QLineEdit* f : shown->findChildren<QLineEdit*>())
            EXPECT_TRUE(f->actions().isEmpty()) << f->accessibleName().toStdString();
        QTest::keyClicks(field, "Fine");
        QTest::keyClick(field, Qt::Key_Return);
        // "Fine" is taken in the Yes and No rows, so Return closes the dialog. In the Help row it
        // is the very text refused before, so the dialog stays.
        EXPECT_EQ(shown->isVisible(), QString::fromLatin1(c.markedField) == "Help caption")
            << "a caption beside Help stays refused in Lazarus";
    });
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedCaptions, testing::ValuesIn(refusedCaptions), NamedCase());

// Captions kept from a target that takes them, beside Captions... where the chosen target leaves
// them out, with its name.
struct LeftOutCaptions : NamedRow
{
    const char* target;
    bool leftOut;
};

const LeftOutCaptions leftOutCaptions[] = {
    {"Delphi2007", "Delphi 2007 to XE", true},
    {"DelphiBefore2007", "Delphi before 2007", true},
    {"VclStyleBefore104", "Delphi XE2 to 10.3, VCL style", true},
    {"Delphi11", "Delphi 11.3", false},
    {"LazarusQt", "Lazarus, Qt5 or Qt6", false},
};

class CaptionsLeftOut : public OwnCaptions, public testing::WithParamInterface<LeftOutCaptions>
{
};

// The label needs three things at once: a target that writes no captions, a stored caption, and
// its button checked. The test takes them away one at a time and expects the label to go, then to
// return where the thing comes back.
TEST_P(CaptionsLeftOut, ASayBesideCaptionsFollowsTargetButtonsAndCaptions)
{
    const LeftOutCaptions& c = GetParam();
    auto* word = control<QLabel>("Label11");
    QTest::keyClicks(messageEditor(), "x");
    check({1, 2});
    ChooseInList(targets(), QString::fromLatin1(c.target));
    EXPECT_FALSE(word->isVisible()) << "no captions yet";

    // Captions have to be typed under a target that takes them; only then is the row's own target
    // chosen again.
    ChooseInList(targets(), "Delphi 12 and later");
    typeCaptions({{Qt::Key_Y, "Save"}});
    EXPECT_FALSE(word->isVisible());
    ChooseInList(targets(), QString::fromLatin1(c.target));
    // Ends the test on a mismatch, since the text checked below means nothing unless the label is
    // shown as expected.
    ASSERT_EQ(word->isVisible(), c.leftOut);
    if (!c.leftOut)
        return;
    const QString said = QString::fromLatin1(c.target) + " cannot write captions";
    EXPECT_EQ(word->text(), said);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(word)->text(QAccessible::Name), said);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(word)->text(QAccessible::Description).isEmpty());
    // The target's name makes the text longer or shorter; it must fit the label's width without
    // being cut off.
    EXPECT_LE(word->fontMetrics().horizontalAdvance(word->text()), word->width());

    check({2}); // the captioned Yes no longer chosen
    EXPECT_FALSE(word->isVisible());
    // Unchecking Yes kept its caption, so checking it again brings the label back without new
    // typing.
    check({1, 2});
    EXPECT_TRUE(word->isVisible());
    ChooseInList(targets(), "Delphi 12 and later");
    EXPECT_FALSE(word->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Targets, CaptionsLeftOut, testing::ValuesIn(leftOutCaptions), NamedCase());

// The line right of the default button says what Escape and the close box return.
struct EscapeLine : NamedRow
{
    const char* target;
    std::initializer_list<int> boxes;
    const char* line;
};

// The targets before Delphi's task dialog answer Escape by the boxes: No for Yes and No, Cancel
// once that is checked, and nothing for boxes 5, 6 and 7. The close box gives mrCancel in each
// row.
const EscapeLine escapeLines[] = {
    {"TaskDialogCancels", "Delphi 12 and later", {1, 2}, "Escape and close: mrCancel"},
    {"ClassicFormNo", "Delphi before 2007", {1, 2}, "Escape: mrNo, close: mrCancel"},
    {"ClassicFormCancel", "Delphi XE2 to 10.3, VCL style", {1, 2, 4}, "Escape and close: mrCancel"},
    {"ClassicFormNothing", "Delphi before 2007", {5, 6, 7}, "Escape: nothing, close: mrCancel"},
    {"Lazarus", "Lazarus, GTK2", {1, 2}, "Escape and close: mrCancel"},
    {"LazarusQt", "Lazarus, Qt5 or Qt6", {1, 2, 4}, "Escape and close: mrCancel"},
};

class EscapeLines : public CodeTarget, public testing::WithParamInterface<EscapeLine>
{
};

TEST_P(EscapeLines, FollowTheChoices)
{
    ChooseInList(targets(), QString::fromLatin1(GetParam().target));
    check(GetParam().boxes);
    auto* line = control<QLabel>("Label10");
    EXPECT_EQ(line->text(), QString::fromLatin1(GetParam().line));
    // The longest line has to fit the label as well, so a new wording may need a wider one.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
}

INSTANTIATE_TEST_SUITE_P(Choices, EscapeLines, testing::ValuesIn(escapeLines), NamedCase());

// No Generate is pressed: the line follows the lists and boxes at once, unlike the code view. The
// tooltip is there while Escape does nothing, and goes once OK gives it a result.
TEST_F(CodeTarget, EscapeLineChangesWithTheTargetAndTheBoxes)
{
    auto* line = control<QLabel>("Label10");
    check({5, 6, 7});
    EXPECT_EQ(line->text(), "Escape and close: mrCancel");
    ChooseInList(targets(), "Delphi before 2007");
    EXPECT_EQ(line->text(), "Escape: nothing, close: mrCancel");
    EXPECT_FALSE(line->toolTip().isEmpty());
    click("CheckBox3"); // OK
    EXPECT_EQ(line->text(), "Escape: mrOK, close: mrCancel");
    EXPECT_TRUE(line->toolTip().isEmpty());
}

// The target is the one choice kept between runs, in the test run's own settings.
TEST_F(CodeTarget, TheChosenTargetIsThereAtTheNextStart)
{
    ChooseInList(targets(), "Lazarus, GTK2");
    form->close();
    // The new form is built before the assignment destroys the old one, so the target must be
    // stored by now, at the choice or the close; a save in the destructor would come too late.
    form = std::make_unique<TForm1>(launcher);
    EXPECT_EQ(targets()->currentText(), "Lazarus, GTK2");

    const QSettings settings(QCoreApplication::applicationName());
    // The file lies under the directory the environment names, which keeps test runs out of the
    // user's own settings.
    EXPECT_EQ(settings.fileName(),
              QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Brevane.conf"));
    // Compares the full list of keys, so storing another choice fails here until this list is
    // changed too.
    EXPECT_EQ(settings.allKeys(), QStringList{"target"});
}

// "Lazarus" was the GTK2 dialog's caption before the Qt one came.
TEST_F(CodeTarget, ARememberedLazarusOpensAsItsGtk2Dialog)
{
    // Written behind the open form's back. Closing that form must not store its own target over
    // it, or the new form would open with the first entry instead.
    QSettings(QCoreApplication::applicationName()).setValue("target", "Lazarus");
    form->close();
    form = std::make_unique<TForm1>(launcher);
    EXPECT_EQ(targets()->currentText(), "Lazarus, GTK2");
}

// A stored caption that matches no entry and has no newer name falls back to index 0, the state of
// a first start, rather than leaving the list without a choice.
TEST_F(CodeTarget, ATargetNoLongerListedStartsWithTheFirst)
{
    QSettings(QCoreApplication::applicationName()).setValue("target", "Delphi XE2 to 11");
    form->close();
    form = std::make_unique<TForm1>(launcher);
    EXPECT_EQ(targets()->currentIndex(), 0);
}

} // namespace
