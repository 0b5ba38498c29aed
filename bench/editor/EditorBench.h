#pragma once

// What the editor benchmarks share: the main window as the program shows it, the messages they
// type or paste, and timing each case beside its baseline.

#include "Main.h"
#include "TBrevaneApplication.h"
#include "TShellLauncher.h"

#include <QAbstractButton>
#include <QString>
#include <QTextOption>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QCheckBox;
class QTimer;
class QPlainTextEdit;

class TIdleShellLauncher : public TShellLauncher
{
public:
    std::unique_ptr<TStartedProgram> openInTextEditor(const QString&) override { return nullptr; }
    void showFolder(const QString&) override {}
};

constexpr int megabyte = 1 << 20;

// The application as the program starts it, with the bundled fonts and the TabletDark style, on
// the offscreen platform unless told otherwise.
class TBenchApplication : public TBrevaneApplication
{
public:
    TBenchApplication(int& argc, char** argv);
};

// Ordinary sentences cut into paragraphs of equal length, with an apostrophe now and then.
QString OrdinaryMessage(int bytes, int paragraphs);

// One paragraph of letters, digits and underscores where no row can end at a word.
QString MessageWithoutSpaces(int bytes);

// Lays out every paragraph of the editor once at its current width and font, as its document
// would with the given wrapping: the least an editor that lays out paragraphs whole can do.
void LayOutOnce(const QPlainTextEdit& editor, QTextOption::WrapMode wrap);

// The main window as the program shows it, with the controls the benchmarks drive.
struct TWindow
{
    explicit TWindow(TShellLauncher& launcher);
    bool ready();

    TForm1 form;
    QPlainTextEdit* memo1 = nullptr;
    QPlainTextEdit* memo2 = nullptr;
    QAbstractButton* generate = nullptr;
    QCheckBox* wordWrap = nullptr;
};

// Hands the next modal dialog to `answer` as soon as it is shown, while the timer returned lives.
std::unique_ptr<QTimer> WhenModalShown(std::function<void(QWidget*)> answer);

// Closes a dialog once its first events have run, so that showing it costs what it takes to show
// it, plus closing it again.
void CloseShown(QWidget* dialog);

// Answers "Yes" in a message box, as a user who means to paste a long paragraph does.
void AnswerYes(QWidget* box);

struct Case
{
    std::function<void()> setUp;
    std::function<void()> action;
};

// Median milliseconds of a case and of its baseline, run alternately so that a change in the
// machine's load during the run falls on both; one untimed run of each settles them first.
// Each timed run includes the events the action posts (repaints, layout updates), which are part
// of its cost; setUp and the events it leaves run untimed.
std::pair<double, double> Alternate(int runs, const Case& subject, const Case& baseline);

// The process's memory in kB as the system counts it: resident now, and at its peak since the
// start or the last ResetPeakMemory().
long ResidentKilobytes();
long PeakKilobytes();
void ResetPeakMemory();

struct Goal
{
    std::string what;
    double value;
    double limit;
};

void PrintGoal(const Goal& goal);
