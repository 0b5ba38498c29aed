#include "TCodePrinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>

#include <filesystem>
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

// A PDF is printed to a new file beside the chosen one, which it replaces once whole, so that a
// failed print leaves an existing file as it was. In a folder that takes no new files, an existing
// file the user may write is written in place, as the print dialog has already checked.
class TPdfFile
{
public:
    explicit TPdfFile(QPrinter& printer) : target(printer.outputFileName())
    {
        partial.setFileTemplate(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        if (!partial.open())
            return;
        partial.close();
        printer.setOutputFileName(partial.fileName());
    }

    [[noreturn]] void throwCannotCreate() const
    {
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                     .arg(target.absoluteFilePath(), reason())
                                     .toStdString());
    }

    void replaceTarget()
    {
        if (partial.fileName().isEmpty())
            return;
        // A new file gets the permissions of any new file; a replaced one keeps its own.
        QFile::setPermissions(partial.fileName(), target.exists() ? target.permissions()
                                                                  : QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ReadGroup |
                                                                        QFileDevice::ReadOther);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(partial.fileName()).toStdString(),
                                QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
        if (error)
            throwCannotCreate();
        partial.setAutoRemove(false);
    }

private:
    // The system's reason, found by opening the file as Qt's PDF writer does.
    QString reason() const
    {
        QFile probe(target.absoluteFilePath());
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return probe.errorString();
        probe.close();
        if (!existed)
            probe.remove();
        return QStringLiteral("The PDF could not be written.");
    }

    QFileInfo target;
    QTemporaryFile partial;
};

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

    jobOpen = true;
    const auto closeJob = qScopeGuard([this] { jobOpen = false; });

    std::optional<TPdfFile> pdf;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        pdf.emplace(printer);

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (pdf)
            pdf->throwCannotCreate();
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
            pdf->throwCannotCreate();
        throw std::runtime_error("Printer is not currently printing");
    }
    if (pdf)
        pdf->replaceTarget();
}
