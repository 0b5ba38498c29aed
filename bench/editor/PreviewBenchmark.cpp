// "Preview" on a large message, from the click until its dialog is shown, in each look beside
// "Generate Code" on the same message in the same window: both read the message's rows the same
// way, and the preview should cost little more than that. Then one long line without spaces,
// unwrapped in the editor, beside as much ordinary text: the preview wraps it in its own view
// and should not take much longer for it.

#include "EditorBench.h"

#include "DialogTargets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int paragraphCount = 20'000;

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    TIdleShellLauncher launcher;
    TWindow large(launcher);
    auto* preview = large.form.findChild<QAbstractButton*>(QStringLiteral("Button11"));
    auto* target = large.form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    if (!large.ready() || !preview || !target) {
        std::fprintf(stderr, "The main window or its Memo1, Memo2, Button2, Button11 or ComboBox1 "
                             "was not shown\n");
        return 1;
    }
    const int runs = 7;
    std::unique_ptr<QTimer> poll;
    const Case previewCase{[&poll] { poll = WhenModalShown(CloseShown); },
                           [preview] { preview->click(); }};

    large.memo1->setPlainText(OrdinaryMessage(megabyte, paragraphCount));
    std::printf("medians, ms:\n");
    std::vector<Goal> goals;
    // Each look once, in its newest target.
    for (const LookFacts& look : Looks) {
        const auto row =
            std::find_if(DialogTargets.begin(), DialogTargets.end(),
                         [&look](const DialogTarget& t) { return t.look == look.look; });
        const std::string caption(row->caption);
        target->setCurrentIndex(int(row - DialogTargets.begin()));
        const auto [previewTime, generateTime] =
            Alternate(runs, previewCase, {[] {}, [&large] { large.generate->click(); }});
        std::printf("  Preview, %-20s 1 MB in %d paragraphs %10.2f  Generate Code %10.2f\n",
                    caption.c_str(), paragraphCount, previewTime, generateTime);
        goals.push_back({"Preview / Generate Code, " + caption, previewTime / generateTime, 1.5});
    }

    // Word wrap off: the editor keeps the line whole, and the preview wraps it.
    target->setCurrentIndex(0);
    large.wordWrap->click();
    for (const int size : {megabyte, 5 * megabyte}) {
        const QString ordinary = OrdinaryMessage(size, paragraphCount * (size / megabyte));
        const QString unbroken = MessageWithoutSpaces(size);
        const auto [lineTime, ordinaryTime] = Alternate(runs,
                                                        {[&] {
                                                             large.memo1->setPlainText(unbroken);
                                                             poll = WhenModalShown(CloseShown);
                                                         },
                                                         [preview] { preview->click(); }},
                                                        {[&] {
                                                             large.memo1->setPlainText(ordinary);
                                                             poll = WhenModalShown(CloseShown);
                                                         },
                                                         [preview] { preview->click(); }});
        std::printf("  Preview, %d MB in one line without spaces %10.2f  in paragraphs %10.2f\n",
                    size / megabyte, lineTime, ordinaryTime);
        goals.push_back(
            {size == megabyte ? "one line / paragraphs, 1 MB" : "one line / paragraphs, 5 MB",
             lineTime / ordinaryTime, 2});
    }
    std::printf("\n");
    for (const Goal& goal : goals)
        PrintGoal(goal);
    return 0;
}
