// The preview of the LCL's Qt dialog beside the dialog that a real LCL Qt5 program shows for the
// code Brevane writes, one after the other on the same X display: the title, the buttons in the
// order they stand with their captions, the focus and the default, the size roughly, and what
// Enter, Escape and the close box answer.

#include "DescribeDialog.h"
#include "DialogAnswers.h"
#include "LclResults.h"
#include "NamedCase.h"
#include "TDialogPreview.h"
#include "TFreePascal.h"
#include "TModalAnswerer.h"
#include "X11Windows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

// What a dialog shows.
struct Shown
{
    QString title;
    QSize size;
    QStringList captions; // left to right
    QString focused;
    QString defaultButton;
};

struct Answered
{
    Shown shown;
    QString answer; // the modal result's name, as a case label has it
};

struct RealCase : NamedRow
{
    DialogDescription description;
};

DialogDescription qt(DialogDescription description, std::optional<Button> defaultButton = {})
{
    return forTarget(std::move(description), LazarusQt, defaultButton);
}

const RealCase cases[] = {
    {"ConfirmationYesNoCancel",
     qt(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false))},
    {"CustomOk", qt(describe({"Done."}, Custom, {OK}, false))},
    {"ErrorAbortRetryIgnore", qt(describe({"Disk error"}, Error, {Abort, Retry, Ignore}, false))},
    {"InformationOkCancel",
     qt(describe({"Copied", "two lines"}, Information, {OK, Cancel}, false))},
    {"WarningYesNo", qt(describe({"Overwrite?"}, Warning, {Yes, No}, false))},
    {"AllTheToAlls",
     qt(describe({"Replace all?"}, Confirmation, {Yes, No, All, NoToAll, YesToAll}, false))},
    {"OkHelp", qt(describe({"Read the manual"}, Information, {OK, Help}, false))},
    {"HelpAloneGetsOk", qt(describe({"Help only"}, Warning, {Help}, false))},
    {"RetryCancel", qt(describe({"Not ready"}, Warning, {Retry, Cancel}, false))},
    {"NamedDefault", qt(describe({"Delete it?"}, Confirmation, {Yes, No, Cancel}, false), No)},
    {"QuestionDlgCaptions",
     qt(withCaptions(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
                     {{Yes, "&Save"}, {No, "Do&n't Save"}}),
        No)},
    {"QuestionDlgEveryScript",
     qt(withCaptions(
            describe({"שמור? \xF0\x9F\x92\xBE caf\xC3\xA9\tend"}, Error, {OK, Cancel, All}, false),
            {{OK, "\xD7\xA9\xD7\x9E\xD7\x95\xD7\xA8 save"}, {All, "e\xCC\x81\xF0\x9F\x98\x80"}}),
        Cancel)},
};

// The program that shows each case's call by its number, as Brevane writes it for Lazarus. It has
// the preview's name, which Qt gives an untitled window.
std::string casesProgram()
{
    std::string text =
        "program Brevane;\n{$codepage utf8}\n{$H+}\nuses Interfaces, Forms, Controls, Dialogs, "
        "SysUtils, QtDialogReport;\nvar\n  Answer: TModalResult;\nbegin\n"
        "  Application.Initialize;\n  ReportDialogs;\n"
        "  case StrToInt(ParamStr(1)) of\n";
    TWorkBuffer buffer;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string call;
        for (const std::string& line : GenerateDialogCode(cases[i].description, buffer))
            call += line + "\n";
        text += "  " + std::to_string(i) + ": Answer := " + call;
    }
    return text + "  end;\n  WriteLn('result ', Ord(Answer));\nend.\n";
}

class RealLclQt : public testing::TestWithParam<RealCase>
{
protected:
    // Each case runs in a process of its own; the program is compiled once for all of them, in
    // the build folder, and again only when the code written for it changes.
    static void SetUpTestSuite()
    {
        std::vector<fs::path> units = LclUnitFolders("qt5");
        ASSERT_FALSE(units.empty()) << "no LCL units for Qt5; scripts/install-deps installs "
                                       "lcl-qt5-2.2";
        const fs::path reports(BREVANE_LCL_REPORT_FOLDER);
        units.push_back(reports);
        compiled_ = std::make_unique<Compilation>(TFreePascal().compileOnce(
            "Brevane", casesProgram(), BREVANE_LCLQT_PROGRAM_FOLDER, PascalMode::ObjFpc, units,
            {reports / "QtDialogReport.pas", reports / "FormDialogReport.pas"}));
    }
    static void TearDownTestSuite() { compiled_.reset(); }

    std::size_t caseNumber() const
    {
        return std::size_t(std::find_if(std::begin(cases), std::end(cases),
                                        [this](const RealCase& c) {
                                            return std::string_view(c.name) == GetParam().name;
                                        }) -
                           std::begin(cases));
    }

    // The real program's dialog for the case, answered with the key.
    Answered real(Key key)
    {
        Answered answered;
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QString::fromStdString(compiled_->executable.string()),
                      {QString::number(caseNumber())});
        const QDeadlineTimer deadline(60000);
        xcb_window_t window = 0;
        std::vector<std::pair<int, QString>> lefts;
        bool shown = false;
        QString line;
        while (!deadline.hasExpired() &&
               (program.canReadLine() || program.waitForReadyRead(int(deadline.remainingTime())))) {
            while (program.canReadLine()) {
                line = QString::fromUtf8(program.readLine()).chopped(1);
                const QString rest = line.section(QLatin1Char(' '), 1);
                if (line.startsWith(QLatin1String("window ")))
                    window = rest.toUInt();
                else if (line.startsWith(QLatin1String("size ")))
                    answered.shown.size = QSize(rest.section(QLatin1Char(' '), 0, 0).toInt(),
                                                rest.section(QLatin1Char(' '), 1, 1).toInt());
                else if (line.startsWith(QLatin1String("button ")))
                    readButton(answered.shown, rest, lefts);
                else if (line == QLatin1String("shown"))
                    shown = true;
                else if (line.startsWith(QLatin1String("result ")))
                    answered.answer = LclResultName(rest.toInt());
            }
            if (shown) {
                shown = false;
                EXPECT_TRUE(QTest::qWaitFor([&] { return windows_.viewable(window); }));
                answered.shown.title = windows_.title(window);
                press(windows_, window, key);
            }
            if (!answered.answer.isEmpty())
                break;
        }
        EXPECT_TRUE(program.waitForFinished(int(deadline.remainingTime())))
            << "the program did not end; its last line: " << line.toStdString();
        // The program lists its buttons in the order they were added; they stand by position.
        std::sort(lefts.begin(), lefts.end());
        for (const auto& [left, caption] : lefts)
            answered.shown.captions += caption;
        return answered;
    }

    // Brevane's preview of the case, answered with the key.
    Answered preview(Key key)
    {
        Answered answered;
        TDialogPreview dialog(GetParam().description, nullptr);
        const TModalAnswerer<TDialogPreview> answerer([&](TDialogPreview* shown) {
            const auto window = xcb_window_t(shown->winId());
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return shown->isActiveWindow() && windows_.viewable(window); }));
            answered.shown = read(*shown);
            answered.shown.title = windows_.title(window);
            press(windows_, window, key);
        });
        dialog.exec();
        answered.answer = dialog.answer();
        return answered;
    }

    // A button's line: its left edge, whether it has the focus, whether it is the default, and
    // its caption.
    static void readButton(Shown& shown, const QString& fields,
                           std::vector<std::pair<int, QString>>& lefts)
    {
        const QString caption = fields.section(QLatin1Char(' '), 3);
        lefts.emplace_back(fields.section(QLatin1Char(' '), 0, 0).toInt(), caption);
        if (fields.section(QLatin1Char(' '), 1, 1) == QLatin1String("1"))
            shown.focused = caption;
        if (fields.section(QLatin1Char(' '), 2, 2) == QLatin1String("1"))
            shown.defaultButton = caption;
    }

    static Shown read(const TDialogPreview& dialog)
    {
        Shown shown;
        shown.size = dialog.size();
        QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [&dialog](QPushButton* a, QPushButton* b) {
            return a->mapTo(&dialog, QPoint()).x() < b->mapTo(&dialog, QPoint()).x();
        });
        for (QPushButton* button : buttons) {
            if (!button->isVisible())
                continue;
            shown.captions += button->text();
            if (button == QApplication::focusWidget())
                shown.focused = button->text();
            if (button->isDefault())
                shown.defaultButton = button->text();
        }
        return shown;
    }

    static inline std::unique_ptr<Compilation> compiled_;
    TWindows windows_;
};

TEST_P(RealLclQt, ThePreviewShowsAndAnswersAsTheProgram)
{
    ASSERT_TRUE(compiled_->succeeded) << compiled_->messages;
    const DialogDescription& description = GetParam().description;
    const std::optional<std::size_t> defaultButton = DefaultButtonOf(description);
    const EscapeAnswer escape = EscapeAnswerOf(description);
    for (const Key key : {Key::Enter, Key::Escape, Key::CloseBox}) {
        SCOPED_TRACE(key == Key::Enter ? "Enter" : key == Key::Escape ? "Escape" : "close box");
        const Answered program = real(key);
        const Answered brevane = preview(key);
        EXPECT_EQ(brevane.shown.title, program.shown.title);
        EXPECT_EQ(brevane.shown.captions, program.shown.captions);
        EXPECT_EQ(brevane.shown.focused, program.shown.focused);
        EXPECT_EQ(brevane.shown.defaultButton, program.shown.defaultButton);
        EXPECT_NEAR(brevane.shown.size.width(), program.shown.size.width(),
                    program.shown.size.width() / 4);
        EXPECT_NEAR(brevane.shown.size.height(), program.shown.size.height(),
                    program.shown.size.height() / 4);
        EXPECT_EQ(brevane.answer, program.answer);
        // And both as the rules that the Escape line and the check read.
        ASSERT_TRUE(defaultButton && escape.cancels);
        EXPECT_EQ(brevane.answer.toStdString(),
                  key == Key::Enter ? DialogButtons[*defaultButton].resultName : CloseBoxResult);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, RealLclQt, testing::ValuesIn(cases), NamedCase());

} // namespace
