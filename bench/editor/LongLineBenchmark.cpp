// Messages of 5 MB in the shapes an accidental paste brings (one paragraph of sentences, one
// without spaces, one with word wrap off), each beside 5 MB of ordinary lines in a window of its
// own, measured in the same run: paste (the question answered "Yes"), "Generate Code", "Copy",
// "Preview", "Clear" and Undo of the paste. And a key typed at the end of the 5 MB paragraph,
// which may cost one layout pass of the paragraph at the editor's width and font.

#include "EditorBench.h"

#include "EditorLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int ordinaryParagraphs = 65'000;
constexpr double withinOrdinary = 2.5;

// A window whose message editor is given `text`, with word wrap as asked.
struct TMessageWindow : TWindow
{
    TMessageWindow(TShellLauncher& launcher, QString text, bool wrap)
        : TWindow(launcher), text(std::move(text))
    {
        if (wordWrap->isChecked() != wrap)
            wordWrap->click();
        clear = form.findChild<QAbstractButton*>(QStringLiteral("Button7"));
        copy = form.findChild<QAbstractButton*>(QStringLiteral("Button8"));
        preview = form.findChild<QAbstractButton*>(QStringLiteral("Button11"));
    }

    bool ready() { return TWindow::ready() && clear && copy && preview; }

    void holdText()
    {
        if (memo1->document()->characterCount() != text.size() + 1)
            memo1->setPlainText(text);
    }

    void pasteText()
    {
        memo1->setFocus();
        answer = WhenModalShown(AnswerYes);
        QTest::keyClick(memo1, Qt::Key_V, Qt::ControlModifier);
        answer.reset();
    }

    // "Clear", with the deletions it leaves to the event loop, which give the memory back.
    void clearNow()
    {
        clear->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The editor emptied and the text on the clipboard, untimed; then Ctrl+V.
    Case paste()
    {
        return {[this] {
                    clearNow();
                    QApplication::clipboard()->setText(text);
                },
                [this] { pasteText(); }};
    }

    Case click(QAbstractButton* command)
    {
        return {[this] { holdText(); }, [command] { command->click(); }};
    }

    Case showPreview()
    {
        return {[this] {
                    holdText();
                    answer = WhenModalShown(CloseShown);
                },
                [this] { preview->click(); }};
    }

    Case undoPaste()
    {
        return {[this] {
                    clearNow();
                    QApplication::clipboard()->setText(text);
                    pasteText();
                },
                [this] { QTest::keyClick(memo1, Qt::Key_Z, Qt::ControlModifier); }};
    }

    QString text;
    QAbstractButton* clear = nullptr;
    QAbstractButton* copy = nullptr;
    QAbstractButton* preview = nullptr;
    std::unique_ptr<QTimer> answer;
};

struct Action
{
    const char* name;
    Case (*of)(TMessageWindow&);
};

const Action actions[] = {
    {"paste", [](TMessageWindow& w) { return w.paste(); }},
    {"Generate Code", [](TMessageWindow& w) { return w.click(w.generate); }},
    {"Copy", [](TMessageWindow& w) { return w.click(w.copy); }},
    {"Preview", [](TMessageWindow& w) { return w.showPreview(); }},
    {"Clear",
     [](TMessageWindow& w) {
         return Case{[&w] { w.holdText(); }, [&w] { w.clearNow(); }};
     }},
    {"Undo of the paste", [](TMessageWindow& w) { return w.undoPaste(); }},
};

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    TIdleShellLauncher launcher;
    // Without the final line break, so that a key goes at the end of a paragraph of text.
    const QString sentences = OrdinaryMessage(5 * megabyte, 1).chopped(1);
    TMessageWindow ordinary(launcher, OrdinaryMessage(5 * megabyte, ordinaryParagraphs), true);
    TMessageWindow oneParagraph(launcher, sentences, true);
    TMessageWindow withoutSpaces(launcher, MessageWithoutSpaces(5 * megabyte), true);
    TMessageWindow unwrapped(launcher, sentences, false);
    struct Shape
    {
        const char* name;
        TMessageWindow& window;
    };
    const Shape shapes[] = {{"one paragraph", oneParagraph},
                            {"without spaces", withoutSpaces},
                            {"word wrap off", unwrapped}};
    for (TMessageWindow* window : {&ordinary, &oneParagraph, &withoutSpaces, &unwrapped}) {
        if (!window->ready()) {
            std::fprintf(stderr, "The main window or one of the controls driven was not shown\n");
            return 1;
        }
    }

    const int runs = 3;
    std::printf("medians of %d runs, ms:\n", runs);
    std::vector<Goal> goals;
    std::vector<std::string> names;
    names.reserve(std::size(actions) * std::size(shapes));
    for (const Action& action : actions) {
        for (const Shape& shape : shapes) {
            const auto [time, baseline] =
                Alternate(runs, action.of(shape.window), action.of(ordinary));
            std::printf("  %-18s %-15s %9.1f  (5 MB of lines %9.1f)\n", action.name, shape.name,
                        time, baseline);
            std::fflush(stdout);
            names.push_back(std::string(action.name) + ", " + shape.name + " / lines");
            goals.push_back({names.back().c_str(), time / baseline, withinOrdinary});
            if (action.of == actions[0].of && ExactText(*shape.window.memo1) != shape.window.text) {
                std::fprintf(stderr, "The paste did not put the message into the editor\n");
                return 1;
            }
        }
    }
    oneParagraph.holdText();
    const auto [key, layoutPass] = Alternate(
        7,
        {[&] {
             oneParagraph.memo1->setFocus();
             QTest::keyClick(oneParagraph.memo1, Qt::Key_End, Qt::ControlModifier);
         },
         [&] { QTest::keyClick(oneParagraph.memo1, 'a'); }},
        {[] {},
         [&] { LayOutOnce(*oneParagraph.memo1, QTextOption::WrapAtWordBoundaryOrAnywhere); }});
    std::printf("  key at the end of the 5 MB paragraph %9.1f  (layout pass %9.1f)\n\n", key,
                layoutPass);
    goals.push_back({"key in 5 MB paragraph / layout pass", key / layoutPass, 1.5});
    for (const Goal& goal : goals)
        PrintGoal(goal);
    return 0;
}
