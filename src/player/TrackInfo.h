#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One entry of an engine's track list. The lists begin with two entries that stand for no real
// track: "auto" (let the engine choose) and "no" (no track).
struct TrackInfo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title READ titleText)
    Q_PROPERTY(QString language READ languageText)
public:
    QString id;
    std::optional<QString> title;
    std::optional<QString> language;

    QString titleText() const { return title.value_or(QString()); }
    QString languageText() const { return language.value_or(QString()); }

    static TrackInfo autoTrack() { return {QStringLiteral("auto"), {}, {}}; }
    static TrackInfo noTrack() { return {QStringLiteral("no"), {}, {}}; }

    friend bool operator==(const TrackInfo &, const TrackInfo &) = default;
};

struct TrackLists
{
    QList<TrackInfo> video{TrackInfo::autoTrack(), TrackInfo::noTrack()};
    QList<TrackInfo> audio{TrackInfo::autoTrack(), TrackInfo::noTrack()};
    QList<TrackInfo> subtitle{TrackInfo::autoTrack(), TrackInfo::noTrack()};

    friend bool operator==(const TrackLists &, const TrackLists &) = default;
};

// Decoded picture parameters; only the height is used.
struct VideoParams
{
    std::optional<int> height;
};

Q_DECLARE_METATYPE(TrackInfo)
Q_DECLARE_METATYPE(TrackLists)
Q_DECLARE_METATYPE(VideoParams)
