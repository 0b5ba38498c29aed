// "Preview" on a large message, from the click until its dialog is shown, beside "Generate Code"
// on the same message in the same window: both read the message's rows the same way, and the
// preview should cost little more than that.

#include "EditorBench.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int paragraphCount = 20'000;

// Closes the preview as soon as it is shown and its first events have run, so that a click on
// "Preview" costs what it takes to show the dialog, plus closing it again.
std::unique_ptr<QTimer> closeWhenShown()
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(0);
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get()] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        timer->stop();
        QCoreApplication::processEvents();
        shown->close();
    });
    poll->start();
    return poll;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    TIdleShellLauncher launcher;
    TWindow large(launcher);
    auto* preview = large.form.findChild<QAbstractButton*>(QStringLiteral("Button11"));
    if (!large.ready() || !preview) {
        std::fprintf(stderr, "The main window or its Memo1, Memo2, Button2 or Button11 was not "
                             "shown\n");
        return 1;
    }
    large.memo1->setPlainText(OrdinaryMessage(megabyte, paragraphCount));
    const int runs = 7;

    std::unique_ptr<QTimer> poll;
    const auto [previewTime, generateTime] =
        Alternate(runs, {[&poll] { poll = closeWhenShown(); }, [preview] { preview->click(); }},
                  {[] {}, [&large] { large.generate->click(); }});

    std::printf("medians, ms:\n");
    std::printf("  Preview, 1 MB in %d paragraphs, shown and closed %10.2f\n", paragraphCount,
                previewTime);
    std::printf("  Generate Code on the same message               %10.2f\n", generateTime);
    std::printf("\n");
    PrintGoal({"Preview 1 MB / Generate Code 1 MB", previewTime / generateTime, 1.5});
    return 0;
}
