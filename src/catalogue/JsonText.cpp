/*
 * Writes single JSON values onto the end of a caller's buffer, so that a saved record can be put
 * together piece by piece; the caller adds braces, keys and commas.
 */
#include "catalogue/JsonText.h"

#include <QLocale>
#include <cmath>

namespace JsonText {

void appendString(QByteArray &out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (u < 0x20) {
                out.append("\\u00");
                out.append(hex[u >> 4]);
                out.append(hex[u & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void appendReal(QByteArray &out, double value)
{
    if (!std::isfinite(value)) {
        out.append("0.0");
        return;
    }
    const QByteArray digits = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    out.append(digits);
    // 9 gives the digits 9 and gets .0 added; 9.5 and 1e+20 already read as reals.
    if (!digits.contains('.') && !digits.contains('e'))
        out.append(".0");
}

} // namespace JsonText
