/*
 * Declares the model between the shell's slide list and the carousel: C++ writes through setSlides
 * and reads through slides(), QML reads by role name.
 */
#pragma once

#include "catalogue/FeaturedSlide.h"
#include "screens/shell/RecordListModel.h"

#include <QQmlEngine>

// The carousel's slides. A new list replaces the old one whole: the carousel starts over.
class FeaturedSlideListModel : public RecordListModel<FeaturedSlide>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role
    {
        // Starts above Qt's own roles, so none of these collides with Qt::DisplayRole, which data
        // also answers.
        SlideIdRole = Qt::UserRole + 1,
        TitleRole,
        ImageUrlRole,
        IsSponsorRole,
        ContentIdRole,
        RatingRole,
    };

    using RecordListModel::RecordListModel;

    // The live list, not a copy: the next setSlides changes it.
    const QList<FeaturedSlide> &slides() const { return m_records; }
    void setSlides(QList<FeaturedSlide> slides);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
};
