// The preview of the LCL's GTK2 dialog beside the dialog that a real LCL GTK2 program shows for
// the code Brevane writes, one after the other on the same X display: the title, the buttons in
// the order they stand with their captions and pictures, the focus and the default, one row, the
// size roughly, the sign as drawn, the side each row of the message keeps, and what Enter, Escape
// and the close box answer. GTK and Qt both take their pictures from the Adwaita icon theme here.

#include "DescribeDialog.h"
#include "DialogAnswers.h"
#include "LclResults.h"
#include "NamedCase.h"
#include "TDialogPreview.h"
#include "TFreePascal.h"
#include "TModalAnswerer.h"
#include "TWrappingEditor.h"
#include "X11Windows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The icon theme both toolkits are told to take, so that they draw the same pictures.
const char* const iconTheme = "Adwaita";

struct ShownButton
{
    QString caption;
    QRect place; // in the dialog
    bool picture = false;
};

// What a dialog shows.
struct Shown
{
    QString title;
    QSize size;
    std::vector<ShownButton> buttons; // left to right
    QString focused;
    QString defaultButton;
    QRect sign;              // in the dialog; empty for none
    QImage signPicture;      // as the screen shows it
    std::vector<QLine> rows; // each row of the message, from its left to its right edge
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

DialogDescription gtk(DialogDescription description, std::optional<Button> defaultButton = {})
{
    return forTarget(std::move(description), Lazarus, defaultButton);
}

const std::string hebrew = "\xD7\xA9\xD7\x9E\xD7\x95\xD7\xA8 \xD7\x90\xD7\xAA "
                           "\xD7\x94\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5?"; // "save the file?"
const std::string arabic = "\xD8\xAD\xD9\x81\xD8\xB8 \xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81?";
const std::string emoji = "\xF0\x9F\x92\xBE\xF0\x9F\x98\x80";
const std::string combining = "e\xCC\x81\xCC\xA3 a\xCC\x8A";

const RealCase cases[] = {
    {"ConfirmationYesNoCancel",
     gtk(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false))},
    {"CustomOk", gtk(describe({"Done."}, Custom, {OK}, false))},
    {"ErrorAbortRetryIgnore", gtk(describe({"Disk error"}, Error, {Abort, Retry, Ignore}, false))},
    {"InformationOkCancel",
     gtk(describe({"Copied", "two lines"}, Information, {OK, Cancel}, false))},
    {"WarningYesNo", gtk(describe({"Overwrite?"}, Warning, {Yes, No}, false))},
    {"EveryButton",
     gtk(describe({"Which?"}, Confirmation,
                  {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help},
                  false))},
    {"NamedDefault", gtk(describe({"Delete it?"}, Confirmation, {Yes, No, Cancel}, false), No)},
    {"RightToLeftRows",
     gtk(describe({repeated(12, hebrew + " "), arabic + " end"}, Warning, {OK, Cancel}, false))},
    {"MixedEmojiCombining", gtk(describe({"caf\xC3\xA9 " + hebrew + " " + emoji + "\t" + combining},
                                         Information, {Yes, No}, false))},
    {"QuestionDlgCaptions",
     gtk(withCaptions(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
                      {{Yes, "&Save"}, {No, "Do&n't Save"}}),
         No)},
    {"QuestionDlgEveryPicture",
     gtk(withCaptions(describe({"Replace?"}, Warning,
                               {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll},
                               false),
                      {{Yes, "Replace"}, {Abort, "Stop"}, {All, "Every one"}}))},
    {"QuestionDlgRightToLeft",
     gtk(withCaptions(describe({hebrew}, Error, {OK, Cancel, All}, false),
                      {{OK, hebrew}, {Cancel, arabic + " " + emoji}, {All, combining}}),
         Cancel)},
    {"QuestionDlgLongCaptions",
     gtk(withCaptions(describe({"Keep one row?"}, Information, {Yes, No}, false),
                      {{Yes, repeated(30, "Long words")}, {No, repeated(30, "Other ones")}}))},
};

// A caption as Qt writes its access key: GTK marks it with _ and doubles a plain one.
QString withAmpersand(const QString& gtkLabel)
{
    QString caption;
    for (qsizetype i = 0; i < gtkLabel.size(); ++i) {
        if (gtkLabel[i] == QLatin1Char('_') && i + 1 < gtkLabel.size() &&
            gtkLabel[++i] != QLatin1Char('_'))
            caption += QLatin1Char('&');
        caption += gtkLabel[i];
    }
    return caption;
}

// The program that shows each case's call by its number, as Brevane writes it for Lazarus. It has
// the preview's name, which Qt gives an untitled window.
std::string casesProgram()
{
    std::string text =
        "program Brevane;\n{$codepage utf8}\n{$H+}\nuses Interfaces, Forms, Controls, Dialogs, "
        "SysUtils, GtkDialogReport;\nvar\n  Answer: TModalResult;\nbegin\n"
        "  Application.Initialize;\n  ReportNextDialog;\n"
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

// Which side of the message's block a row keeps: left, right, or both where it fills the block.
QString sideOf(const QLine& row, const std::vector<QLine>& rows)
{
    int left = row.x1(), right = row.x2();
    for (const QLine& r : rows) {
        left = std::min(left, r.x1());
        right = std::max(right, r.x2());
    }
    constexpr int slack = 6;
    const bool atLeft = row.x1() - left <= slack, atRight = right - row.x2() <= slack;
    return atLeft && atRight ? QStringLiteral("both")
           : atLeft          ? QStringLiteral("left")
           : atRight         ? QStringLiteral("right")
                             : QStringLiteral("centre");
}

// Each row's side, and where it stands, for a message that tells the two apart.
QString sides(const std::vector<QLine>& rows)
{
    QStringList all;
    for (const QLine& row : rows)
        all += QStringLiteral("%1 (%2-%3)").arg(sideOf(row, rows)).arg(row.x1()).arg(row.x2());
    return all.join(QStringLiteral(", "));
}

// How far two pictures of the same size differ, on average per colour channel (0 to 255).
double difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

// A part of a window once it is drawn: the same twice running, and not one plain colour.
QImage settledGrab(WId window, const QRect& part)
{
    QImage last;
    QImage grabbed;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        last = grabbed;
        grabbed = QGuiApplication::primaryScreen()
                      ->grabWindow(window, part.x(), part.y(), part.width(), part.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
        const QRgb first = grabbed.pixel(0, 0);
        for (int row = 0; row < grabbed.height(); ++row) {
            for (int column = 0; column < grabbed.width(); ++column) {
                if (grabbed.pixel(column, row) != first)
                    return grabbed == last;
            }
        }
        return false;
    }));
    return grabbed;
}

class RealLclGtk : public testing::TestWithParam<RealCase>
{
protected:
    // Each case runs in a process of its own; the program is compiled once for all of them, in
    // the build folder, and again only when the code written for it changes.
    static void SetUpTestSuite()
    {
        QIcon::setThemeName(QString::fromLatin1(iconTheme));
        std::vector<fs::path> units = LclUnitFolders("gtk2");
        ASSERT_FALSE(units.empty()) << "no LCL units for GTK2; scripts/install-deps installs "
                                       "lcl-gtk2-2.2";
        units.push_back(BREVANE_LCLGTK_FOLDER);
        const fs::path folder(BREVANE_LCLGTK_PROGRAM_FOLDER);
        compiled_ = std::make_unique<Compilation>(
            TFreePascal().compileOnce("Brevane", casesProgram(), folder, PascalMode::ObjFpc, units,
                                      {fs::path(BREVANE_LCLGTK_FOLDER) / "GtkDialogReport.pas"}));
        // GTK2 takes its icon theme from its settings; without a desktop's, from a resource file.
        std::ofstream(folder / "gtkrc") << "gtk-icon-theme-name = \"" << iconTheme << "\"\n";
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("GTK2_RC_FILES"),
            QString::fromStdString((fs::path(BREVANE_LCLGTK_PROGRAM_FOLDER) / "gtkrc").string()));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QString::fromStdString(compiled_->executable.string()),
                      {QString::number(caseNumber())});
        const QDeadlineTimer deadline(60000);
        xcb_window_t window = 0;
        bool shown = false;
        QString line;
        while (!deadline.hasExpired() &&
               (program.canReadLine() || program.waitForReadyRead(int(deadline.remainingTime())))) {
            while (program.canReadLine()) {
                line = QString::fromUtf8(program.readLine()).chopped(1);
                const QString rest = line.section(QLatin1Char(' '), 1);
                const auto field = [&rest](int n) {
                    return rest.section(QLatin1Char(' '), n, n).toInt();
                };
                if (line.startsWith(QLatin1String("window ")))
                    window = rest.toUInt();
                else if (line.startsWith(QLatin1String("size ")))
                    answered.shown.size = QSize(field(0), field(1));
                else if (line.startsWith(QLatin1String("sign ")) &&
                         rest.section(QLatin1Char(' '), 0, 0) != QLatin1String("none"))
                    answered.shown.sign = QRect(field(1), field(2), field(3), field(4));
                else if (line.startsWith(QLatin1String("row ")))
                    answered.shown.rows.emplace_back(field(0), 0, field(1), 0);
                else if (line.startsWith(QLatin1String("button ")))
                    readButton(answered.shown, rest);
                else if (line == QLatin1String("shown"))
                    shown = true;
                else if (line.startsWith(QLatin1String("result ")))
                    answered.answer = LclResultName(rest.toInt());
            }
            if (shown) {
                shown = false;
                EXPECT_TRUE(QTest::qWaitFor([&] { return windows_.viewable(window); }));
                answered.shown.title = windows_.title(window);
                if (!answered.shown.sign.isEmpty())
                    answered.shown.signPicture = settledGrab(window, answered.shown.sign);
                press(windows_, window, key);
            }
            if (!answered.answer.isEmpty())
                break;
        }
        EXPECT_TRUE(program.waitForFinished(int(deadline.remainingTime())))
            << "the program did not end; its last line: " << line.toStdString();
        std::sort(
            answered.shown.buttons.begin(), answered.shown.buttons.end(),
            [](const ShownButton& a, const ShownButton& b) { return a.place.x() < b.place.x(); });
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
            // The face as drawn, wherever the preview has scrolled it.
            if (!answered.shown.sign.isEmpty())
                answered.shown.signPicture = faceOf(*shown)
                                                 .grab(answered.shown.sign)
                                                 .toImage()
                                                 .convertToFormat(QImage::Format_RGB32);
            press(windows_, window, key);
        });
        dialog.exec();
        answered.answer = dialog.answer();
        return answered;
    }

    // A button's line: its place, whether it has the focus, whether it is the default, its
    // picture, where its caption stands, and its caption.
    static void readButton(Shown& shown, const QString& fields)
    {
        const auto field = [&fields](int n) { return fields.section(QLatin1Char(' '), n, n); };
        ShownButton button{
            withAmpersand(fields.section(QLatin1Char(' '), 9)),
            QRect(field(0).toInt(), field(1).toInt(), field(2).toInt(), field(3).toInt()),
            field(6) != QLatin1String("none")};
        if (field(4) == QLatin1String("1"))
            shown.focused = button.caption;
        if (field(5) == QLatin1String("1"))
            shown.defaultButton = button.caption;
        shown.buttons.push_back(button);
    }

    // The preview's dialog face, where a preview wider than the screen scrolls it.
    static QWidget& faceOf(TDialogPreview& dialog)
    {
        const auto* area = dialog.findChild<QScrollArea*>();
        return area && area->widget() ? *area->widget() : dialog;
    }

    static Shown read(TDialogPreview& preview)
    {
        Shown shown;
        const QWidget& dialog = faceOf(preview);
        shown.size = dialog.size();
        QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [&dialog](QPushButton* a, QPushButton* b) {
            return a->mapTo(&dialog, QPoint()).x() < b->mapTo(&dialog, QPoint()).x();
        });
        for (QPushButton* button : buttons) {
            if (!button->isVisible())
                continue;
            shown.buttons.push_back({button->text(),
                                     QRect(button->mapTo(&dialog, QPoint()), button->size()),
                                     !button->icon().isNull()});
            if (button == QApplication::focusWidget())
                shown.focused = button->text();
            if (button->isDefault())
                shown.defaultButton = button->text();
        }
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                shown.sign = QRect(label->mapTo(&dialog, QPoint()), label->pixmap().size());
        }
        const auto* text = dialog.findChild<TWrappingEditor*>();
        const QPoint origin = text->viewport()->mapTo(&dialog, QPoint());
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                // Where the row's characters stand once it is aligned, whatever their order.
                const QTextLine row = block.layout()->lineAt(i);
                qreal left = row.cursorToX(row.textStart()), right = left;
                for (int at = row.textStart(); at <= row.textStart() + row.textLength(); ++at) {
                    left = std::min(left, row.cursorToX(at));
                    right = std::max(right, row.cursorToX(at));
                }
                const int offset = origin.x() + qRound(block.layout()->position().x());
                shown.rows.emplace_back(offset + qRound(left), 0, offset + qRound(right), 0);
            }
        }
        return shown;
    }

    static inline std::unique_ptr<Compilation> compiled_;
    TWindows windows_;
};

TEST_P(RealLclGtk, ThePreviewShowsAndAnswersAsTheProgram)
{
    ASSERT_TRUE(compiled_->succeeded) << compiled_->messages;
    const DialogDescription& description = GetParam().description;
    const std::optional<std::size_t> defaultButton = DefaultButtonOf(description);
    const QRegularExpression placed(QStringLiteral(" \\(\\d+-\\d+\\)"));
    for (const Key key : {Key::Enter, Key::Escape, Key::CloseBox}) {
        SCOPED_TRACE(key == Key::Enter ? "Enter" : key == Key::Escape ? "Escape" : "close box");
        const Answered program = real(key);
        const Answered brevane = preview(key);
        // GTK leaves a custom dialog untitled, where Qt names every window after the program.
        EXPECT_EQ(brevane.shown.title, program.shown.title.isEmpty()
                                           ? QGuiApplication::applicationDisplayName()
                                           : program.shown.title);
        ASSERT_EQ(brevane.shown.buttons.size(), program.shown.buttons.size());
        for (std::size_t i = 0; i < program.shown.buttons.size(); ++i) {
            const ShownButton &ours = brevane.shown.buttons[i], &theirs = program.shown.buttons[i];
            SCOPED_TRACE(theirs.caption.toStdString());
            EXPECT_EQ(ours.caption, theirs.caption);
            EXPECT_EQ(ours.picture, theirs.picture);
            EXPECT_EQ(ours.place.y(), brevane.shown.buttons.front().place.y()) << "one row";
            EXPECT_EQ(theirs.place.y(), program.shown.buttons.front().place.y()) << "one row";
            EXPECT_NEAR(ours.place.width(), theirs.place.width(), theirs.place.width() / 8 + 2);
        }
        EXPECT_EQ(brevane.shown.focused, program.shown.focused);
        EXPECT_EQ(brevane.shown.defaultButton, program.shown.defaultButton);
        EXPECT_NEAR(brevane.shown.size.width(), program.shown.size.width(),
                    program.shown.size.width() / 4);
        EXPECT_NEAR(brevane.shown.size.height(), program.shown.size.height(),
                    program.shown.size.height() / 4);
        // The sign: the same picture of the icon theme, at the same place.
        EXPECT_EQ(brevane.shown.sign, program.shown.sign);
        EXPECT_LT(difference(brevane.shown.signPicture, program.shown.signPicture), 12);
        // The message's rows keep the side GTK gives them, by the direction of their paragraph.
        EXPECT_EQ(sides(brevane.shown.rows).remove(placed),
                  sides(program.shown.rows).remove(placed))
            << "Brevane: " << sides(brevane.shown.rows).toStdString()
            << "\nthe program: " << sides(program.shown.rows).toStdString();
        EXPECT_EQ(brevane.answer, program.answer);
        // And both as the rules that the Escape line and the check read.
        ASSERT_TRUE(defaultButton);
        EXPECT_EQ(brevane.answer.toStdString(),
                  key == Key::Enter ? DialogButtons[*defaultButton].resultName : CloseBoxResult);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, RealLclGtk, testing::ValuesIn(cases), NamedCase());

} // namespace
