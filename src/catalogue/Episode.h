/*
 * Plain value for one episode that QML reads and writes straight through its members, season and
 * number both starting at 1.
 */
#pragma once

#include <QString>
#include <QtQmlIntegration>

// One episode of a series.
struct Episode
{
    Q_GADGET
    QML_VALUE_TYPE(episode)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(int episodeNum MEMBER episodeNum)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString plot MEMBER plot)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString streamUrl MEMBER streamUrl)
    Q_PROPERTY(int season MEMBER season)

public:
    QString id; // the panel's episode "id"; empty when none
    int episodeNum = 1;
    QString title;
    QString plot;
    QString imageUrl;
    QString streamUrl;
    int season = 1;

    // Compares every member, unlike ContentItem, where the id alone decides.
    friend bool operator==(const Episode &, const Episode &) = default;
};
