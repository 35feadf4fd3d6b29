#pragma once

#include "catalogue/FeaturedSlide.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QtQmlIntegration>
#include <optional>

// The vendor service's answer: the DNS entry asked for, sponsor slides and avatar pictures.
// Default-constructed it is the empty configuration every failure yields.
struct BootstrapConfig
{
    Q_GADGET
    QML_VALUE_TYPE(bootstrapConfig)
    Q_PROPERTY(bool dnsFound MEMBER dnsFound)
    Q_PROPERTY(QList<FeaturedSlide> banners MEMBER banners)
    Q_PROPERTY(QStringList avatars MEMBER avatars)

public:
    bool dnsFound = false;
    // The entry's details ("server_url", "announcement", ...); nothing when the answer had none.
    std::optional<QJsonObject> dnsInfo;
    QList<FeaturedSlide> banners; // sponsor slides, newestFirst by their "ad_" number
    QStringList avatars;

    friend bool operator==(const BootstrapConfig &, const BootstrapConfig &) = default;
};
