/*
 * Turns code text into the bytes of a file and writes them. Line breaks are made uniform first,
 * then the text goes as UTF-8 through iconv, and the result counts only if converting it back
 * gives the same bytes. If either step fails, the UTF-8 text is used with its mark, so a
 * conversion failure is not reported to the caller.
 */
#include "CodeFile.h"

#include "ReplaceFile.h"
#include "Utf8Text.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");

bool isUtf8(const QByteArray& codeset)
{
    // Locales spell the name differently: "utf8", "UTF-8" and "utf_8" all come out as "UTF8".
    const QByteArray name = codeset.toUpper().replace('-', "").replace('_', "");
    return name == "UTF8";
}

QString withCrLf(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is taken as one break, so text that already has them does not get
            // doubled breaks.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

// Converts without transliteration, so that any character the code page lacks makes it fail.
bool convert(const QByteArray& utf8, const QByteArray& codeset, QByteArray& out)
{
    const iconv_t cd = iconv_open(codeset.constData(), "UTF-8");
    if (cd == iconv_t(-1))
        return false;
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = utf8.size();
    // The extra bytes also keep the buffer from being empty for empty text, since doubling a size
    // of zero would not grow it.
    out.resize(utf8.size() + 16);
    size_t written = 0;
    bool flushing = false;
    bool ok = true;
    for (;;) {
        // Worked out anew on each pass, because resize may move the buffer.
        char* next = out.data() + written;
        size_t outLeft = out.size() - written;
        // Without input, iconv writes the closing shift sequence of code pages that have one.
        const size_t result = flushing ? iconv(cd, nullptr, nullptr, &next, &outLeft)
                                       : iconv(cd, &in, &inLeft, &next, &outLeft);
        // Saved at once, before another call can change errno.
        const int error = errno;
        written = next - out.constData();
        if (result != size_t(-1)) {
            if (flushing)
                break;
            flushing = true;
        } else if (error == E2BIG) {
            // iconv has moved `in` and `inLeft` past what it converted, so the next pass goes on
            // from there.
            out.resize(out.size() * 2);
        } else {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    out.truncate(written);
    return ok;
}

// Whether the text reads back from the code page exactly: several characters can share one byte
// (Shift-JIS writes both the backslash and the yen sign as 5C).
bool readsBack(const QByteArray& converted, const QByteArray& codeset, const QByteArray& utf8)
{
    const iconv_t cd = iconv_open("UTF-8", codeset.constData());
    if (cd == iconv_t(-1))
        return false;
    char* in = const_cast<char*>(converted.constData());
    size_t inLeft = converted.size();
    // Text that reads back longer than this buffer makes iconv fail, which rightly counts as a
    // mismatch.
    QByteArray back(utf8.size() + 1, Qt::Uninitialized);
    char* out = back.data();
    size_t outLeft = back.size();
    const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                    iconv(cd, nullptr, nullptr, &out, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    // iconv can succeed while replacing characters irreversibly, so its success alone is not
    // enough and the bytes are compared.
    return ok && QByteArrayView(back.constData(), out - back.constData()) == utf8;
}

} // namespace

QByteArray EncodeCodeText(const QString& text, const QByteArray& codeset)
{
    const QByteArray utf8 = Utf8Text(withCrLf(text));
    if (!isUtf8(codeset)) {
        QByteArray converted;
        if (convert(utf8, codeset, converted) && readsBack(converted, codeset, utf8))
            return converted;
    }
    return utf8Mark + utf8;
}

QByteArray SystemCodeset()
{
    const QByteArray codeset(nl_langinfo(CODESET));
    // This is glibc's name for plain ASCII, the character set of its C locale.
    if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968")
        return "UTF-8";
    return codeset;
}

void WriteCodeFile(const QString& path, const QString& text)
{
    ReplaceFile(path, EncodeCodeText(text, SystemCodeset()));
}
