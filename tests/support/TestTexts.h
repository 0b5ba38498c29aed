#pragma once

#include <QStringList>

// The pattern once for each number from 1 to count, its %1 the number, padded with zeros to
// width digits so that the lines of a listing line up.
inline QStringList numbered(const QString& pattern, int count, int width = 0)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts.append(pattern.arg(i, width, 10, QLatin1Char('0')));
    return texts;
}
