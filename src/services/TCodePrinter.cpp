#include "TCodePrinter.h"

#include "ReplaceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>

#include <optional>
#include <stdexcept>

namespace {

// The longest head of the text that fits the width and ends between two characters as they show,
// at least one such character so that a page too narrow for it still moves on.
qsizetype fittingLength(const QString& text, int width, const TextWidthFunction& textWidth)
{
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (textWidth(text.left(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    if (fits > 0) {
        // Whether a boundary lies at a place depends on what precedes it and on the one character
        // (two code units at most) after it, so the head alone will do.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.left(fits + 2));
        graphemes.setPosition(fits);
        if (!graphemes.isAtBoundary())
            fits = graphemes.toPreviousBoundary();
    }
    if (fits <= 0) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        fits = graphemes.toNextBoundary();
    }
    return fits;
}

// Qt's PDF writer writes the file it is given itself. It is given a private file of our own
// instead, whose bytes then replace the chosen file as every file Brevane writes is replaced.
class TPdfFile
{
public:
    explicit TPdfFile(QPrinter& printer) : target(printer.outputFileName())
    {
        if (partial.open())
            printer.setOutputFileName(partial.fileName());
    }

    [[noreturn]] void throwCannotPrint() const
    {
        throw std::runtime_error(
            QStringLiteral("Cannot create file \"%1\". %2")
                .arg(partial.fileName().isEmpty() ? partial.fileTemplate() : partial.fileName(),
                     partial.fileName().isEmpty() ? partial.errorString()
                                                  : QStringLiteral("The PDF could not be written."))
                .toStdString());
    }

    void replaceTarget()
    {
        QFile printed(partial.fileName());
        if (!printed.open(QIODevice::ReadOnly))
            throwCannotPrint();
        ReplaceFile(target, printed.readAll());
    }

private:
    QString target;
    QTemporaryFile partial;
};

// A file named in the print dialog is written through a link only once the user has agreed to
// the file it points to, as when saving.
bool userAgreesToTheFile(QWidget* owner, const QString& path)
{
    const QString question = LinkQuestion(path);
    return question.isEmpty() ||
           QMessageBox::warning(owner, QString(), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

QList<PrintedPage> LayOutPrintedLines(const QStringList& lines, int lineHeight, int printableWidth,
                                      int pageHeight, const TextWidthFunction& textWidth)
{
    QList<PrintedPage> pages;
    int y = 0;
    const auto place = [&](const QString& piece) {
        // The first line of a page always goes on it, however short the page is.
        if (pages.isEmpty() || (y > 0 && y > pageHeight - 2 * lineHeight)) {
            pages.append(PrintedPage());
            y = 0;
        }
        pages.last().append(PrintedLine{y, piece});
        y += lineHeight;
    };

    for (const QString& line : lines) {
        QString rest = line;
        while (rest.size() > 1 && textWidth(rest) > printableWidth) {
            const qsizetype length = fittingLength(rest, printableWidth, textWidth);
            if (length >= rest.size())
                break;
            place(rest.left(length));
            rest.remove(0, length);
        }
        place(rest);
    }
    return pages;
}

void TCodePrinter::print(QWidget* owner, const LineSource& lines, const QFont& font)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        throw std::runtime_error("There is no default printer currently selected");
    // Checked before the dialog, so that nobody fills in a dialog for a job that cannot start.
    if (jobOpen)
        throw std::runtime_error("Printing in progress");

    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printer.setFullPage(false);

    QPrintDialog dialog(&printer, owner);
    // Offered as "Print to File (PDF)": the file gets the page as the printer would print it.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return;

    if (printer.outputFormat() == QPrinter::PdfFormat &&
        !userAgreesToTheFile(owner, printer.outputFileName()))
        return;

    jobOpen = true;
    const auto closeJob = qScopeGuard([this] { jobOpen = false; });

    std::optional<TPdfFile> pdf;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        pdf.emplace(printer);

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (pdf)
            pdf->throwCannotPrint();
        throw std::runtime_error("Printer is not currently printing");
    }
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QList<PrintedPage> pages = LayOutPrintedLines(
        lines(), metrics.height() + 2, printer.width(), printer.height(),
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });

    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            printer.newPage();
        for (const PrintedLine& line : pages.at(index))
            painter.drawText(QPoint(0, line.y + metrics.ascent()), line.text);
        // The window stays responsive while a long job is spooled page by page.
        QCoreApplication::processEvents();
    }

    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (pdf)
            pdf->throwCannotPrint();
        throw std::runtime_error("Printer is not currently printing");
    }
    if (pdf)
        pdf->replaceTarget();
}
