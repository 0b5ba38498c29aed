/*
 * Converts between UTF-16 and UTF-8, with GeneratorLines sending each line through Utf8Text for
 * the same surrogate repair.
 */
#include "Utf8Text.h"

#include <QStringDecoder>

QByteArray Utf8Text(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping the low half keeps a pair whole: D83D DE00 stays, but D83D before "a" or at the
        // end becomes U+FFFD.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text.toUtf8();
}

std::vector<std::string> GeneratorLines(const QStringList& lines)
{
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result.push_back(Utf8Text(line).toStdString());
    return result;
}

QString FromUtf8(std::string_view text)
{
    // QString::fromUtf8 drops a byte-order mark at the start, which here is the user's character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    // Being stateless, the decoder turns a sequence cut off at the end into U+FFFD instead of
    // holding it back.
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}
