/*
 * Reads PDF files back by running pdftotext and pdfinfo and parsing what they print. A tool that
 * fails gives empty text, which turns into a page count of 0 or an empty word list.
 */
#include "PdfTools.h"

#include "RunProgram.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    // Errors are kept apart so that a tool's warnings cannot mix with the text to be parsed.
    const RunResult result =
        RunProgram(program, arguments, {.errorsApart = true, .timeoutMs = 30000});
    return result.exitCode == 0 ? result.output : QString();
}

} // namespace

QString PdfLayoutText(const QString& pdfPath)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}

int PdfPageCount(const QString& pdfPath)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const auto match = pages.match(run(QStringLiteral("pdfinfo"), {pdfPath}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QList<PdfWord> PdfWords(const QString& pdfPath)
{
    // Page tags and words share one pattern, so matches come in document order and each word gets
    // the number of the last page tag before it.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
        if (match.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        // Going through fromHtml turns entities back into characters: &amp; becomes &.
        words.append(PdfWord{page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                             match.captured(3).toDouble(), match.captured(4).toDouble(),
                             QTextDocumentFragment::fromHtml(match.captured(5)).toPlainText()});
    }
    return words;
}
