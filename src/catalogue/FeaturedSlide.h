#pragma once

#include <QString>
#include <QtQmlIntegration>

// One slide of the home page carousel: a sponsor banner ("ad_") or a featured movie ("mv_") or
// series ("sr_").
struct FeaturedSlide
{
    Q_GADGET
    QML_VALUE_TYPE(featuredSlide)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(bool isSponsor MEMBER isSponsor)
    Q_PROPERTY(QString contentId MEMBER contentId)
    Q_PROPERTY(double rating MEMBER rating)

public:
    QString id;
    QString title;
    QString imageUrl;
    bool isSponsor = false;
    // The ContentItem id the slide opens; empty (nothing) for sponsor slides.
    QString contentId;
    double rating = 0.0;

    friend bool operator==(const FeaturedSlide &, const FeaturedSlide &) = default;
};
