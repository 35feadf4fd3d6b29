/*
 * Pulls a panel answer forward through simdjson On-Demand, so values are read in the order they
 * stand in the bytes. Document parses the bytes and remembers a parse error until top() is called;
 * top() hands out the outer object or array, the caller iterates it and passes members to read()
 * or toJsonValue(), and expectEnd() comes last. Low-level readers return simdjson error codes,
 * which Document turns into a MappingFailure. Most texts stay views, so the Document, and the body
 * it may parse in place, must outlive them.
 */
#include "catalogue/PanelJson.h"

#include "catalogue/PanelText.h"
#include "platform/QtArrays.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringBuilder>
#include <charconv>
#include <cmath>

namespace PanelJson {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// simdjson's raw token runs up to the next token and so carries the white space between them: "7
// \n" before a comma must become "7" before its last character or its grammar is checked.
std::string_view trimTrailingSpace(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// JSON number grammar; `integer` tells whether it has neither fraction nor exponent.
bool isJsonNumber(std::string_view t, bool &integer)
{
    size_t i = 0;
    if (i < t.size() && t[i] == '-')
        ++i;
    // At least one digit must follow the optional minus, so "-" and ".5" are refused.
    if (i >= t.size() || !isDigit(t[i]))
        return false;
    // A leading zero stands alone. For "01" the scan stops after the 0, and the final length check
    // then refuses the token.
    if (t[i] == '0')
        ++i;
    else
        while (i < t.size() && isDigit(t[i]))
            ++i;
    integer = true;
    if (i < t.size() && t[i] == '.') {
        integer = false;
        ++i;
        // A point needs a digit after it: "1." is no JSON number.
        if (i >= t.size() || !isDigit(t[i]))
            return false;
        while (i < t.size() && isDigit(t[i]))
            ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        integer = false;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (i >= t.size() || !isDigit(t[i]))
            return false;
        while (i < t.size() && isDigit(t[i]))
            ++i;
    }
    // The grammar must use up the whole token, so "12x" fails here although it starts with a
    // number.
    return i == t.size();
}

} // namespace

// Whether a decimal token is already the shortest text of its value: no exponent, no
// trailing zero in the fraction, and at most 15 significant digits (any two such decimals are
// different doubles, so no shorter one reads back the same).
bool isShortestDecimal(std::string_view t)
{
    // Expects a non-empty token that already passed the number grammar, as back() needs a last
    // character. "8.50" and "7.0" are turned down here by their final zero.
    if (t.find_first_of("eE") != std::string_view::npos || t.back() == '0' || t.back() == '.')
        return false;
    int significant = 0;
    bool leading = true;
    for (const char c : t) {
        if (!isDigit(c))
            continue;
        // Zeros before the first non-zero digit carry no precision: "0.05" counts one significant
        // digit, while "100.5" counts four.
        if (leading && c == '0')
            continue;
        leading = false;
        ++significant;
    }
    // Zero never qualifies, having no significant digit. "0.30000000000000001" has 17 and is
    // refused, so numberText() rewrites it as "0.3".
    return significant > 0 && significant <= 15;
}

bool numberText(std::string_view token, std::string_view &out, NumberBuffer &storage)
{
    bool integer = false;
    if (!isJsonNumber(token, integer))
        return false;
    // Integers keep the panel's digits: ids above 2^53 must not be rounded.
    if (integer || isShortestDecimal(token)) {
        out = token;
        return true;
    }
    // Left are decimals with an exponent, a trailing zero or more than 15 digits. They go through
    // a double and back, so that different spellings of one value give one text: "1.5e3" and
    // "1500.0" both become "1500".
    double value = 0;
    const auto parsed = std::from_chars(token.data(), token.data() + token.size(), value);
    if (parsed.ec != std::errc() || !std::isfinite(value)) {
        // Beyond the range of a double: the panel's own spelling is the best text there is.
        out = token;
        return true;
    }
    if (value == 0)
        value = 0; // no "-0"
    // Plain decimals for ordinary magnitudes (8.5, 7 for 7.0), exponent only far outside them.
    const double magnitude = std::fabs(value);
    // Fixed notation is kept to magnitudes whose digits fit the 40 characters of NumberBuffer;
    // 2.5e-7 is written as "2.5e-07".
    const auto format = (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21))
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    // Without a precision argument, to_chars writes the shortest digits that read back as the same
    // double.
    const auto written =
        std::to_chars(storage.data(), storage.data() + storage.size(), value, format);
    if (written.ec != std::errc()) {
        out = token;
        return true;
    }
    // The view points into the caller's buffer, which must stay in place as long as the text is
    // used. In the other branches it points at the token itself.
    out = std::string_view(storage.data(), size_t(written.ptr - storage.data()));
    return true;
}

// Looks at the raw token first, which does not consume the value, so get_string() can still be
// called when there is an escape to decode.
error_code readString(od::value &value, std::string_view &out)
{
    const std::string_view token = trimTrailingSpace(value.raw_json_token());
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return simdjson::STRING_ERROR;
    const std::string_view content = token.substr(1, token.size() - 2);
    if (content.find('\\') == std::string_view::npos) {
        out = content;
        return simdjson::SUCCESS;
    }
    return value.get_string().get(out);
}

namespace {

bool isAscii(std::string_view utf8)
{
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Length of a white-space character (QChar::isSpace) at the start of `s`, 0 if none.
size_t leadingSpace(std::string_view s)
{
    // Bytes past the end read as 0, so the comparisons below need no length checks of their own.
    const auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d))
        return 1;
    // U+0085 and U+00A0, the two white-space characters that take two bytes in UTF-8.
    if (c == 0xc2 && (b(1) == 0x85 || b(1) == 0xa0))
        return 2;
    if (c == 0xe1 && b(1) == 0x9a && b(2) == 0x80) // U+1680
        return 3;
    if (c == 0xe2 && b(1) == 0x80 && (b(2) <= 0x8a || b(2) == 0xa8 || b(2) == 0xa9 || b(2) == 0xaf))
        return 3;                                  // U+2000..U+200A, U+2028, U+2029, U+202F
    if (c == 0xe2 && b(1) == 0x81 && b(2) == 0x9f) // U+205F
        return 3;
    if (c == 0xe3 && b(1) == 0x80 && b(2) == 0x80) // U+3000
        return 3;
    return 0;
}

// Length of a white-space character at the end of `s`, 0 if none.
size_t trailingSpace(std::string_view s)
{
    if (s.empty())
        return 0;
    const auto last = static_cast<unsigned char>(s.back());
    if (last < 0x80)
        return (last == ' ' || (last >= 0x09 && last <= 0x0d)) ? 1 : 0;
    // Tries the last two bytes, then the last three, as one character. The match must fill the
    // whole suffix: in a space followed by a two-byte letter, the three-byte suffix starts with
    // white space of length 1, and nothing may be cut.
    for (size_t length = 2; length <= 3 && length <= s.size(); ++length) {
        if (leadingSpace(s.substr(s.size() - length)) == length)
            return length;
    }
    return 0;
}

} // namespace

// Only narrows the view, one character per round, so the result shares the lifetime of the input.
// Text made up of white space alone ends as an empty view.
std::string_view trimmed(std::string_view utf8)
{
    while (const size_t n = leadingSpace(utf8))
        utf8.remove_prefix(n);
    while (const size_t n = trailingSpace(utf8))
        utf8.remove_suffix(n);
    return utf8;
}

QString toQString(std::string_view utf8)
{
    // ASCII bytes mean the same in Latin-1, so they can be widened directly without UTF-8
    // decoding; panel texts with other bytes take the slower path.
    if (isAscii(utf8))
        return QLatin1StringView(utf8.data(), qsizetype(utf8.size()));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Appends to the string join() has already reserved. The ASCII path adds straight into it, while
// other text is decoded into a temporary QString first.
void appendPart(QString &out, std::string_view utf8)
{
    if (isAscii(utf8))
        out.append(QLatin1StringView(utf8.data(), qsizetype(utf8.size())));
    else
        out.append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string_view Value::trimmedText() const
{
    return hasText() ? trimmed(text) : std::string_view();
}

QString Value::string() const
{
    return hasText() ? toQString(text) : QString();
}

// Expects a fresh or reset `out`, since fields that do not apply to the type found are left as
// they were. `kind` is set before the content is checked, so after an error the Value must not be
// used.
error_code read(od::value value, Value &out, ArrayRead arrays)
{
    od::json_type type;
    if (const auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::string:
        out.kind = Value::Text;
        return readString(value, out.text);
    case od::json_type::number:
        out.kind = Value::Number;
        return numberText(trimTrailingSpace(value.raw_json_token()), out.text, out.storage)
                   ? simdjson::SUCCESS
                   : simdjson::NUMBER_ERROR;
    case od::json_type::boolean:
        out.kind = Value::Boolean;
        if (const auto error = value.get_bool().get(out.boolean))
            return error;
        out.text = out.boolean ? std::string_view("true") : std::string_view("false");
        return simdjson::SUCCESS;
    // type() judges by the first character alone, so the whole word still has to be confirmed as
    // null.
    case od::json_type::null: {
        out.kind = Value::Null;
        bool isNull = false;
        if (const auto error = value.is_null().get(isNull))
            return error;
        return isNull ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    case od::json_type::array: {
        out.kind = Value::Array;
        // The array stays unread here; the iteration of the enclosing object or array steps over
        // it.
        if (arrays == ArrayRead::Skip)
            return simdjson::SUCCESS;
        od::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        for (auto element : array) {
            od::value item;
            if (const auto error = std::move(element).get(item))
                return error;
            if (out.nonEmpty)
                continue; // later elements are skipped by the iterator
            out.nonEmpty = true;
            // Read without FirstElement, so a first element that is itself an array or object sets
            // `nonEmpty` but gives no text.
            Value first;
            if (const auto error = read(item, first))
                return error;
            out.firstHasText = first.hasText();
            out.firstText = first.text;
            // A rewritten number lives in `first.storage`, which ends with this block. For [7.0,
            // 8] the "7" is copied into `firstStorage` and the view pointed there; other texts
            // point into the answer or the parser and stay valid.
            if (first.kind == Value::Number && first.text.data() == first.storage.data()) {
                out.firstStorage = first.storage;
                out.firstText = std::string_view(out.firstStorage.data(), first.text.size());
            }
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::object:
        out.kind = Value::Object;
        return simdjson::SUCCESS;
    }
    return simdjson::TAPE_ERROR;
}

// Folds the two possible failures into one code. `type` is only set when the result is SUCCESS.
error_code elementOf(simdjson::simdjson_result<od::value> element, od::value &value,
                     od::json_type &type)
{
    auto error = std::move(element).get(value);
    if (!error)
        error = value.type().get(type);
    return error;
}

error_code keyOf(od::field &field, std::string_view &key)
{
    // The key's closing quote is guaranteed by the first stage; escapes are rare in keys.
    const char *start = field.key().raw();
    const char *end = start;
    while (*end != '"') {
        if (*end == '\\')
            return field.unescaped_key().get(key);
        ++end;
    }
    key = std::string_view(start, size_t(end - start));
    return simdjson::SUCCESS;
}

namespace {

// Deeper than any answer a panel means to send; each level is a frame on the stack.
constexpr int kMaxConvertedDepth = 64;

error_code toJsonValueAt(od::value value, QJsonValue &out, int depth);

} // namespace

error_code toJsonValue(od::value value, QJsonValue &out)
{
    // The outermost value is at depth 1, and each container passes depth + 1 to its children.
    return toJsonValueAt(value, out, 1);
}

namespace {

error_code toJsonValueAt(od::value value, QJsonValue &out, int depth)
{
    od::json_type type;
    if (const auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::object: {
        od::object object;
        if (const auto error = value.get_object().get(object))
            return error;
        QJsonObject result;
        for (auto member : object) {
            od::field field;
            if (const auto error = std::move(member).get(field))
                return error;
            std::string_view key;
            if (const auto error = field.unescaped_key().get(key))
                return error;
            // The name is copied into a QString before the value is read, so it does not depend on
            // the parser's buffer while nested keys are decoded.
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            QJsonValue item;
            // Checked per child, so an empty container at depth 64 still converts, while one with
            // any content fails.
            if (depth >= kMaxConvertedDepth)
                return simdjson::DEPTH_ERROR;
            if (const auto error = toJsonValueAt(field.value(), item, depth + 1))
                return error;
            // insert() replaces an existing member, so the last of several equal keys wins, as in
            // readField().
            result.insert(name, item);
        }
        out = result;
        return simdjson::SUCCESS;
    }
    case od::json_type::array: {
        od::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        QJsonArray result;
        for (auto element : array) {
            od::value item;
            if (const auto error = std::move(element).get(item))
                return error;
            QJsonValue converted;
            if (depth >= kMaxConvertedDepth)
                return simdjson::DEPTH_ERROR;
            if (const auto error = toJsonValueAt(item, converted, depth + 1))
                return error;
            result.append(converted);
        }
        out = result;
        return simdjson::SUCCESS;
    }
    case od::json_type::number: {
        Value number;
        if (const auto error = read(value, number))
            return error;
        // Works on the normalised text, in which 7.0 is already "7". The integer reading comes
        // first, because a double cannot hold every integer above 2^53; 0.0 is used when neither
        // reading gives a number.
        if (const auto integer = PanelText::integerOf(number.text))
            out = QJsonValue(*integer);
        else
            out = QJsonValue(PanelText::numberOf(number.text).value_or(0.0));
        return simdjson::SUCCESS;
    }
    case od::json_type::string:
    case od::json_type::boolean:
    case od::json_type::null: {
        Value scalar;
        if (const auto error = read(value, scalar))
            return error;
        if (scalar.kind == Value::Text)
            out = scalar.string();
        else if (scalar.kind == Value::Boolean)
            out = scalar.boolean;
        else
            out = QJsonValue::Null;
        return simdjson::SUCCESS;
    }
    }
    return simdjson::TAPE_ERROR;
}

} // namespace

Document::Document(const QByteArray &body)
{
    // Some panels put a UTF-8 byte-order mark before the JSON; it is no part of the value.
    constexpr std::string_view bom("\xEF\xBB\xBF");
    // Skipping the mark moves the start by three bytes and shortens the size by as many, so the
    // end of the content, and the room behind it, stay the same.
    const size_t skipped =
        std::string_view(body.constData(), size_t(body.size())).starts_with(bom) ? bom.size() : 0;
    const char *start = body.constData() + skipped;
    const auto size = size_t(body.size()) - skipped;
    // Parse in place when the caller reserved the padding; otherwise one padded copy. The room
    // after the bytes is what counts.
    const auto room = size_t(QtArrays::roomAtEnd(body));
    if (room >= simdjson::SIMDJSON_PADDING) {
        // simdjson reads in blocks and may touch bytes past the content, hence the capacity of
        // size + room. The document then refers to the caller's bytes, and `body` must outlive it.
        m_error = m_parser->iterate(start, size, size + room).get(m_document);
    } else {
        // The copy is a member because the document keeps pointing into it after the constructor
        // returns. A parse error is only stored here and reported by expect().
        m_copy = simdjson::padded_string(start, size);
        m_error = m_parser->iterate(m_copy).get(m_document);
    }
}

// Returns nothing when the type fits and leaves the container unread for top() to open. `expected`
// is an array or an object, the two types the message can name.
std::optional<MappingFailure> Document::expect(od::json_type expected)
{
    if (m_error)
        return malformed(QStringLiteral("answer is not JSON"), m_error);
    od::json_type type;
    if (const auto error = m_document.type().get(type))
        return malformed(QStringLiteral("answer is not JSON"), error);
    if (type == expected)
        return std::nullopt;

    // A scalar answer is checked, so that a broken one is reported as not JSON.
    error_code error = simdjson::SUCCESS;
    switch (type) {
    case od::json_type::string: {
        std::string_view ignored;
        error = m_document.get_string().get(ignored);
        break;
    }
    case od::json_type::boolean: {
        bool ignored = false;
        error = m_document.get_bool().get(ignored);
        break;
    }
    case od::json_type::null: {
        bool isNull = false;
        error = m_document.is_null().get(isNull);
        // is_null() can answer false without an error, which here means a word that starts like
        // null but is not.
        if (!error && !isNull)
            error = simdjson::N_ATOM_ERROR;
        break;
    }
    case od::json_type::number: {
        std::string_view token;
        error = m_document.raw_json_token().get(token);
        std::string_view text;
        NumberBuffer storage;
        if (!error && !numberText(trimTrailingSpace(token), text, storage))
            error = simdjson::NUMBER_ERROR;
        break;
    }
    // Containers of the wrong type are not walked: an object where a list was expected is
    // WrongShape, whatever its members hold.
    case od::json_type::array:
    case od::json_type::object:
        break;
    }
    if (error)
        return malformed(QStringLiteral("answer is not JSON"), error);
    const char *expectedName = expected == od::json_type::array ? "an array" : "an object";
    return MappingFailure{MappingFailure::Kind::WrongShape,
                          QStringLiteral("answer is not %1").arg(QLatin1StringView(expectedName))};
}

// The object is a cursor into this Document, to be iterated once and before expectEnd().
std::optional<MappingFailure> Document::top(od::object &out)
{
    if (auto failure = expect(od::json_type::object))
        return failure;
    if (const auto error = m_document.get_object().get(out))
        return malformed(QStringLiteral("answer is not JSON"), error);
    return std::nullopt;
}

std::optional<MappingFailure> Document::top(od::array &out)
{
    if (auto failure = expect(od::json_type::array))
        return failure;
    if (const auto error = m_document.get_array().get(out))
        return malformed(QStringLiteral("answer is not JSON"), error);
    return std::nullopt;
}

// Needs the outer value to be read to its end, since unread members would count as left-over
// content. For "[1] 2" the position stands at the 2 after the array, and the answer is refused.
std::optional<MappingFailure> Document::expectEnd()
{
    // At the end there is no location left.
    if (m_document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return malformed(QStringLiteral("content after the answer"));
    return std::nullopt;
}

// False means either that there are elements or that reading failed, so callers must look at
// `error` as well. It is overwritten even on success.
bool isEmptyArray(od::value &value, error_code &error)
{
    od::array array;
    bool empty = false;
    error = value.get_array().get(array);
    if (!error)
        error = array.is_empty().get(empty);
    return !error && empty;
}

// Joins the context and simdjson's own description with a colon, so the log line tells both which
// answer failed and why.
MappingFailure malformed(const QString &what, error_code error)
{
    return {MappingFailure::Kind::Malformed,
            what % u": " % QString::fromUtf8(simdjson::error_message(error))};
}

MappingFailure malformed(const QString &what)
{
    return {MappingFailure::Kind::Malformed, what};
}

} // namespace PanelJson
