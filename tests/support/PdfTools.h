#pragma once

#include <QList>
#include <QString>

// One word as the PDF reader places it, in points from the page's top-left corner.
struct PdfWord
{
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    QString text;
};

// The document's text with its layout kept, pages separated by form feeds.
QString PdfLayoutText(const QString& pdfPath);
int PdfPageCount(const QString& pdfPath);
// Every word of the document with its box, page by page in reading order.
QList<PdfWord> PdfWords(const QString& pdfPath);
