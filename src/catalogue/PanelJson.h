#pragma once

// Reading panel answers with simdjson On-Demand. Internal to the catalogue library: the public
// entry points are in CatalogueMapping.h.

#include "catalogue/MappingResult.h"
#include "catalogue/ParserLease.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <array>
#include <concepts>
#include <simdjson.h>
#include <string_view>

namespace PanelJson {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// One value as the mapping rules see it. Its text follows one convention everywhere: a JSON
// string as it is, a number in its usual decimal form (7, 8.5; integers exactly as the panel
// wrote them, however large), a boolean as true or false. Absent keys, null, arrays and objects
// have no text. Texts are UTF-8 views into the answer (or the parser's buffers), valid while the
// Document lives; nothing is copied until a record needs it.
// Room for the usual text of any double ("-1.2345678901234567e-308", "0.00000123456789012345").
using NumberBuffer = std::array<char, 40>;

struct Value
{
    enum Kind : quint8
    {
        Absent,
        Null,
        Text,
        Number,
        Boolean,
        Array,
        Object
    };
    Kind kind = Absent;
    bool boolean = false;
    std::string_view text;
    // Arrays read with FirstElement: whether there was an element and the first one's text.
    bool nonEmpty = false;
    bool firstHasText = false;
    std::string_view firstText;
    // Holds a number's text when it differs from the panel's spelling (7.0 is 7). Left
    // uninitialised: a row's values are built for every row of a long list.
    NumberBuffer storage;
    NumberBuffer firstStorage;

    Value() = default;
    // `text` may point into `storage`: a Value stays where it was read.
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;

    void reset()
    {
        kind = Absent;
        boolean = nonEmpty = firstHasText = false;
        text = firstText = {};
    }

    bool hasText() const { return kind == Text || kind == Number || kind == Boolean; }
    // Present means neither absent nor null.
    bool isPresent() const { return kind != Absent && kind != Null; }
    std::string_view textOr(std::string_view fallback) const { return hasText() ? text : fallback; }
    std::string_view trimmedText() const;
    QString string() const;
    QString stringOr(const QString &fallback) const { return hasText() ? string() : fallback; }
};

// White space removed from both ends, as QString::trimmed() would (Unicode spaces included).
std::string_view trimmed(std::string_view utf8);

QString toQString(std::string_view utf8);

// Builds one QString from UTF-16 and UTF-8 (std::string_view) parts with a single allocation.
inline qsizetype partSize(QStringView part)
{
    return part.size();
}
inline qsizetype partSize(QLatin1StringView part)
{
    return part.size();
}
inline qsizetype partSize(std::string_view utf8)
{
    return qsizetype(utf8.size()); // an upper bound of its UTF-16 length
}
inline void appendPart(QString &out, QStringView part)
{
    out.append(part);
}
inline void appendPart(QString &out, QLatin1StringView part)
{
    out.append(part);
}
void appendPart(QString &out, std::string_view utf8);

template<typename... Parts> QString join(const Parts &...parts)
{
    QString out;
    out.reserve((partSize(parts) + ...));
    (appendPart(out, parts), ...);
    return out;
}

enum class ArrayRead
{
    Skip,
    FirstElement
};

// Reads one value under the convention above; containers are left to be skipped (or, with
// FirstElement, an array's first element is read).
error_code read(od::value value, Value &out, ArrayRead arrays = ArrayRead::Skip);

// The text of a JSON number token: the token itself when it is already in its usual form, else
// the usual form written into `storage`. False when the token is not a JSON number.
bool numberText(std::string_view token, std::string_view &out, NumberBuffer &storage);

// A string value's UTF-8 text: a view into the answer, or into the parser's buffer when it
// held escapes.
error_code readString(od::value &value, std::string_view &out);

// An array element as it comes from iterating the array: its value and that value's type.
error_code elementOf(simdjson::simdjson_result<od::value> element, od::value &value,
                     od::json_type &type);

// The key of a field, without unescaping unless it holds an escape.
error_code keyOf(od::field &field, std::string_view &key);

// The whole value converted for QJson (small sub-documents only). A value nested deeper than a
// real answer ever is fails with DEPTH_ERROR rather than exhausting the stack.
error_code toJsonValue(od::value value, QJsonValue &out);

// A record's key table. `Key` is an enum class naming the positions, in order, and ending with
// `Count`; each entry of the table lists a member beside its key, and a table out of the
// members' order does not compile, so the names used to read a record and the keys looked up
// cannot drift apart.
template<typename Key> struct KeyEntry
{
    Key position;
    std::string_view name;
};

template<typename Key> struct KeyTable
{
    static constexpr size_t size = size_t(Key::Count);
    static_assert(size <= 32, "a mask of keys has 32 bits");
    std::array<std::string_view, size> names;

    // Position of `key`, -1 when the table does not list it.
    int indexOf(std::string_view key) const
    {
        for (size_t i = 0; i < size; ++i) {
            if (names[i] == key)
                return int(i);
        }
        return -1;
    }
};

template<typename Key, size_t N> consteval KeyTable<Key> keyTable(const KeyEntry<Key> (&entries)[N])
{
    static_assert(N == size_t(Key::Count), "one entry per position");
    KeyTable<Key> table{};
    for (size_t i = 0; i < N; ++i) {
        // Only ever evaluated while compiling, where a throw stops the build.
        if (size_t(entries[i].position) != i)
            throw "key table out of the order of its positions";
        table.names[i] = entries[i].name;
    }
    return table;
}

// A mask of positions (the keys whose arrays' first element is read).
template<typename Key, std::same_as<Key>... More> constexpr quint32 keyMask(Key key, More... more)
{
    return ((1u << unsigned(key)) | ... | (1u << unsigned(more)));
}

// The values read with a key table, reached by the names of its positions.
template<typename Key> struct Values : std::array<Value, size_t(Key::Count)>
{
    using Array = std::array<Value, size_t(Key::Count)>;
    Value &operator[](Key key) { return Array::operator[](size_t(key)); }
    const Value &operator[](Key key) const { return Array::operator[](size_t(key)); }
};

// Reads `field`, whose key is `key`, into its Value when the table lists the key (a later
// duplicate key wins). `firstElementKeys` marks the keys whose arrays' first element is read.
template<typename Key>
error_code readField(od::field &field, std::string_view key, const KeyTable<Key> &keys,
                     Values<Key> &values, quint32 firstElementKeys = 0)
{
    const int index = keys.indexOf(key);
    if (index < 0)
        return simdjson::SUCCESS;
    Value &value = values.data()[index];
    value.reset();
    const ArrayRead arrays =
        (firstElementKeys & (1u << index)) ? ArrayRead::FirstElement : ArrayRead::Skip;
    return read(field.value(), value, arrays);
}

// Fills one Value per listed key from an object's fields.
template<typename Key>
error_code readFields(od::object object, const KeyTable<Key> &keys, Values<Key> &values,
                      quint32 firstElementKeys = 0)
{
    for (auto result : object) {
        od::field field;
        if (const auto error = std::move(result).get(field))
            return error;
        std::string_view key;
        if (const auto error = keyOf(field, key))
            return error;
        if (const auto error = readField(field, key, keys, values, firstElementKeys))
            return error;
    }
    return simdjson::SUCCESS;
}

// A panel answer parsed in place when the caller left simdjson's padding after its bytes,
// else from a padded copy.
class Document
{
public:
    explicit Document(const QByteArray &body);

    // The answer's top-level object or array. WrongShape for valid-looking JSON of another
    // type, Malformed for the rest.
    std::optional<MappingFailure> top(od::object &out);
    std::optional<MappingFailure> top(od::array &out);

    // Call after the top-level value was read: content after it is malformed.
    std::optional<MappingFailure> expectEnd();

private:
    std::optional<MappingFailure> expect(od::json_type expected);

    ParserLease m_parser; // given back after the rest is gone
    simdjson::padded_string m_copy;
    od::document m_document;
    error_code m_error = simdjson::SUCCESS;
};

// Whether an array value has no element (it is consumed either way); `error` is set when it
// cannot be read.
bool isEmptyArray(od::value &value, error_code &error);

MappingFailure malformed(const QString &what, error_code error);
MappingFailure malformed(const QString &what);

// Fills one Value per listed key from the object under `name` in `answer` (a later duplicate
// wins). `present` tells whether `name` was there and not null; any other type than an object
// under it is malformed, except an empty list where `emptyListIsAbsent` (PHP writes an empty map
// as []). `what` names the answer in the other failures.
template<typename Key>
std::optional<MappingFailure>
readMemberFields(od::object answer, std::string_view name, const QString &what,
                 const KeyTable<Key> &keys, Values<Key> &values, bool &present,
                 quint32 firstElementKeys = 0, bool emptyListIsAbsent = false)
{
    present = false;
    for (auto result : answer) {
        od::field field;
        std::string_view key;
        auto error = std::move(result).get(field);
        if (!error)
            error = keyOf(field, key);
        if (!error && key == name) {
            for (Value &value : values)
                value.reset();
            od::value value = field.value();
            od::json_type type;
            error = value.type().get(type);
            present = !error && type != od::json_type::null;
            if (!error && type == od::json_type::object) {
                od::object object;
                error = value.get_object().get(object);
                if (!error)
                    error = readFields(object, keys, values, firstElementKeys);
            } else if (!error && type == od::json_type::array && emptyListIsAbsent &&
                       isEmptyArray(value, error)) {
                present = false;
            } else if (!error && present) {
                return malformed(QStringLiteral("\"%1\" is not an object")
                                     .arg(QLatin1String(name.data(), qsizetype(name.size()))));
            }
        }
        if (error)
            return malformed(what, error);
    }
    return std::nullopt;
}

} // namespace PanelJson
