/*
 * Declares the model between the C++ code that supplies slides and the QML that shows them; QML
 * cannot create it, only read it.
 */
#pragma once

#include "catalogue/FeaturedSlide.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// The carousel's slides. A new list replaces the old one whole: the carousel starts over.
class FeaturedSlideListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // data() answers an unlisted role with an invalid QVariant, so a role added here stays empty
    // until it has a case there.
    enum Role
    {
        SlideIdRole = Qt::UserRole + 1,
        TitleRole,
        ImageUrlRole,
        IsSponsorRole,
        ContentIdRole,
        RatingRole,
    };

    explicit FeaturedSlideListModel(QObject *parent = nullptr);

    int count() const { return int(m_slides.size()); }
    const QList<FeaturedSlide> &slides() const { return m_slides; }
    void setSlides(QList<FeaturedSlide> slides);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // Follows endResetModel(), so a handler already sees the new slides.
    void countChanged();

private:
    QList<FeaturedSlide> m_slides;
};
