// The main window's editors with a large message, driven as a user drives them, each beside the
// least the same work can cost, measured in the same run:
// - "Generate Code" against one layout pass over the message at the editor's width plus filling
//   the code view with the finished code, and against itself on half the message;
// - a letter typed at the end of a large message against one typed into a one-line message, and
//   an apostrophe against a letter at the same place;
// - the memory held after two pastes of 5 MB and "Clear", against that before the pastes.

#include "EditorBench.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>

namespace {

constexpr int paragraphCount = 20'000;

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    TIdleShellLauncher launcher;

    // First, while the process holds little else: two pastes of 5 MB of ordinary lines, then
    // "Clear". The clipboard's copy is dropped before Clear, as it belongs to no editor.
    TWindow cleared(launcher);
    if (!cleared.ready()) {
        std::fprintf(stderr, "The main window or its Memo1 was not shown\n");
        return 1;
    }
    auto* clear = cleared.form.findChild<QAbstractButton*>(QStringLiteral("Button7"));
    const long beforePastes = ResidentKilobytes();
    ResetPeakMemory();
    QApplication::clipboard()->setText(OrdinaryMessage(5 * megabyte, 5 * paragraphCount));
    cleared.memo1->setFocus();
    for (int paste = 0; paste < 2; ++paste)
        QTest::keyClick(cleared.memo1, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const long afterPastes = ResidentKilobytes();
    const long peak = PeakKilobytes();
    QApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    clear->click();
    QCoreApplication::processEvents();
    // What the event loop does once the click is handled; processEvents() leaves it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long afterClear = ResidentKilobytes();

    TWindow large(launcher);
    TWindow larger(launcher);
    TWindow small(launcher);
    if (!large.ready() || !larger.ready() || !small.ready()) {
        std::fprintf(stderr, "The main window or its Memo1, Memo2 or Button2 was not shown\n");
        return 1;
    }
    large.memo1->setPlainText(OrdinaryMessage(megabyte, paragraphCount));
    larger.memo1->setPlainText(OrdinaryMessage(2 * megabyte, 2 * paragraphCount));
    small.memo1->setPlainText(QStringLiteral("Save your changes?"));
    const int generateRuns = 7;
    const int typingRuns = 101;

    const auto nothing = [] {};
    const auto click = [](TWindow& window) { return [&window] { window.generate->click(); }; };
    large.generate->click();
    const QString code = large.memo2->toPlainText();
    const auto [generate1, floor] =
        Alternate(generateRuns, {nothing, click(large)},
                  {nothing, [&] {
                       LayOutOnce(*large.memo1, QTextOption::WrapAtWordBoundaryOrAnywhere);
                       large.memo2->setPlainText(code);
                   }});
    const auto [generate2, generate1Again] =
        Alternate(generateRuns, {nothing, click(larger)}, {nothing, click(large)});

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
        Alternate(typingRuns, {atEnd(large), type(large, 'a')}, {atEnd(small), type(small, 'a')});
    const auto [apostropheInLarge, letterAgain] =
        Alternate(typingRuns, {atEnd(large), type(large, '\'')}, {atEnd(large), type(large, 'a')});

    std::printf("medians, ms:\n");
    std::printf("  Generate Code, 1 MB in %d paragraphs %10.2f\n", paragraphCount, generate1);
    std::printf("  layout pass plus code view fill (floor) %10.2f\n", floor);
    std::printf("  Generate Code, 2 MB in %d paragraphs %10.2f  (1 MB beside it: %.2f)\n",
                2 * paragraphCount, generate2, generate1Again);
    std::printf("  letter typed at the end of 1 MB         %10.3f\n", letterInLarge);
    std::printf("  letter typed into a one-line message    %10.3f\n", letterInOneLine);
    std::printf("  apostrophe typed at the end of 1 MB     %10.3f  (letter beside it: %.3f)\n",
                apostropheInLarge, letterAgain);
    std::printf(
        "memory, MB: before the pastes %.1f, after them %.1f, peak %.1f, after Clear %.1f\n",
        beforePastes / 1024.0, afterPastes / 1024.0, peak / 1024.0, afterClear / 1024.0);
    std::printf("\n");

    const Goal goals[] = {
        {"memory after Clear / before the pastes", double(afterClear) / beforePastes, 1.3},
        {"Generate Code 1 MB / floor", generate1 / floor, 1.5},
        {"Generate Code 2 MB / 1 MB", generate2 / generate1Again, 2.2},
        {"letter at end of 1 MB / in one line", letterInLarge / letterInOneLine, 2.0},
        {"apostrophe / letter, end of 1 MB", apostropheInLarge / letterAgain, 1.5},
    };
    for (const Goal& goal : goals)
        PrintGoal(goal);
    return 0;
}
