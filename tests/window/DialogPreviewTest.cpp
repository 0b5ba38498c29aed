#include "TWindowFixture.h"

#include "DescribeDialog.h"
#include "EditorLines.h"
#include "TDialogPreview.h"
#include "TModalAnswerer.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

namespace {

// Names each case of a table by its name field.
struct NamedCase
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// The pattern repeated count times, its %1 numbering the copies from 0.
QString numbered(const QString& pattern, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += pattern.arg(i);
    return text;
}

// The dialog's buttons from left to right.
QList<QPushButton*> buttonRow(const QDialog* dialog)
{
    QList<QPushButton*> row = dialog->findChildren<QPushButton*>();
    std::sort(row.begin(), row.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return row;
}

QStringList captions(const QList<QPushButton*>& row)
{
    QStringList texts;
    for (QPushButton* b : row)
        texts += b->text();
    return texts;
}

QPlainTextEdit* messageView(const QDialog* dialog)
{
    return dialog->findChild<QPlainTextEdit*>();
}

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
    return TModalAnswerer<TDialogPreview>([act](TDialogPreview* shown) {
        // The platform activates the window a moment after showing it.
        const bool active =
            QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; });
        EXPECT_TRUE(active);
        if (active)
            act(shown);
        else
            shown->close();
    });
}

// Shows the preview modally, as the main window does, lets `act` work on it, and returns the
// result it gave.
std::size_t runPreview(TDialogPreview& preview, const std::function<void(TDialogPreview*)>& act)
{
    const auto answerer = answering(act);
    preview.exec();
    EXPECT_TRUE(answerer.wasAnswered());
    return preview.result();
}

struct Look
{
    const char* name;
    DialogDescription description;
    const char* title;     // nullptr: the program's own
    const char* signShown; // the main window's picture of the type, or nullptr for none
    QStringList captions;
    const char* defaultButton; // nullptr: none
    std::optional<Button> escapeResult;
    Button closeBoxResult;

    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }
};

const Look looks[] = {
    {"ConfirmationYesNoCancel",
     describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, false),
     "Confirm",
     "Image1",
     {"&Yes", "&No", "Cancel"},
     "&Yes",
     Cancel,
     Cancel},
    {"CustomOk", describe({"Done"}, Custom, {OK}, false), nullptr, nullptr, {"OK"}, "OK", OK, OK},
    {"ErrorRetryWithoutOkOrYes",
     describe({"Failed"}, Error, {Abort, Retry, Ignore}, false),
     "Error",
     "Image2",
     {"&Abort", "&Retry", "&Ignore"},
     "&Retry",
     std::nullopt,
     Cancel},
    {"InformationOkBeforeYes",
     describe({"Note"}, Information, {Yes, OK, Cancel}, false),
     "Information",
     "Image3",
     {"&Yes", "OK", "Cancel"},
     "OK",
     Cancel,
     Cancel},
    {"WarningNoWithoutCancel",
     describe({"Sure?"}, Warning, {Yes, No}, false),
     "Warning",
     "Image4",
     {"&Yes", "&No"},
     "&Yes",
     No,
     No},
    {"OkAnswersEscapeWithoutCancelOrNo",
     describe({"x"}, Warning, {OK, Help}, false),
     "Warning",
     "Image4",
     {"OK", "&Help"},
     "OK",
     OK,
     OK},
    {"HelpAlone",
     describe({}, Information, {Help}, false),
     "Information",
     "Image3",
     {"&Help"},
     nullptr,
     std::nullopt,
     Cancel},
    {"AllElevenInTableOrder",
     describe({"Which?"}, Custom,
              {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help}, false),
     nullptr,
     nullptr,
     {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All",
      "Yes to &All", "&Help"},
     "OK",
     Cancel,
     Cancel},
    {"NoDefaultButNoAnswersEscape",
     describe({"x"}, Error, {No, All, NoToAll}, false),
     "Error",
     "Image2",
     {"&No", "&All", "N&o to All"},
     nullptr,
     No,
     No},
};

class PreviewLooks : public TWindowFixture, public testing::WithParamInterface<Look>
{
};

TEST_P(PreviewLooks, TitleSignButtonsAndTheirRoles)
{
    const Look& look = GetParam();
    TDialogPreview preview(look.description, form.get());
    EXPECT_EQ(preview.windowTitle(), look.title ? QString::fromLatin1(look.title)
                                                : QGuiApplication::applicationDisplayName());

    QList<QLabel*> signs;
    for (QLabel* label : preview.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            signs += label;
    }
    if (look.signShown) {
        ASSERT_EQ(signs.size(), 1);
        EXPECT_EQ(signs[0]->pixmap().toImage(),
                  control<QLabel>(look.signShown)->pixmap().toImage());
        EXPECT_LT(signs[0]->geometry().right(), messageView(&preview)->geometry().left());
    } else {
        EXPECT_TRUE(signs.isEmpty());
    }

    const QList<QPushButton*> row = buttonRow(&preview);
    EXPECT_EQ(captions(row), look.captions);
    for (QPushButton* b : row) {
        EXPECT_EQ(b->size(), row[0]->size()) << b->text().toStdString();
        EXPECT_EQ(b->y(), row[0]->y());
        EXPECT_GT(b->y(), messageView(&preview)->geometry().bottom());
        EXPECT_EQ(b->isDefault(), look.defaultButton && b->text() == look.defaultButton)
            << b->text().toStdString();
    }
    const int leftGap = row.first()->x();
    const int rightGap = preview.width() - 1 - row.last()->geometry().right();
    EXPECT_LE(std::abs(leftGap - rightGap), 1);

    const std::size_t escaped = runPreview(preview, [&look](TDialogPreview* shown) {
        if (look.defaultButton) {
            EXPECT_EQ(QApplication::focusWidget(), captioned(shown, look.defaultButton));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (!look.escapeResult) {
            EXPECT_TRUE(shown->isVisible()) << "Escape closed a dialog with no button for it";
            shown->close();
        }
    });
    EXPECT_EQ(escaped, std::size_t(look.escapeResult.value_or(Cancel)));

    TDialogPreview again(look.description, form.get());
    EXPECT_EQ(runPreview(again, [](TDialogPreview* shown) { shown->close(); }),
              std::size_t(look.closeBoxResult));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, PreviewLooks, testing::ValuesIn(looks), NamedCase());

using DialogPreview = TWindowFixture;

TEST_F(DialogPreview, LooksLikeAProgramWithoutAVisualStyle)
{
    TDialogPreview preview(describe({"Hello"}, Warning, {OK}, false), form.get());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(preview.style()->name(), fusion->name());
    EXPECT_EQ(preview.palette().color(QPalette::Window),
              fusion->standardPalette().color(QPalette::Window));
    EXPECT_EQ(preview.palette().color(QPalette::ButtonText),
              fusion->standardPalette().color(QPalette::ButtonText));
    for (QPushButton* b : preview.findChildren<QPushButton*>())
        EXPECT_EQ(b->style(), preview.style());
    EXPECT_EQ(preview.font().family(), "Tahoma");
}

// A key pressed in a preview of Yes, No, Ignore, All and Yes to All, and what it does.
struct AccessKey
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes; // false: the dialog stays open, and then its close box answers No
    Button result;
};

void PrintTo(const AccessKey& k, std::ostream* os)
{
    *os << k.name;
}

const AccessKey accessKeys[] = {
    {"LetterAlone", Qt::Key_I, Qt::NoModifier, true, Ignore},
    {"LetterWithAlt", Qt::Key_Y, Qt::AltModifier, true, Yes},
    {"EnterPressesTheDefault", Qt::Key_Return, Qt::NoModifier, true, Yes},
    {"SharedLetterOnlyMovesTheFocus", Qt::Key_A, Qt::NoModifier, false, No},
    {"LetterOfNoButton", Qt::Key_Z, Qt::NoModifier, false, No},
};

class PreviewKeys : public TWindowFixture, public testing::WithParamInterface<AccessKey>
{
};

TEST_P(PreviewKeys, AccessKeysWorkWithAltAndAlone)
{
    const AccessKey& key = GetParam();
    TDialogPreview preview(
        describe({"Keys"}, Confirmation, {Yes, No, Ignore, All, YesToAll}, false), form.get());
    const std::size_t result = runPreview(preview, [&key](TDialogPreview* shown) {
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        if (key.closes) {
            // Alt reaches the button through its shortcut, which clicks it a moment later.
            EXPECT_TRUE(QTest::qWaitFor([shown] { return !shown->isVisible(); }));
            return;
        }
        EXPECT_TRUE(shown->isVisible());
        if (key.key == Qt::Key_A) {
            EXPECT_EQ(QApplication::focusWidget(), captioned(shown, "&All"));
            QTest::keyClick(QApplication::focusWidget(), key.key);
            EXPECT_EQ(QApplication::focusWidget(), captioned(shown, "Yes to &All"));
        }
        shown->close();
    });
    EXPECT_EQ(result, std::size_t(key.result));
}

INSTANTIATE_TEST_SUITE_P(Keys, PreviewKeys, testing::ValuesIn(accessKeys), NamedCase());

// The main window's "Preview" command, its text and its result.
class PreviewCommand : public TWindowFixture
{
protected:
    // Runs "Preview" with a click and returns the text the preview shows; `act` closes it.
    QString preview(const std::function<void(TDialogPreview*)>& act = closeBox)
    {
        QString shown;
        const auto answerer = answering([&](TDialogPreview* dialog) {
            shown = messageView(dialog)->toPlainText();
            act(dialog);
        });
        click("Button11");
        EXPECT_TRUE(answerer.wasAnswered());
        return shown;
    }

    static void closeBox(TDialogPreview* dialog) { dialog->close(); }

    void choose(std::initializer_list<Button> chosen)
    {
        for (int i = 0; i < 11; ++i) {
            button(QStringLiteral("CheckBox%1").arg(i + 1).toLatin1())
                ->setChecked(std::find(chosen.begin(), chosen.end(), i) != chosen.end());
        }
    }

    QString resultShown() const { return control<QLabel>("Label7")->text(); }
};

struct MessageCase
{
    const char* name;
    const char* editorText; // set as pasted text
    const char* typed;      // then typed at the end
    const char* shown;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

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
    memo("Memo1")->setPlainText(QString::fromUtf8(GetParam().editorText));
    memo("Memo1")->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo("Memo1"), QString::fromUtf8(GetParam().typed));

    QPlainTextEdit* view = nullptr;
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
    const QString paragraph = numbered(QStringLiteral("word%1 "), 30);
    memo("Memo1")->setPlainText(paragraph);
    const QStringList rows = EditorLines(*memo("Memo1"));
    ASSERT_GT(rows.size(), 1);
    EXPECT_EQ(preview(), rows.join(QLatin1Char('\n')));

    click("CheckBox12"); // word wrap off: one line
    EXPECT_EQ(preview(), paragraph);
}

TEST_F(PreviewCommand, ALargeMessageScrollsInsideTheScreen)
{
    memo("Memo1")->setPlainText(
        numbered(QStringLiteral("Paragraph %1 of a message far taller than any screen.\n"), 2000));
    const QRect screen = form->screen()->availableGeometry();
    preview([&screen](TDialogPreview* dialog) {
        EXPECT_LE(dialog->width(), screen.width() / 2);
        EXPECT_LE(dialog->height(), screen.height());
        EXPECT_GT(messageView(dialog)->verticalScrollBar()->maximum(), 0);
        dialog->close();
    });
}

TEST_F(PreviewCommand, ChecksOkWhenNoButtonIsChosenAsGenerateDoes)
{
    choose({});
    QStringList shownButtons;
    preview([&shownButtons](TDialogPreview* dialog) {
        shownButtons = captions(buttonRow(dialog));
        dialog->close();
    });
    EXPECT_TRUE(button("CheckBox3")->isChecked());
    EXPECT_EQ(shownButtons, QStringList{"OK"});
    EXPECT_EQ(resultShown(), "Preview result: mrOK");
}

TEST_F(PreviewCommand, F9FromTheMessageEditorOpensIt)
{
    memo("Memo1")->setFocus();
    QString title;
    const auto answerer = answering([&title](TDialogPreview* dialog) {
        title = dialog->windowTitle();
        dialog->close();
    });
    QTest::keyClick(memo("Memo1"), Qt::Key_F9);
    EXPECT_TRUE(answerer.wasAnswered());
    EXPECT_EQ(title, "Information");
    EXPECT_TRUE(memo("Memo1")->toPlainText().isEmpty()) << "F9 typed into the editor";
}

struct Click
{
    Button button;
    const char* caption;
    const char* name; // of the result it gives
};

void PrintTo(const Click& c, std::ostream* os)
{
    *os << c.name;
}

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
    memo("Memo1")->setPlainText(QStringLiteral("Choose"));
    choose({GetParam().button, Help});
    click("CheckBox14");
    click("Button2");

    preview([this](TDialogPreview* dialog) {
        captioned(dialog, "&Help")->click();
        EXPECT_TRUE(dialog->isVisible()) << "Help closed the dialog";
        captioned(dialog, QString::fromUtf8(GetParam().caption))->click();
    });
    const QString result = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(resultShown(), "Preview result: " + result);
    EXPECT_EQ(memo("Memo2")->textCursor().selectedText(), "  " + result + ":");
}

INSTANTIATE_TEST_SUITE_P(Buttons, PreviewClicks, testing::ValuesIn(clicks), NamedCase());

TEST_F(PreviewCommand, TheBranchIsScrolledIntoViewAndNoneIsSelectedWithoutOne)
{
    memo("Memo1")->setPlainText(numbered(QStringLiteral("Line %1\n"), 200));
    choose({Yes, No, Cancel});
    click("CheckBox14");
    click("Button2");

    preview(); // the close box answers with Cancel
    QPlainTextEdit* code = memo("Memo2");
    EXPECT_EQ(code->textCursor().selectedText(), "  mrCancel:");
    EXPECT_TRUE(code->viewport()->rect().contains(code->cursorRect()));

    choose({Yes, No});
    click("Button2");
    code->moveCursor(QTextCursor::Start);
    preview(); // No answers the close box, and its branch is there
    EXPECT_EQ(code->textCursor().selectedText(), "  mrNo:");

    choose({Abort, Ignore});
    click("Button2");
    code->moveCursor(QTextCursor::Start);
    preview(); // mrCancel, which the code does not test
    EXPECT_EQ(resultShown(), "Preview result: mrCancel");
    EXPECT_FALSE(code->textCursor().hasSelection());
}

TEST_F(PreviewCommand, TheResultStripCoversNoControl)
{
    QWidget* strip = control("Label7");
    ASSERT_TRUE(strip);
    for (QWidget* other :
         strip->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != strip && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(strip->geometry()))
                << other->objectName().toStdString();
        }
    }
}

} // namespace
