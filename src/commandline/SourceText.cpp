#include "SourceText.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace {

// CR LF and a lone CR each end a line, as in the IDE's editor.
std::string withLfLineEnds(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lines += text[i];
            continue;
        }
        lines += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return lines;
}

std::string decodedToUtf8(QStringDecoder& decoder, QByteArrayView bytes)
{
    return QString(decoder(bytes)).toStdString();
}

} // namespace

SourceText DecodeSource(std::string_view bytes)
{
    const QByteArrayView data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(data);
    if (marked == QStringConverter::Utf8)
        bytes.remove_prefix(3);
    else if (marked) {
        QStringDecoder unicode(*marked);
        return {withLfLineEnds(decodedToUtf8(unicode, data)), true};
    }

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded =
        utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return {withLfLineEnds(bytes), true};

    QStringDecoder codePage("windows-1252");
    if (!codePage.isValid())
        codePage = QStringDecoder(QStringConverter::Latin1);
    return {withLfLineEnds(decodedToUtf8(codePage, data)), false};
}
