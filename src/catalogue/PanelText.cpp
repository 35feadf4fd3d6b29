/*
 * Turns text into integers and doubles, giving nullopt unless the whole trimmed text is a number.
 * The QStringView overloads narrow UTF-16 to bytes and pass them to the std::string_view
 * overloads, which hold the parsing rules, so both kinds of input are judged alike. Those trim,
 * drop a leading '+' and leave the conversion to std::from_chars, which ignores the locale. No
 * state is kept between calls.
 */
#include "catalogue/PanelText.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <string_view>

namespace PanelText {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Numbers are ASCII: a text with anything else is not one, so narrowing is safe.
template<typename F>
auto withLatin1(QStringView text, F &&read) -> decltype(read(std::string_view()))
{
    // Up to 64 characters stay on the stack, longer texts go to the heap. The view passed to
    // `read` dies with this buffer, so `read` must return a value that does not point into it.
    QVarLengthArray<char, 64> bytes(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        bytes[i] = static_cast<char>(c);
    }
    return read(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<qint64> integerOf(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || (text.size() == 1 && !isDigit(text.front())))
        return std::nullopt;
    qint64 value = 0;
    // from_chars skips neither white space nor '+', hence the steps above. It stops at the first
    // character it cannot use: "12a" yields 12 with `end` at the 'a' and is refused.
    // 9223372036854775808 is one past the range and sets `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<qint64> integerOf(QStringView text)
{
    // Ids are short: read them in place rather than through a narrowed copy.
    if (text.size() <= 32) {
        // Left uninitialised: the view below covers just the bytes the loop wrote.
        char bytes[32];
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c > 0x7f)
                return std::nullopt;
            bytes[i] = static_cast<char>(c);
        }
        return integerOf(std::string_view(bytes, size_t(text.size())));
    }
    return withLatin1(text, [](std::string_view t) { return integerOf(t); });
}

std::optional<double> numberOf(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // from_chars would take "inf", "nan" and "1." in forms a decimal number does not have.
    size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    // Counts digits on both sides of the point: ".5" has one and passes, "." has none and fails.
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++exponentDigits;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    // The form is settled by now, but the size is not: "1e999" overflows a double and is refused
    // here.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> numberOf(QStringView text)
{
    return withLatin1(text, [](std::string_view t) { return numberOf(t); });
}

} // namespace PanelText
