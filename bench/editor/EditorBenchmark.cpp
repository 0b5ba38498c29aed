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

// Milliseconds of each run of the action, after the action has settled once; setUp runs
// untimed before each.
double medianMilliseconds(int runs, const std::function<void()>& setUp,
                          const std::function<void()>& action)
{
    std::vector<double> times;
    for (int run = -1; run < runs; ++run) {
        setUp();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        action();
        // What the action posts (repaints, layout updates) is part of its cost.
        QCoreApplication::processEvents();
        if (run >= 0)
            times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

void placeCursorAtEnd(QPlainTextEdit* editor)
{
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
}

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
    TForm1 form(launcher);
    form.resize(854, 605);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "The main window was not shown\n");
        return 1;
    }
    auto* const memo1 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* const memo2 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    auto* const generate = form.findChild<QAbstractButton*>(QStringLiteral("Button2"));
    if (!memo1 || !memo2 || !generate) {
        std::fprintf(stderr, "Memo1, Memo2 or Button2 not found\n");
        return 1;
    }
    const auto nothing = [] {};
    const int generateRuns = 7;
    const int typingRuns = 101;

    const QString oneMegabyte = message(megabyte, paragraphCount);
    memo1->setPlainText(message(2 * megabyte, 2 * paragraphCount));
    const double generate2 = medianMilliseconds(generateRuns, nothing, [&] { generate->click(); });

    memo1->setPlainText(oneMegabyte);
    const double generate1 = medianMilliseconds(generateRuns, nothing, [&] { generate->click(); });
    const QString code = memo2->toPlainText();
    const double floor = medianMilliseconds(generateRuns, nothing, [&] {
        layOutOnce(*memo1);
        memo2->setPlainText(code);
    });

    const auto typeLetter = [&] { QTest::keyClick(memo1, 'a'); };
    const auto typeApostrophe = [&] { QTest::keyClick(memo1, '\''); };
    const auto atEnd = [&] { placeCursorAtEnd(memo1); };
    const double letterInLarge = medianMilliseconds(typingRuns, atEnd, typeLetter);
    const double apostropheInLarge = medianMilliseconds(typingRuns, atEnd, typeApostrophe);
    memo1->setPlainText(QStringLiteral("Save your changes?"));
    const double letterInOneLine = medianMilliseconds(typingRuns, atEnd, typeLetter);

    std::printf("medians, ms:\n");
    std::printf("  Generate Code, 1 MB in %d paragraphs %10.2f\n", paragraphCount, generate1);
    std::printf("  layout pass plus code view fill (floor) %10.2f\n", floor);
    std::printf("  Generate Code, 2 MB in %d paragraphs %10.2f\n", 2 * paragraphCount, generate2);
    std::printf("  letter typed at the end of 1 MB         %10.3f\n", letterInLarge);
    std::printf("  letter typed into a one-line message    %10.3f\n", letterInOneLine);
    std::printf("  apostrophe typed at the end of 1 MB     %10.3f\n", apostropheInLarge);
    std::printf("\n");

    const Goal goals[] = {
        {"Generate Code 1 MB / floor", generate1 / floor, 1.5},
        {"Generate Code 2 MB / 1 MB", generate2 / generate1, 2.2},
        {"letter at end of 1 MB / in one line", letterInLarge / letterInOneLine, 2.0},
        {"apostrophe / letter, end of 1 MB", apostropheInLarge / letterInLarge, 1.5},
    };
    for (const Goal& goal : goals) {
        std::printf("%-40s %8.2f  (goal <= %.1f: %s)\n", goal.what, goal.value, goal.limit,
                    goal.value <= goal.limit ? "met" : "MISSED");
    }
    return 0;
}
