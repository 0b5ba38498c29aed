#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QFont;
class QWidget;

// One piece of text drawn at the left edge of the printable area, y in device units from its top.
struct PrintedLine
{
    int y = 0;
    QString text;

    bool operator==(const PrintedLine&) const = default;
};

using PrintedPage = QList<PrintedLine>;

// Measures a piece of text in the device units of the page.
using TextWidthFunction = std::function<int(const QString&)>;

// Gives the lines to print, read only once a job is sure to start.
using LineSource = std::function<QStringList()>;

// Places the lines on pages as the plain-text job draws them: one line below the other, a line too
// wide for the page broken after its last character that fits (never inside a character that shows
// as one, such as a letter with its accents or a flag), and a new page once the next line would
// begin lower than the page height less twice the line height.
QList<PrintedPage> LayOutPrintedLines(const QStringList& lines, int lineHeight, int printableWidth,
                                      int pageHeight, const TextWidthFunction& textWidth);

// Prints lines of text as a plain-text job on the printer the user picks in the print dialog, or
// into a PDF file.
class TCodePrinter
{
public:
    // Throws std::runtime_error when there is no default printer, when a job is still open, when
    // the system refuses the job, or when the PDF file the user chose instead of a printer cannot
    // be written (as ReplaceFile reports it). Does nothing when the user cancels the dialog, or
    // answers No when asked about a link's target. The lines are read after the printer check and
    // the dialogs, since reading them can take long.
    void print(QWidget* owner, const LineSource& lines, const QFont& font);

private:
    bool jobOpen = false;
};
