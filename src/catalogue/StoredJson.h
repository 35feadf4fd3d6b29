#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// Typed reads of the small JSON objects kept in the preferences store.
namespace StoredJson {

// One key of a stored object: absent (or null), present with the expected type, or present
// with another JSON type, which makes the whole record unreadable.
template<typename T> struct Field
{
    enum State
    {
        Absent,
        Present,
        WrongType
    } state = Absent;
    T value{};

    bool wrongType() const { return state == WrongType; }
    bool present() const { return state == Present; }
    T valueOr(T fallback) const { return state == Present ? value : std::move(fallback); }
};

// The object of a JSON text; nullopt for anything else.
std::optional<QJsonObject> parseObject(const QByteArray &json);

Field<QString> text(const QJsonObject &object, QStringView key);
// Any JSON number, taken as a real.
Field<double> number(const QJsonObject &object, QStringView key);
// A JSON integer token (no fraction, no exponent) that fits in 64 bits.
Field<qint64> integer(const QJsonObject &object, QStringView key);
Field<bool> boolean(const QJsonObject &object, QStringView key);

} // namespace StoredJson
