#pragma once

#include "catalogue/Episode.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration>

// The seasons and episodes of one series.
struct SeriesDetails
{
    Q_GADGET
    QML_VALUE_TYPE(seriesDetails)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString plot MEMBER plot)
    Q_PROPERTY(QString genre MEMBER genre)
    Q_PROPERTY(QString releaseDate MEMBER releaseDate)
    Q_PROPERTY(double rating MEMBER rating)
    Q_PROPERTY(QList<int> seasons MEMBER seasons)

public:
    QString name = QStringLiteral("Serie");
    QString imageUrl;
    QString plot = QStringLiteral("Sin sinopsis disponible.");
    QString genre;
    QString releaseDate;
    double rating = 0.0;
    QList<int> seasons{1}; // ascending, never empty
    // A season listed in `seasons` may have no entry here.
    QMap<int, QList<Episode>> episodesBySeason;

    // The episodes of one season for QML (a list of `episode` values); empty when it has none.
    Q_INVOKABLE QVariantList episodesForSeason(int season) const
    {
        QVariantList list;
        const auto found = episodesBySeason.constFind(season);
        if (found != episodesBySeason.cend()) {
            list.reserve(found->size());
            for (const Episode &episode : *found)
                list.append(QVariant::fromValue(episode));
        }
        return list;
    }

    friend bool operator==(const SeriesDetails &, const SeriesDetails &) = default;
};
