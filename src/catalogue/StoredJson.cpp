#include "catalogue/StoredJson.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVariant>

namespace StoredJson {

std::optional<QJsonObject> parseObject(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

namespace {

template<typename T, typename Accept, typename Convert>
Field<T> read(const QJsonObject &object, QStringView key, Accept accept, Convert convert)
{
    const QJsonValue value = object.value(key);
    Field<T> field;
    if (value.isUndefined() || value.isNull())
        field.state = Field<T>::Absent;
    else if (!accept(value))
        field.state = Field<T>::WrongType;
    else {
        field.state = Field<T>::Present;
        field.value = convert(value);
    }
    return field;
}

} // namespace

Field<QString> text(const QJsonObject &object, QStringView key)
{
    return read<QString>(
        object, key, [](const QJsonValue &v) { return v.isString(); },
        [](const QJsonValue &v) { return v.toString(); });
}

Field<double> number(const QJsonObject &object, QStringView key)
{
    return read<double>(
        object, key, [](const QJsonValue &v) { return v.isDouble(); },
        [](const QJsonValue &v) { return v.toDouble(); });
}

Field<qint64> integer(const QJsonObject &object, QStringView key)
{
    // The parser keeps integer tokens that fit in 64 bits as integers; 95.0 or 1e2 stay reals.
    return read<qint64>(
        object, key,
        [](const QJsonValue &v) {
            return v.isDouble() && v.toVariant().typeId() == QMetaType::LongLong;
        },
        [](const QJsonValue &v) { return v.toInteger(); });
}

Field<bool> boolean(const QJsonObject &object, QStringView key)
{
    return read<bool>(
        object, key, [](const QJsonValue &v) { return v.isBool(); },
        [](const QJsonValue &v) { return v.toBool(); });
}

} // namespace StoredJson
