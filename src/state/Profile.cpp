/*
 * Converts a profile to and from a small JSON object and supplies the values used when there is
 * none or a field is absent. Reading from bytes parses them first, then goes through the overload
 * that takes an object.
 */
#include "Profile.h"

#include "catalogue/JsonText.h"
#include "catalogue/StoredJson.h"

Profile Profile::defaultProfile(const QString &placeholderImageEndpoint)
{
    return Profile{QStringLiteral("default_1"), QStringLiteral("Principal"),
                   defaultAvatarUrl(placeholderImageEndpoint)};
}

QString Profile::defaultAvatarUrl(const QString &placeholderImageEndpoint)
{
    QString base = placeholderImageEndpoint;
    // Drops every trailing slash, so a base ending in "//" still yields a single one before
    // "seed".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/seed/avatar1/200/200");
}

QByteArray Profile::toJson() const
{
    QByteArray out;
    // The fixed pieces take 28 bytes; the rest is room for quotes and escapes. A longer text only
    // makes the array grow.
    out.reserve(48 + id.size() + name.size() + avatarUrl.size());
    out.append("{\"id\":");
    JsonText::appendString(out, id);
    out.append(",\"name\":");
    JsonText::appendString(out, name);
    out.append(",\"avatarUrl\":");
    JsonText::appendString(out, avatarUrl);
    out.append('}');
    return out;
}

std::optional<Profile> Profile::fromJson(const QByteArray &json,
                                         const QString &placeholderImageEndpoint)
{
    const auto object = StoredJson::parseObject(json);
    if (!object)
        return std::nullopt;
    return fromJson(*object, placeholderImageEndpoint);
}

std::optional<Profile> Profile::fromJson(const QJsonObject &object,
                                         const QString &placeholderImageEndpoint)
{
    const auto id = StoredJson::text(object, u"id");
    const auto name = StoredJson::text(object, u"name");
    const auto avatar = StoredJson::text(object, u"avatarUrl");
    // A wrong type refuses the whole profile, while an absent field gets its default: {} reads as
    // id "1", name "Perfil" and the default avatar.
    if (id.wrongType() || name.wrongType() || avatar.wrongType())
        return std::nullopt;
    return Profile{id.valueOr(QStringLiteral("1")), name.valueOr(QStringLiteral("Perfil")),
                   avatar.valueOr(defaultAvatarUrl(placeholderImageEndpoint))};
}
