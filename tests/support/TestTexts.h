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

// Sentences with spaces, doubled apostrophes and a no-break space now and then, in one paragraph
// of `length` characters whose rows vary, as a message's do.
inline QString Sentences(int length)
{
    const QString words = QStringLiteral("Delete the user''s file now? It can't be undone, "
                                         "so keep a copy\u00A0first. ");
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words.mid(i % 7);
    return text.left(length);
}

// Letters without a space, where a row can only be cut anywhere.
inline QString WithoutSpaces(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + (i * 7 + i / 26) % 26);
    return text;
}
