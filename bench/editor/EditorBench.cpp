/*
 * Builds messages of a given size, opens the main window on them and measures time and memory. A
 * TBenchApplication has to exist before a TWindow, and ready() has to return true before the
 * window's pointers are used. Alternate sends each Case through milliseconds, which times the
 * action and the events after it. An action that opens a modal dialog would block there, so its
 * setUp starts a WhenModalShown timer that answers from inside the dialog's own event loop. The
 * memory figures come from the process's own entries under /proc.
 */
#include "EditorBench.h"

#include "Fonts.h"
#include "Resources.h"
#include "WordWrap.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Passes the arguments on once the platform is chosen, which must precede the application.
int& offscreenUnlessSet(int& argc)
{
    // True for a variable set to nothing as well as for one not set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

} // namespace

// The base is constructed before the body runs, so the platform can only be chosen within the
// base's argument.
TBenchApplication::TBenchApplication(int& argc, char** argv)
    : TBrevaneApplication(offscreenUnlessSet(argc), argv)
{
    InitBrevaneResources();
    RegisterBundledFonts();
    ApplyStartupStyle(QStringLiteral("TabletDark"));
}

QString OrdinaryMessage(int bytes, int paragraphs)
{
    const QString words = QStringLiteral(
        "The file could not be saved, so the user's changes are kept until the disk has room "
        "again. Please close other programs and try once more. ");
    // One character of each paragraph is its line break. 1,048,576 in 20,000 paragraphs gives 52 -
    // 1 = 51 letters each, 1,040,000 characters in all: the remainder of the division is dropped.
    const int length = bytes / paragraphs - 1;
    QString text;
    text.reserve(paragraphs * (length + 1));
    for (int p = 0; p < paragraphs; ++p) {
        // Each paragraph starts 7 characters further into the sentences, so neighbours differ: the
        // first begins "The file", the second "e could".
        for (int i = 0; i < length; ++i)
            text += words[(p * 7 + i) % words.size()];
        text += QLatin1Char('\n');
    }
    return text;
}

QString MessageWithoutSpaces(int bytes)
{
    const QString symbols =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
    QString text;
    text.reserve(bytes);
    // 37 shares no factor with the 63 symbols, so the steps visit all of them before one returns,
    // and i / 64 shifts the pattern as it goes. The product fits an int up to about 58 million
    // characters.
    for (int i = 0; i < bytes; ++i)
        text += symbols[(i * 37 + i / 64) % symbols.size()];
    return text;
}

void LayOutOnce(const QPlainTextEdit& editor, QTextOption::WrapMode wrap)
{
    const QTextDocument* document = editor.document();
    const qreal width = EditorRowWidth(*editor.viewport(), *document);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(wrap);
    // A layout of its own, so rows the editor has already laid out are neither reused nor
    // replaced. The viewport is passed so that the font is measured for the same device.
    QTextLayout layout(QString(), document->defaultFont(), editor.viewport());
    layout.setTextOption(option);
    int rows = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        layout.setText(block.text());
        layout.beginLayout();
        // Each row needs its width before the next is created, as the width decides where the next
        // one starts; an invalid row means the text is used up.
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

TWindow::TWindow(TShellLauncher& launcher) : form(launcher)
{
    form.resize(854, 605);
    form.show();
    // findChild gives null for a missing name or another type, which ready() reports.
    memo1 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    memo2 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    generate = form.findChild<QAbstractButton*>(QStringLiteral("Button2"));
    wordWrap = form.findChild<QCheckBox*>(QStringLiteral("CheckBox12"));
}

bool TWindow::ready()
{
    return QTest::qWaitForWindowExposed(&form) && memo1 && memo2 && generate && wordWrap;
}

std::unique_ptr<QTimer> WhenModalShown(std::function<void(QWidget*)> answer)
{
    auto poll = std::make_unique<QTimer>();
    // With no interval the timer fires whenever the event loop has nothing else waiting, including
    // the loop a modal dialog runs while the click that opened it has not returned.
    poll->setInterval(0);
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), answer] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        // Stopped before answering, because an answer may process events, as CloseShown does, and
        // the timer would then answer the same dialog again.
        timer->stop();
        answer(shown);
    });
    poll->start();
    return poll;
}

void CloseShown(QWidget* dialog)
{
    QCoreApplication::processEvents();
    dialog->close();
}

void AnswerYes(QWidget* box)
{
    if (auto* question = qobject_cast<QMessageBox*>(box))
        question->button(QMessageBox::Yes)->click();
}

namespace {

double milliseconds(const Case& run)
{
    run.setUp();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    run.action();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    // Sorts its own copy. An even count gives the upper of the two middle values, and an empty
    // list is not allowed.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

std::pair<double, double> Alternate(int runs, const Case& subject, const Case& baseline)
{
    std::vector<double> subjectTimes;
    std::vector<double> baselineTimes;
    // Round -1 is the untimed one, so 7 runs make 8 rounds. `runs` has to be at least 1, or median
    // gets an empty list.
    for (int run = -1; run < runs; ++run) {
        const double subjectTime = milliseconds(subject);
        const double baselineTime = milliseconds(baseline);
        if (run < 0)
            continue;
        subjectTimes.push_back(subjectTime);
        baselineTimes.push_back(baselineTime);
    }
    return {median(subjectTimes), median(baselineTimes)};
}

namespace {

long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmRSS:    51200 kB" becomes "51200 kB" once the field and blanks are cut, then 51200.
        // The result is -1 when the file does not open or no line starts with the field.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

long ResidentKilobytes()
{
    return statusKilobytes("VmRSS:");
}

long PeakKilobytes()
{
    return statusKilobytes("VmHWM:");
}

void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 here sets VmHWM back to the present resident size. If the file does not
    // open, the peak still counts from an earlier point.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void PrintGoal(const Goal& goal)
{
    // A value equal to the limit meets it. The comparison uses the unrounded value, so 1.504
    // against 1.5 prints as 1.50 and MISSED.
    std::printf("%-48s %8.2f  (goal <= %.1f: %s)\n", goal.what.c_str(), goal.value, goal.limit,
                goal.value <= goal.limit ? "met" : "MISSED");
}
