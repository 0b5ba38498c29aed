/*
 * Turns a file's raw bytes into UTF-8 with LF line ends by trying encodings in a fixed order. A
 * byte-order mark decides first, then a check for valid UTF-8, which plain ASCII also passes, and
 * last a one-byte code page.
 */
#include "SourceText.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace {

// CR LF and a lone CR each end a line, as in the IDE's editor.
std::string withLfLineEnds(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t cr; (cr = text.find('\r')) != std::string_view::npos;) {
        lines.append(text.substr(0, cr)) += '\n';
        // A CR LF pair is removed whole, or its LF would add an empty line: "a\r\nb\rc" becomes
        // "a\nb\nc".
        text.remove_prefix(cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1));
    }
    return lines.append(text);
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

    if (QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8())
        return {withLfLineEnds(bytes), true};

    QStringDecoder codePage("windows-1252");
    // Whether Qt knows this code page by name depends on its build; Latin-1 is built in.
    if (!codePage.isValid())
        codePage = QStringDecoder(QStringConverter::Latin1);
    return {withLfLineEnds(decodedToUtf8(codePage, data)), false};
}
