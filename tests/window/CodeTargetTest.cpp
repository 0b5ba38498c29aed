#include "TWindowFixture.h"

#include "DialogTargets.h"
#include "NamedCase.h"

#include <QComboBox>

namespace {

// The targets and default-button choices on the Code label's row, used with the keyboard.
class CodeTarget : public TWindowFixture
{
protected:
    QComboBox* targets() const { return control<QComboBox>("ComboBox1"); }
    QComboBox* defaults() const { return control<QComboBox>("ComboBox2"); }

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

    QString generated()
    {
        click("Button2");
        return memo("Memo2")->toPlainText();
    }
};

TEST_F(CodeTarget, ListsEveryTargetWithTheNewestDelphiFirst)
{
    ASSERT_EQ(targets()->count(), int(DialogTargets.size()));
    for (std::size_t i = 0; i < DialogTargets.size(); ++i)
        EXPECT_EQ(targets()->itemText(int(i)).toStdString(), DialogTargets[i].caption);
    EXPECT_EQ(targets()->currentIndex(), 0);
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

TEST_F(CodeTarget, ATargetWithoutTheArgumentLeavesTheChoiceToTheDialog)
{
    check({1, 2});
    ChooseInList(defaults(), "No");
    ChooseInList(targets(), "Delphi before 2007");
    EXPECT_FALSE(defaults()->isEnabled());
    EXPECT_EQ(defaults()->currentText(), "Automatic");
    ChooseInList(targets(), "Lazarus");
    EXPECT_TRUE(defaults()->isEnabled());
    EXPECT_EQ(defaults()->currentText(), "Automatic");
}

struct TargetCode : NamedRow
{
    const char* target;
    std::initializer_list<int> boxes;
    const char* defaultButton;
    bool resultTest;
    const char* code;
};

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
     "Delphi XE2 to 11",
     {3, 11},
     "Automatic",
     true,
     "Case MessageDlg ('Delete the file?', \nmtInformation, [mbOK, mbHelp], 0) of \n"
     "  mrOK:\n    begin\n    end;\n  mrHelp:\n    begin\n    end;\nend;\n"},
    {"NoHelpBranchInLazarus",
     "Lazarus",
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
    if (c.resultTest)
        click("CheckBox14");
    ChooseInList(targets(), QString::fromLatin1(c.target));
    ChooseInList(defaults(), QString::fromLatin1(c.defaultButton));
    EXPECT_EQ(generated(), QString::fromLatin1(c.code));
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetCodes, testing::ValuesIn(targetCodes), NamedCase());

TEST_F(CodeTarget, ChoicesActAtTheNextGenerate)
{
    QTest::keyClicks(messageEditor(), "x");
    check({1, 2, 11});
    click("CheckBox14");
    const QString before = generated();
    ChooseInList(targets(), "Lazarus");
    ChooseInList(defaults(), "Yes");
    EXPECT_EQ(memo("Memo2")->toPlainText(), before);
    EXPECT_NE(generated(), before);
}

} // namespace
