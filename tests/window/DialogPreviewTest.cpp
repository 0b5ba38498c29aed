/*
 * Checks the modal dialog preview in two ways: built directly from a description, and opened
 * through the main window's command. Tables of rows hold a dialog description or user input
 * together with what should be seen, and parametrized tests run once for each row. A modal preview
 * blocks its caller, so an answerer holding the test's callback is created first; the callback
 * then reads the dialog and closes it from inside the running dialog, and the results are compared
 * after the blocking call returns. Each callback must therefore close the dialog by some path, or
 * the test would hang. The command tests share the fixture's form and its controls, so they set
 * check boxes and text before opening the preview.
 */
#include "TWindowFixture.h"

#include "DescribeDialog.h"
#include "EditorLines.h"
#include "NamedCase.h"
#include "TDialogPreview.h"
#include "TModalAnswerer.h"
#include "TestTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBlock>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// The dialog's buttons in reading order: rows from the top, each from left to right.
QList<QPushButton*> buttonRow(const QDialog* dialog)
{
    // findChildren follows the object tree, not the screen, so the list says nothing about
    // positions until it is sorted.
    QList<QPushButton*> row = dialog->findChildren<QPushButton*>();
    std::sort(row.begin(), row.end(), [](QPushButton* a, QPushButton* b) {
        // Pairs compare by y first and by x only on a tie: buttons at (10, 40) and (90, 40) keep
        // that order, and both precede one at (10, 70). Positions are relative to the parent
        // widget, so the order holds for buttons that share a parent.
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return row;
}

// The texts keep their ampersands, so the tests compare the access keys along with the words.
QStringList captions(const QList<QPushButton*>& row)
{
    QStringList texts;
    for (QPushButton* b : row)
        texts += b->text();
    return texts;
}

// Relies on the message being the dialog's QPlainTextEdit; findChild gives nullptr when there is
// none, and the callers use the result unchecked.
QPlainTextEdit* messageView(const QDialog* dialog)
{
    return dialog->findChild<QPlainTextEdit*>();
}

// The caption must match exactly, ampersand included: "&Yes" finds the button and "Yes" does not.
// Callers that use the result directly have to pass a caption the dialog really has.
QPushButton* captioned(const QDialog* dialog, const QString& caption)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Hands the shown preview to `act` once it is the active window and has the keyboard focus.
TModalAnswerer<TDialogPreview> answering(const std::function<void(TDialogPreview*)>& act)
{
    // Copies `act` into the callback, because the callers often pass a lambda that becomes a
    // temporary std::function and is gone before the dialog appears. What that lambda captures by
    // reference must still outlive the modal run.
    return TModalAnswerer<TDialogPreview>([act](TDialogPreview* shown) {
        // The platform activates the window a moment after showing it.
        const bool active =
            QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; });
        // Expects rather than asserts, so that the code below still runs and closes the dialog.
        EXPECT_TRUE(active);
        // A preview that did not become active within the wait is closed unanswered; left open, it
        // would keep its modal loop running and hang the tests.
        if (active)
            act(shown);
        else
            shown->close();
    });
}

// Shows the preview modally, as the main window does, lets `act` work on it, and returns the
// result it gave.
QString runPreview(TDialogPreview& preview, const std::function<void(TDialogPreview*)>& act)
{
    // Must exist before exec(), which does not return until the dialog is closed; afterwards there
    // would be no dialog left to act on.
    const auto answerer = answering(act);
    preview.exec();
    EXPECT_TRUE(answerer.wasAnswered());
    return preview.answer();
}

// The sign a preview shows, or a null picture.
QImage signShown(const QDialog& preview)
{
    // Labels that hold only text have a null pixmap and are passed over, so the first label with a
    // picture counts as the sign.
    for (QLabel* label : preview.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            return label->pixmap().toImage();
    }
    return {};
}

// The sign's picture at the height the preview shows it.
QImage signPicture(const char* name, int height)
{
    // The result is compared with the shown sign pixel by pixel, so height and smoothing must
    // match what the preview uses; another transformation mode would give slightly different
    // pixels.
    return QPixmap(QStringLiteral(":/pictures/%1-sign.png").arg(QString::fromLatin1(name)))
        .scaledToHeight(height, Qt::SmoothTransformation)
        .toImage();
}

// A marker for Look::rightGap. Real gaps in the table are positive, so -1 cannot be mistaken for
// one.
constexpr int centred = -1;

// One description with all that a user can see and do in its preview. The first string of a row
// fills the NamedRow base. In the pointer fields nullptr has a meaning of its own, which differs
// from an empty string.
struct Look : NamedRow
{
    DialogDescription description;
    const char* title;    // nullptr: the program's own
    const char* sign;     // the picture's name, or nullptr for none
    QStringList captions; // from left to right
    // When false, widths are simply not compared; the buttons may still happen to be equally wide.
    bool equalWidths;
    int rightGap;              // from the last button to the dialog's edge, or centred
    const char* defaultButton; // nullptr: none
    const char* escapeResult;  // nullptr: Escape does nothing
    // Compared for each row without a null check, so a new row must name a result. The present
    // rows all give mrCancel, even where the dialog has no Cancel button.
    const char* closeBoxResult;
};

// The same buttons recur under several targets to show what the target alone changes. Abort, Retry
// and Ignore keep that order in the classic form, where Escape does nothing because none of them
// is Cancel, No or OK; under Lazarus they read Ignore, Retry, Abort and Escape gives mrCancel.
// Among the classic rows, Yes, OK and Cancel answer Escape with mrCancel, while Yes and No answer
// it with mrNo.
const Look looks[] = {
    // Task dialogs: Escape and the close box cancel, whatever the buttons.
    {"TaskDialogHasNoQuestionSign",
     describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
     "Confirm",
     nullptr,
     {"&Yes", "&No", "Cancel"},
     false,
     10,
     "&Yes",
     "mrCancel",
     "mrCancel"},
    {"TaskDialogYesNoCancelsWithoutCancel",
     describe({"Sure?"}, Warning, {Yes, No}, false),
     "Warning",
     "warning",
     {"&Yes", "&No"},
     false,
     10,
     "&Yes",
     "mrCancel",
     "mrCancel"},
    {"TaskDialogNamedDefault",
     forTarget(describe({"Delete?"}, Error, {Yes, No}, false), Delphi12, No),
     "Error",
     "error",
     {"&Yes", "&No"},
     false,
     10,
     "&No",
     "mrCancel",
     "mrCancel"},
    {"TaskDialogBeforeDelphi12ShowsInformation",
     forTarget(describe({"Sure?"}, Confirmation, {OK, Help}, false), DelphiXE2),
     "Confirm",
     "information",
     {"OK", "&Help"},
     false,
     10,
     "OK",
     "mrCancel",
     "mrCancel"},
    {"TaskDialogCustom",
     forTarget(describe({"Done"}, Custom, {OK}, false), Delphi2007),
     nullptr,
     nullptr,
     {"OK"},
     false,
     10,
     "OK",
     "mrCancel",
     "mrCancel"},
    // The classic form: Escape answers Cancel, No or OK, and the close box cancels.
    {"ClassicConfirmationYesNoCancel",
     forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
               DelphiBefore2007),
     "Confirm",
     "confirmation",
     {"&Yes", "&No", "Cancel"},
     true,
     centred,
     "&Yes",
     "mrCancel",
     "mrCancel"},
    {"ClassicCustomOk",
     forTarget(describe({"Done"}, Custom, {OK}, false), DelphiBefore2007),
     nullptr,
     nullptr,
     {"OK"},
     true,
     centred,
     "OK",
     "mrOK",
     "mrCancel"},
    {"ClassicErrorRetryWithoutOkOrYes",
     forTarget(describe({"Failed"}, Error, {Abort, Retry, Ignore}, false), DelphiBefore2007),
     "Error",
     "error",
     {"&Abort", "&Retry", "&Ignore"},
     true,
     centred,
     "&Retry",
     nullptr,
     "mrCancel"},
    {"ClassicOkBeforeYes",
     forTarget(describe({"Note"}, Information, {Yes, OK, Cancel}, false), DelphiBefore2007),
     "Information",
     "information",
     {"&Yes", "OK", "Cancel"},
     true,
     centred,
     "OK",
     "mrCancel",
     "mrCancel"},
    {"ClassicNoAnswersEscapeNotTheCloseBox",
     forTarget(describe({"Sure?"}, Warning, {Yes, No}, false), DelphiBefore2007),
     "Warning",
     "warning",
     {"&Yes", "&No"},
     true,
     centred,
     "&Yes",
     "mrNo",
     "mrCancel"},
    {"ClassicHelpAlone",
     forTarget(describe({}, Information, {Help}, false), DelphiBefore2007),
     "Information",
     "information",
     {"&Help"},
     true,
     centred,
     nullptr,
     nullptr,
     "mrCancel"},
    {"ClassicWithAStyleTakesTheNamedDefault",
     forTarget(describe({"x"}, Error, {No, All, NoToAll}, false), DelphiStyled, All),
     "Error",
     "error",
     {"&No", "&All", "N&o to All"},
     true,
     centred,
     "&All",
     "mrNo",
     "mrCancel"},
    // Lazarus: GTK's order from the right, the LCL's captions and default, Escape cancels.
    {"LazarusConfirmation",
     forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false), Lazarus),
     "Confirmation",
     "confirmation",
     {"&Cancel", "&No", "&Yes"},
     true,
     12,
     "&Yes",
     "mrCancel",
     "mrCancel"},
    {"LazarusCustomIsUntitledWithInformation",
     forTarget(describe({"Done"}, Custom, {OK}, false), Lazarus),
     "",
     "information",
     {"&OK"},
     true,
     12,
     "&OK",
     "mrCancel",
     "mrCancel"},
    {"LazarusRetryBeforeAbort",
     forTarget(describe({"Failed"}, Error, {Abort, Retry, Ignore}, false), Lazarus),
     "Error",
     "error",
     {"&Ignore", "&Retry", "Abort"},
     true,
     12,
     "&Retry",
     "mrCancel",
     "mrCancel"},
    {"LazarusCancelBeforeNo",
     forTarget(describe({"x"}, Warning, {No, Cancel}, false), Lazarus),
     "Warning",
     "warning",
     {"&Cancel", "&No"},
     true,
     12,
     "&Cancel",
     "mrCancel",
     "mrCancel"},
    {"LazarusHelpAloneGetsOk",
     forTarget(describe({"x"}, Information, {Help}, false), Lazarus),
     "Information",
     "information",
     {"&Help", "&OK"},
     true,
     12,
     "&OK",
     "mrCancel",
     "mrCancel"},
    {"LazarusNamedDefault",
     forTarget(describe({"x"}, Information, {Yes, No, YesToAll, NoToAll}, false), Lazarus, NoToAll),
     "Information",
     "information",
     {"Yes to &All", "No to all", "&No", "&Yes"},
     true,
     12,
     "No to all",
     "mrCancel",
     "mrCancel"},
};

// TWindowFixture supplies `form`, the parent of each preview, and WithParamInterface supplies the
// row.
class PreviewLooks : public TWindowFixture, public testing::WithParamInterface<Look>
{
};

// Examines the preview before it is shown, then runs it with Escape, and finally runs a second one
// with the close box. Reading positions before exec() requires that the constructor has already
// laid the buttons out.
TEST_P(PreviewLooks, TitleSignButtonsAndTheirRoles)
{
    const Look& look = GetParam();
    TDialogPreview preview(look.description, form.get());
    // A null title expects the program's display name, while "" expects an empty title, as in the
    // untitled Lazarus row.
    EXPECT_EQ(preview.windowTitle(), look.title ? QString::fromLatin1(look.title)
                                                : QGuiApplication::applicationDisplayName());

    // The expected picture is scaled to the height found here, so the comparison is about which
    // picture is shown and not about its size.
    const QImage sign = signShown(preview);
    if (look.sign)
        EXPECT_EQ(sign, signPicture(look.sign, sign.height()));
    else
        EXPECT_TRUE(sign.isNull());

    // The checks below read row[0], row.first() and row.last(), so each description in the table
    // has to yield at least one button.
    const QList<QPushButton*> row = buttonRow(&preview);
    EXPECT_EQ(captions(row), look.captions);
    for (QPushButton* b : row) {
        EXPECT_EQ(b->height(), row[0]->height()) << b->text().toStdString();
        if (look.equalWidths) {
            EXPECT_EQ(b->width(), row[0]->width()) << b->text().toStdString();
        }
        EXPECT_EQ(b->y(), row[0]->y());
        // mapTo turns the button's own corner into dialog coordinates, so the check also works for
        // buttons inside a nested container. The top edge has to lie below the last pixel row of
        // the message.
        EXPECT_GT(b->mapTo(&preview, QPoint()).y(), messageView(&preview)->geometry().bottom());
        // Checked on each button, so a second default fails as well as a missing one. With a null
        // defaultButton the right side is false before any text is compared, and no button may be
        // the default.
        EXPECT_EQ(b->isDefault(), look.defaultButton && b->text() == look.defaultButton)
            << b->text().toStdString();
    }
    const int leftGap = row.first()->x();
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1. In a dialog 300
    // wide, a button at x 215 that is 75 wide ends at pixel 289, and 300 - 1 - 289 leaves a gap of
    // 10.
    const int rightGap = preview.width() - 1 - row.last()->geometry().right();
    if (look.rightGap == centred) {
        // An odd remainder cannot be halved evenly: 101 spare pixels split into 50 and 51, which
        // still counts as centred.
        EXPECT_LE(std::abs(leftGap - rightGap), 1);
    } else {
        EXPECT_EQ(rightGap, look.rightGap);
    }

    const QString escaped = runPreview(preview, [&look](TDialogPreview* shown) {
        if (look.defaultButton) {
            // The default button has to hold the focus from the start, before any key is pressed.
            EXPECT_EQ(QApplication::focusWidget(), captioned(shown, look.defaultButton));
        }
        // Sent to the focused widget, as a real key press would be, so the test covers the way
        // Escape travels from a button to the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (!look.escapeResult) {
            // The dialog has to be closed by hand here, since exec() is still waiting. The answer
            // that results is not compared below, because it comes from the close box and not from
            // Escape.
            EXPECT_TRUE(shown->isVisible()) << "Escape closed a dialog with no button for it";
            shown->close();
        }
    });
    if (look.escapeResult) {
        EXPECT_EQ(escaped, look.escapeResult);
    }

    // A fresh preview, so that the answer left by the Escape run cannot pass for the close box's.
    TDialogPreview again(look.description, form.get());
    EXPECT_EQ(runPreview(again, [](TDialogPreview* shown) { shown->close(); }),
              look.closeBoxResult);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, PreviewLooks, testing::ValuesIn(looks), NamedCase());

// The widget style, colours and font each look is drawn in.
struct Drawing : NamedRow
{
    Target target;
    const char* style;
    QColor face;    // behind the buttons
    QColor message; // behind the text
    const char* font;
    int pointSize;
};

// Only the task dialog puts its text on another colour than its buttons, white against light grey.
// The other rows repeat one colour for both, and the styled classic form expects the same values
// as the plain one.
const Drawing drawings[] = {
    {"TaskDialog", Delphi12, "Fusion", QColor(0xf0, 0xf0, 0xf0), Qt::white, "Segoe UI", 9},
    {"ClassicForm", DelphiBefore2007, "Fusion", QColor(0xef, 0xef, 0xef), QColor(0xef, 0xef, 0xef),
     "Tahoma", 8},
    {"StyledClassicFormDrawnLight", DelphiStyled, "Fusion", QColor(0xef, 0xef, 0xef),
     QColor(0xef, 0xef, 0xef), "Tahoma", 8},
    {"Lazarus", Lazarus, "Windows", QColor(0xdc, 0xda, 0xd5), QColor(0xdc, 0xda, 0xd5),
     "DejaVu Sans", 10},
};

class PreviewDrawing : public TWindowFixture, public testing::WithParamInterface<Drawing>
{
};

TEST_P(PreviewDrawing, WearsItsLooksStyleWhateverTheProgramWears)
{
    const Drawing& d = GetParam();
    TDialogPreview preview(forTarget(describe({"Hello"}, Warning, {OK}, false), d.target),
                           form.get());
    // QStyleFactory::create hands over ownership, so the unique_ptr frees the style. It is a
    // separate instance from the preview's, which is why names are compared and not pointers.
    const std::unique_ptr<QStyle> expected(QStyleFactory::create(QString::fromLatin1(d.style)));
    EXPECT_EQ(preview.style()->name(), expected->name());
    for (QPushButton* b : preview.findChildren<QPushButton*>()) {
        // In Qt a style set on a widget does not pass to its children, so each button must have
        // been given the dialog's style too; checking the dialog alone would miss one that kept
        // the program's.
        EXPECT_EQ(b->style(), preview.style());
        EXPECT_EQ(b->palette().color(QPalette::Window), d.face);
    }
    // Base is the colour a text view paints behind its text, whereas the buttons' surroundings use
    // Window.
    EXPECT_EQ(messageView(&preview)->palette().color(QPalette::Base), d.message);
    // These are the requested family and size, not the font the system substitutes, so the check
    // does not depend on installed fonts. value(0) gives an empty string for an empty list, which
    // fails the comparison without an out-of-range access.
    EXPECT_EQ(preview.font().families().value(0), d.font);
    EXPECT_EQ(preview.font().pointSize(), d.pointSize);
}

INSTANTIATE_TEST_SUITE_P(Looks, PreviewDrawing, testing::ValuesIn(drawings), NamedCase());

// A key pressed in a preview of Yes, No, Ignore, All and Yes to All, and what it does.
struct AccessKey : NamedRow
{
    Target target;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes; // false: the dialog stays open, and then its close box cancels it
    const char* result;
};

const AccessKey accessKeys[] = {
    {"LetterAlone", Delphi12, Qt::Key_I, Qt::NoModifier, true, "mrIgnore"},
    {"LetterWithAlt", Delphi12, Qt::Key_Y, Qt::AltModifier, true, "mrYes"},
    {"EnterPressesTheDefault", Delphi12, Qt::Key_Return, Qt::NoModifier, true, "mrYes"},
    {"SharedLetterOnlyMovesTheFocus", DelphiBefore2007, Qt::Key_A, Qt::NoModifier, false,
     "mrCancel"},
    {"LetterOfNoButton", DelphiBefore2007, Qt::Key_Z, Qt::NoModifier, false, "mrCancel"},
    {"LazarusLetterAloneDoesNothing", Lazarus, Qt::Key_I, Qt::NoModifier, false, "mrCancel"},
    {"LazarusLetterWithAlt", Lazarus, Qt::Key_I, Qt::AltModifier, true, "mrIgnore"},
    {"LazarusEnterPressesTheDefault", Lazarus, Qt::Key_Return, Qt::NoModifier, true, "mrYes"},
    {"LazarusQtLetterAloneDoesNothing", LazarusQt, Qt::Key_I, Qt::NoModifier, false, "mrCancel"},
    {"LazarusQtLetterWithAlt", LazarusQt, Qt::Key_I, Qt::AltModifier, true, "mrIgnore"},
    {"LazarusQtEnterPressesTheDefault", LazarusQt, Qt::Key_Return, Qt::NoModifier, true, "mrYes"},
};

class PreviewKeys : public TWindowFixture, public testing::WithParamInterface<AccessKey>
{
};

TEST_P(PreviewKeys, AccessKeysAndEnter)
{
    const AccessKey& key = GetParam();
    TDialogPreview preview(
        forTarget(describe({"Keys"}, Confirmation, {Yes, No, Ignore, All, YesToAll}, false),
                  key.target),
        form.get());
    const QString result = runPreview(preview, [&key](TDialogPreview* shown) {
        // The preview opens with the focus inside it, so the key starts from where a user's first
        // key press would.
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        if (key.closes) {
            // Alt reaches the button through its shortcut, which clicks it a moment later.
            EXPECT_TRUE(QTest::qWaitFor([shown] { return !shown->isVisible(); }));
            return;
        }
        EXPECT_TRUE(shown->isVisible());
        // Just the row with the shared letter gets here. The first press moves the focus from the
        // default to "&All" and the second moves it on to "Yes to &All", with the dialog still
        // open.
        if (key.key == Qt::Key_A) {
            EXPECT_EQ(QApplication::focusWidget(), captioned(shown, "&All"));
            QTest::keyClick(QApplication::focusWidget(), key.key);
            EXPECT_EQ(QApplication::focusWidget(), captioned(shown, "Yes to &All"));
        }
        shown->close();
    });
    EXPECT_EQ(result, key.result);
}

INSTANTIATE_TEST_SUITE_P(Keys, PreviewKeys, testing::ValuesIn(accessKeys), NamedCase());

// The LCL's Qt dialog is Qt's own message box, with the LCL's hold on Escape.
struct QtBoxAnswer : NamedRow
{
    DialogDescription description;
    // Must end by closing the dialog, whether through a key, a button or close(), because
    // runPreview waits for that.
    std::function<void(TDialogPreview*)> act;
    const char* result;
};

const QtBoxAnswer qtBoxAnswers[] = {
    // Qt alone would press a lone OK.
    {"EscapeCancelsALoneOk", forTarget(describe({"x"}, Information, {OK}, false), LazarusQt),
     [](TDialogPreview*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
     "mrCancel"},
    {"EnterPressesTheButtonTabbedTo",
     forTarget(describe({"x"}, Confirmation, {Yes, No}, false), LazarusQt),
     [](TDialogPreview* shown) {
         // The focus starts on "&Yes", so a single Tab reaches "&No".
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         EXPECT_EQ(QApplication::focusWidget(), captioned(shown, "&No"));
         // The default mark has to follow the focus; if it stayed on "&Yes", Enter would be
         // expected to press that button instead.
         EXPECT_TRUE(captioned(shown, "&No")->isDefault());
         EXPECT_FALSE(captioned(shown, "&Yes")->isDefault());
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
     },
     "mrNo"},
    {"HelpClosesWithNoResult",
     forTarget(describe({"x"}, Information, {OK, Help}, false), LazarusQt),
     [](TDialogPreview* shown) { captioned(shown, "&Help")->click(); }, "mrNone"},
};

class QtBoxAnswers : public TWindowFixture, public testing::WithParamInterface<QtBoxAnswer>
{
};

TEST_P(QtBoxAnswers, AsTheLclWiresThem)
{
    TDialogPreview preview(GetParam().description, form.get());
    EXPECT_EQ(runPreview(preview, GetParam().act), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Answers, QtBoxAnswers, testing::ValuesIn(qtBoxAnswers), NamedCase());

// The main window's "Preview" command, its text and its result.
class PreviewCommand : public TWindowFixture
{
protected:
    // Runs "Preview" with a click and returns the text the preview shows; `act` closes it.
    QString preview(const std::function<void(TDialogPreview*)>& act = closeBox)
    {
        // Filled from inside the callback. Capturing it and `act` by reference works because the
        // click below does not return until the preview has closed.
        QString shown;
        const auto answerer = answering([&](TDialogPreview* dialog) {
            // Read before `act` runs, since `act` closes the dialog.
            shown = messageView(dialog)->toPlainText();
            act(dialog);
        });
        click("Button11");
        EXPECT_TRUE(answerer.wasAnswered());
        return shown;
    }

    // Can be the default argument of preview() above although it is declared later, because C++
    // looks up default arguments in the complete class.
    static void closeBox(TDialogPreview* dialog) { dialog->close(); }

    // Sets all eleven button boxes, clearing those not named, so nothing chosen earlier remains;
    // an empty list clears them all.
    void choose(const std::vector<Button>& chosen)
    {
        // A Button's value is one less than its check box's number: the button with value 2
        // belongs to CheckBox3. Adding a button or reordering the enumeration would break this
        // pairing.
        for (int i = 0; i < 11; ++i) {
            button(QStringLiteral("CheckBox%1").arg(i + 1).toLatin1())
                ->setChecked(std::find(chosen.begin(), chosen.end(), i) != chosen.end());
        }
    }

    QString resultShown() const { return control<QLabel>("Label7")->text(); }
};

struct MessageCase : NamedRow
{
    const char* editorText; // set as pasted text
    const char* typed;      // then typed at the end
    const char* shown;
};

// A pasted run of n apostrophes shows as (n + 1) / 2 of them: runs of 1, 2, 3 and 4 become 1, 1, 2
// and 2. The line break at the very end is dropped, while the empty line in the middle stays.
const MessageCase messages[] = {
    {"Empty", "", "", ""},
    {"SeveralLines", "First\nSecond\n\nFourth\n", "", "First\nSecond\n\nFourth"},
    {"TypedApostrophesShowOnce", "Don", "'t", "Don't"},
    {"PastedRunsShowHalfRoundedUp", "a'b''c'''d''''", "", "a'b'c''d''"},
};

class PreviewText : public PreviewCommand, public testing::WithParamInterface<MessageCase>
{
};

TEST_P(PreviewText, IsWhatTheCompiledProgramShows)
{
    messageEditor()->setPlainText(QString::fromUtf8(GetParam().editorText));
    // setPlainText leaves the cursor at the start, so without this step the typed text would land
    // in front of the pasted text.
    messageEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(messageEditor(), QString::fromUtf8(GetParam().typed));

    QPlainTextEdit* view = nullptr;
    // Starts at a value no scroll bar should report here, so a callback that did not run fails the
    // comparison with 0.
    int scrollRange = -1;
    const QString shown = preview([&](TDialogPreview* dialog) {
        view = messageView(dialog);
        scrollRange = view->verticalScrollBar()->maximum();
        dialog->close();
    });
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(scrollRange, 0) << "a short message is shown whole";
}

INSTANTIATE_TEST_SUITE_P(Messages, PreviewText, testing::ValuesIn(messages), NamedCase());

TEST_F(PreviewCommand, AWrappedParagraphShowsTheRowsGenerateReads)
{
    const QString paragraph = numbered(QStringLiteral("word%1 "), 30).join(QString());
    messageEditor()->setPlainText(paragraph);
    const QStringList rows = EditorLines(*messageEditor());
    // Guards the premise: if the paragraph fitted on one row, the comparison below would pass
    // without proving that wrapped rows are shown separately.
    ASSERT_GT(rows.size(), 1);
    EXPECT_EQ(preview(), rows.join(QLatin1Char('\n')));

    // Flips word wrap from on to off, after which the same paragraph must appear with no breaks
    // added.
    click("CheckBox12"); // word wrap off: one line
    EXPECT_EQ(preview(), paragraph);
}

TEST_F(PreviewCommand, ALargeMessageScrollsInsideTheScreen)
{
    messageEditor()->setPlainText(
        numbered(QStringLiteral("Paragraph %1 of a message far taller than any screen.\n"), 2000)
            .join(QString()));
    // The limits come from the area free of task bars on the form's own screen, so the test adapts
    // to the machine: at most half its width and its full height.
    const QRect screen = form->screen()->availableGeometry();
    preview([&screen](TDialogPreview* dialog) {
        EXPECT_LE(dialog->width(), screen.width() / 2);
        EXPECT_LE(dialog->height(), screen.height());
        EXPECT_GT(messageView(dialog)->verticalScrollBar()->maximum(), 0);
        dialog->close();
    });
}

// A paragraph far longer than a screenful, which the view shows in pieces so that it opens at
// once: every character is there, in order, and pieces end after a space where there is one.
struct LongParagraph : NamedRow
{
    QString text;
    bool piecesEndAfterASpace;
};

// Three kinds of break: anywhere, after a space, and between surrogate pairs. The last text has
// 40,000 characters but 80,000 UTF-16 units, so a cut at a fixed number of units could fall inside
// a character.
const LongParagraph longParagraphs[] = {
    {"WithoutSpaces", QString(100'000, u'x'), false},
    {"OfWords", numbered(QStringLiteral("word%1 "), 12'000).join(QString()), true},
    {"OutsideTheBasicPlane", QString::fromUtf8("\U0001F600").repeated(40'000), false},
};

class PreviewLongParagraph : public PreviewCommand,
                             public testing::WithParamInterface<LongParagraph>
{
};

TEST_P(PreviewLongParagraph, ShowsEveryCharacterAndScrolls)
{
    click("CheckBox12"); // word wrap off: one line, as long as it is
    messageEditor()->setPlainText(GetParam().text);
    QStringList pieces;
    int scrollRange = 0;
    preview([&](TDialogPreview* dialog) {
        // Each piece is a text block of its own. A block's text leaves out the break after it, so
        // joining the pieces with nothing between them must give back the original exactly.
        for (QTextBlock b = messageView(dialog)->document()->firstBlock(); b.isValid();
             b = b.next())
            pieces += b.text();
        scrollRange = messageView(dialog)->verticalScrollBar()->maximum();
        dialog->close();
    });
    EXPECT_GT(pieces.size(), 1);
    EXPECT_EQ(pieces.join(QString()), GetParam().text);
    // The last piece is left out, as it ends where the text does and not at a chosen break.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        // A high surrogate at the end would mean that a character was cut in two, with its second
        // half opening the next piece.
        EXPECT_FALSE(pieces[i].back().isHighSurrogate()) << i;
        if (GetParam().piecesEndAfterASpace) {
            EXPECT_EQ(pieces[i].back(), u' ') << i;
        }
    }
    EXPECT_GT(scrollRange, 0);
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, PreviewLongParagraph, testing::ValuesIn(longParagraphs),
                         NamedCase());

TEST_F(PreviewCommand, ChecksOkWhenNoButtonIsChosenAsGenerateDoes)
{
    // With no box checked there would be no button to show, so the command itself has to check
    // one. The test looks both at the box in the window and at the button in the preview.
    choose({});
    QStringList shownButtons;
    preview([&shownButtons](TDialogPreview* dialog) {
        shownButtons = captions(buttonRow(dialog));
        dialog->close();
    });
    EXPECT_TRUE(button("CheckBox3")->isChecked());
    EXPECT_EQ(shownButtons, QStringList{"OK"});
    // The dialog offers only OK, yet closing it by its box still reports mrCancel.
    EXPECT_EQ(resultShown(), "Preview result: mrCancel");
}

TEST_F(PreviewCommand, F9FromTheMessageEditorOpensIt)
{
    messageEditor()->setFocus();
    QString title;
    // Sets up its own answerer because preview() opens the dialog with a click, and here the key
    // has to do it.
    const auto answerer = answering([&title](TDialogPreview* dialog) {
        title = dialog->windowTitle();
        dialog->close();
    });
    QTest::keyClick(messageEditor(), Qt::Key_F9);
    EXPECT_TRUE(answerer.wasAnswered());
    EXPECT_EQ(title, "Information");
    EXPECT_TRUE(messageEditor()->toPlainText().isEmpty()) << "F9 typed into the editor";
}

struct Click
{
    Button button;
    const char* caption;
    const char* name; // of the result it gives
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in Click's namespace;
// otherwise a failure would print the row as raw bytes.
void PrintTo(const Click& c, std::ostream* os)
{
    *os << c.name;
}

// Help has no row, because in this dialog it closes nothing and gives no result; the test presses
// it along the way instead.
const Click clicks[] = {
    {Yes, "&Yes", "mrYes"},
    {No, "&No", "mrNo"},
    {OK, "OK", "mrOK"},
    {Cancel, "Cancel", "mrCancel"},
    {Abort, "&Abort", "mrAbort"},
    {Retry, "&Retry", "mrRetry"},
    {Ignore, "&Ignore", "mrIgnore"},
    {All, "&All", "mrAll"},
    {NoToAll, "N&o to All", "mrNoToAll"},
    {YesToAll, "Yes to &All", "mrYesToAll"},
};

class PreviewClicks : public PreviewCommand, public testing::WithParamInterface<Click>
{
};

TEST_P(PreviewClicks, ShowsTheResultAndSelectsItsBranch)
{
    messageEditor()->setPlainText(QStringLiteral("Choose"));
    choose({GetParam().button, Help});
    // These two clicks come before the preview because the branch to be selected must already
    // stand in Memo2 when the answer arrives.
    click("CheckBox14");
    click("Button2");

    preview([this](TDialogPreview* dialog) {
        // Pressed first, while the dialog is open, to show that it neither closes the dialog nor
        // affects the answer of the button pressed next.
        captioned(dialog, "&Help")->click();
        EXPECT_TRUE(dialog->isVisible()) << "Help closed the dialog";
        captioned(dialog, QString::fromUtf8(GetParam().caption))->click();
    });
    const QString result = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(resultShown(), "Preview result: " + result);
    // The selection covers the branch label with its indentation: for Yes it is two spaces
    // followed by "mrYes:".
    EXPECT_EQ(memo("Memo2")->textCursor().selectedText(), "  " + result + ":");
}

INSTANTIATE_TEST_SUITE_P(Buttons, PreviewClicks, testing::ValuesIn(clicks), NamedCase());

// The close box answers Cancel; the code's branch for it is selected and scrolled into view
// where the code has one.
struct CancelCase : NamedRow
{
    std::vector<Button> chosen;
    // An empty string means that nothing may be selected, which is expected when Cancel was not
    // among the chosen buttons.
    const char* selected;
};

const CancelCase cancels[] = {
    {"WithACancelBranch", {Yes, No, Cancel}, "  mrCancel:"},
    {"WithoutACancelButton", {Yes, No}, ""},
    {"WithoutACancelBranch", {Abort, Ignore}, ""},
};

class PreviewCancelled : public PreviewCommand, public testing::WithParamInterface<CancelCase>
{
};

TEST_P(PreviewCancelled, SelectsTheCancelBranchWhereThereIsOne)
{
    // Two hundred lines make the code far longer than its view, so that a branch can lie out of
    // sight.
    messageEditor()->setPlainText(numbered(QStringLiteral("Line %1\n"), 200).join(QString()));
    choose(GetParam().chosen);
    click("CheckBox14");
    click("Button2");
    QPlainTextEdit* code = memo("Memo2");
    // Puts the view back at the top with nothing selected. Otherwise the branch might already be
    // visible, and the last check would pass without any scrolling.
    code->moveCursor(QTextCursor::Start);

    preview();
    EXPECT_EQ(resultShown(), "Preview result: mrCancel");
    EXPECT_EQ(code->textCursor().selectedText(), GetParam().selected);
    // cursorRect is in viewport coordinates, so lying inside the viewport's rectangle means the
    // cursor is on screen. Where nothing is selected, the cursor stays at the top and passes too.
    EXPECT_TRUE(code->viewport()->rect().contains(code->cursorRect()));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PreviewCancelled, testing::ValuesIn(cancels), NamedCase());

TEST_F(PreviewCommand, ShowsTheChosenTargetsDialogWithTheChosenDefault)
{
    choose({Yes, No, Help});
    ChooseInList(control<QComboBox>("ComboBox1"), "Lazarus, GTK2");
    ChooseInList(control<QComboBox>("ComboBox2"), "No");
    QString title;
    // Stays empty if no button is the default, which then fails the comparison with "&No".
    QString defaultButton;
    preview([&](TDialogPreview* dialog) {
        title = dialog->windowTitle();
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->isDefault())
                defaultButton = b->text();
        }
        captioned(dialog, "&Help")->click(); // closes a Lazarus program's dialog
    });
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(defaultButton, "&No");
    // In contrast to the Delphi dialog, where Help leaves the preview open, here it ends the
    // dialog with mrNone.
    EXPECT_EQ(resultShown(), "Preview result: mrNone");
}

// Captions of the program's own, laid out as each look lays out longer captions: the task dialog
// widens each button to its text, the classic form and the LCL's GTK2 dialog give every button
// the widest one's width.
struct CaptionedLook : NamedRow
{
    Target target;
    bool sameWidths;
    QStringList shown; // reading order
};

const CaptionedLook captionedLooks[] = {
    {"TaskDialog", Delphi12, false, {"&Save", "Don't Save and close the file", "Cancel"}},
    {"ClassicForm", DelphiStyled104, true, {"&Save", "Don't Save and close the file", "Cancel"}},
    // QuestionDlg hands GTK the LCL's "Cancel", not the stock "_Cancel" of MessageDlg.
    {"Lazarus", Lazarus, true, {"Cancel", "Don't Save and close the file", "&Save"}},
};

class CaptionedPreview : public TWindowFixture, public testing::WithParamInterface<CaptionedLook>
{
protected:
    // Replaces two captions and leaves Cancel's alone, so a row also shows that a button without a
    // caption of its own keeps the standard one.
    DialogDescription described() const
    {
        return withCaptions(
            forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
                      GetParam().target),
            {{Yes, "&Save"}, {No, "Don't Save and close the file"}});
    }
};

TEST_P(CaptionedPreview, ShowsTheCaptionsAsItsLookLaysThemOut)
{
    TDialogPreview preview(described(), form.get());
    const QList<QPushButton*> row = buttonRow(&preview);
    // Asserts, because the code below takes the first button and looks one up by caption; with
    // other captions it could use a null pointer.
    ASSERT_EQ(captions(row), GetParam().shown);
    for (QPushButton* b : row) {
        // The ampersand marks the access key and takes no room on the button, so "&Save" is
        // measured as "Save". The removal works on a copy and leaves the button's text as it is.
        const int text = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
        EXPECT_GT(b->width(), text) << b->text().toStdString();
        EXPECT_EQ(b->y(), row.front()->y()) << "one row";
    }
    QPushButton* longest = captioned(&preview, "Don't Save and close the file");
    // Picks a shorter button to compare with the longest. The long caption is in the middle of
    // each row, so this is the first button: "&Save" for the Delphi targets and "Cancel" for
    // Lazarus.
    QPushButton* cancel = row.front() == longest ? row.back() : row.front();
    if (GetParam().sameWidths)
        EXPECT_EQ(cancel->width(), longest->width());
    else
        EXPECT_LT(cancel->width(), longest->width());
}

// The result belongs to the button and not to its words, so No still gives mrNo under a caption
// that no longer says so.
TEST_P(CaptionedPreview, ACaptionedButtonAnswersItsResult)
{
    TDialogPreview preview(described(), form.get());
    EXPECT_EQ(runPreview(preview,
                         [](TDialogPreview* shown) {
                             QTest::mouseClick(captioned(shown, "Don't Save and close the file"),
                                               Qt::LeftButton);
                         }),
              "mrNo");
}

INSTANTIATE_TEST_SUITE_P(Looks, CaptionedPreview, testing::ValuesIn(captionedLooks), NamedCase());

// The access key must come from the new caption: K, pressed without Alt, works for "&Keep Both"
// although the button is No.
TEST_F(TWindowFixture, CaptionAccessKeyWorksInTheTaskDialog)
{
    TDialogPreview preview(
        withCaptions(forTarget(describe({"x"}, Warning, {Yes, No}, false), Delphi12),
                     {{No, "&Keep Both"}}),
        form.get());
    EXPECT_EQ(runPreview(
                  preview,
                  [](TDialogPreview*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_K); }),
              "mrNo");
}

} // namespace
