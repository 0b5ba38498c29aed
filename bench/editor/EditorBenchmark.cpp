// The main window's editors with a large message, driven as a user drives them, each beside the
// least the same work can cost, measured in the same run:
// - "Generate Code" against one layout pass over the message at the editor's width plus filling
//   the code view with the finished code, and against itself on half the message;
// - a letter typed at the end of a large message against one typed into a one-line message, and
//   an apostrophe against a letter at the same place.

#include "Fonts.h"
#include "Main.h"
#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TShellLauncher.h"
#include "TStyleLibrary.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

class TIdleShellLauncher : public TShellLauncher
{
public:
    void execute(QWidget*, const QString&, const QString&, const QString&) override {}
};

constexpr int paragraphCount = 20'000;
constexpr int megabyte = 1 << 20;

// Ordinary sentences cut into paragraphs of equal length, with an apostrophe now and then.
QString message(int bytes, int paragraphs)
{
    const QString words = QStringLiteral(
        "The file could not be saved, so the user's changes are kept until the disk has room "
        "again. Please close other programs and try once more. ");
    const int length = bytes / paragraphs - 1;
    QString text;
    text.reserve(paragraphs * (length + 1));
    for (int p = 0; p < paragraphs; ++p) {
        for (int i = 0; i < length; ++i)
            text += words[(p * 7 + i) % words.size()];
        text += QLatin1Char('\n');
    }
    return text;
}

// Times one run of an action, including the events it posts (repaints, layout updates), which
// are part of its cost; setUp and the events it leaves run untimed.
double milliseconds(const std::function<void()>& setUp, const std::function<void()>& action)
{
    setUp();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Case
{
    std::function<void()> setUp;
    std::function<void()> action;
};

// Median milliseconds of a case and of its baseline, run alternately so that a change in the
// machine's load during the run falls on both; one untimed run of each settles them first.
std::pair<double, double> alternate(int runs, const Case& subject, const Case& baseline)
{
    std::vector<double> subjectTimes;
    std::vector<double> baselineTimes;
    for (int run = -1; run < runs; ++run) {
        const double subjectTime = milliseconds(subject.setUp, subject.action);
        const double baselineTime = milliseconds(baseline.setUp, baseline.action);
        if (run < 0)
            continue;
        subjectTimes.push_back(subjectTime);
        baselineTimes.push_back(baselineTime);
    }
    return {median(subjectTimes), median(baselineTimes)};
}

// Lays out every paragraph of the editor the way its document would at its current width.
void layOutOnce(const QPlainTextEdit& editor)
{
    const QTextDocument* document = editor.document();
    const qreal width = editor.viewport()->width() - 2 * document->documentMargin();
    QTextLayout layout(QString(), document->defaultFont(), editor.viewport());
    layout.setTextOption(document->defaultTextOption());
    int rows = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        layout.setText(block.text());
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            ++rows;
        }
        layout.endLayout();
    }
    // Keeps the loop from being dropped as having no effect.
    if (rows < 0)
        std::puts("");
}

// The main window as the program shows it, with the controls the benchmarks drive.
struct TWindow
{
    explicit TWindow(TShellLauncher& launcher) : form(launcher)
    {
        form.resize(854, 605);
        form.show();
        memo1 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        memo2 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
        generate = form.findChild<QAbstractButton*>(QStringLiteral("Button2"));
    }
    bool ready() { return QTest::qWaitForWindowExposed(&form) && memo1 && memo2 && generate; }

    TForm1 form;
    QPlainTextEdit* memo1 = nullptr;
    QPlainTextEdit* memo2 = nullptr;
    QAbstractButton* generate = nullptr;
};

struct Goal
{
    const char* what;
    double value;
    double limit;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TBrevaneApplication app(argc, argv);
    InitBrevaneResources();
    RegisterBundledFonts();
    ApplyStartupStyle(QStringLiteral("TabletDark"));

    TIdleShellLauncher launcher;
    TWindow large(launcher);
    TWindow larger(launcher);
    TWindow small(launcher);
    if (!large.ready() || !larger.ready() || !small.ready()) {
        std::fprintf(stderr, "The main window or its Memo1, Memo2 or Button2 was not shown\n");
        return 1;
    }
    large.memo1->setPlainText(message(megabyte, paragraphCount));
    larger.memo1->setPlainText(message(2 * megabyte, 2 * paragraphCount));
    small.memo1->setPlainText(QStringLiteral("Save your changes?"));
    const int generateRuns = 7;
    const int typingRuns = 101;

    const auto nothing = [] {};
    const auto click = [](TWindow& window) { return [&window] { window.generate->click(); }; };
    large.generate->click();
    const QString code = large.memo2->toPlainText();
    const auto [generate1, floor] =
        alternate(generateRuns, {nothing, click(large)}, {nothing, [&] {
                                                              layOutOnce(*large.memo1);
                                                              large.memo2->setPlainText(code);
                                                          }});
    const auto [generate2, generate1Again] =
        alternate(generateRuns, {nothing, click(larger)}, {nothing, click(large)});

    const auto atEnd = [](TWindow& window) {
        return [&window] {
            window.memo1->setFocus();
            window.memo1->moveCursor(QTextCursor::End);
        };
    };
    const auto type = [](TWindow& window, char key) {
        return [&window, key] { QTest::keyClick(window.memo1, key); };
    };
    const auto [letterInLarge, letterInOneLine] =
        alternate(typingRuns, {atEnd(large), type(large, 'a')}, {atEnd(small), type(small, 'a')});
    const auto [apostropheInLarge, letterAgain] =
        alternate(typingRuns, {atEnd(large), type(large, '\'')}, {atEnd(large), type(large, 'a')});

    std::printf("medians, ms:\n");
    std::printf("  Generate Code, 1 MB in %d paragraphs %10.2f\n", paragraphCount, generate1);
    std::printf("  layout pass plus code view fill (floor) %10.2f\n", floor);
    std::printf("  Generate Code, 2 MB in %d paragraphs %10.2f  (1 MB beside it: %.2f)\n",
                2 * paragraphCount, generate2, generate1Again);
    std::printf("  letter typed at the end of 1 MB         %10.3f\n", letterInLarge);
    std::printf("  letter typed into a one-line message    %10.3f\n", letterInOneLine);
    std::printf("  apostrophe typed at the end of 1 MB     %10.3f  (letter beside it: %.3f)\n",
                apostropheInLarge, letterAgain);
    std::printf("\n");

    const Goal goals[] = {
        {"Generate Code 1 MB / floor", generate1 / floor, 1.5},
        {"Generate Code 2 MB / 1 MB", generate2 / generate1Again, 2.2},
        {"letter at end of 1 MB / in one line", letterInLarge / letterInOneLine, 2.0},
        {"apostrophe / letter, end of 1 MB", apostropheInLarge / letterAgain, 1.5},
    };
    for (const Goal& goal : goals) {
        std::printf("%-40s %8.2f  (goal <= %.1f: %s)\n", goal.what, goal.value, goal.limit,
                    goal.value <= goal.limit ? "met" : "MISSED");
    }
    return 0;
}
