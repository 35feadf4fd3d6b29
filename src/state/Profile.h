#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// One viewer profile. Name and avatar never change after creation; the id is also the suffix of
// the profile's history key.
struct Profile
{
    Q_GADGET
    QML_VALUE_TYPE(profile)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)

public:
    QString id;
    QString name;
    QString avatarUrl;

    // The built-in profile that stands in while none is stored.
    static Profile defaultProfile(const QString &placeholderImageEndpoint);
    static QString defaultAvatarUrl(const QString &placeholderImageEndpoint);

    // {"id","name","avatarUrl"} in that order, compact.
    QByteArray toJson() const;

    // Lenient: a missing or null "id" becomes "1", "name" "Perfil", "avatarUrl" the default
    // avatar. nullopt when the text is not a JSON object or a value is not a text.
    static std::optional<Profile> fromJson(const QByteArray &json,
                                           const QString &placeholderImageEndpoint);
    static std::optional<Profile> fromJson(const QJsonObject &object,
                                           const QString &placeholderImageEndpoint);

    friend bool operator==(const Profile &, const Profile &) = default;
};
