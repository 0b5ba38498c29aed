#include "Utf8Text.h"

QByteArray Utf8Text(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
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
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
