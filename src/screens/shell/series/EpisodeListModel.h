/*
 * Declares the list model for one season's episodes, which adds roles and a count signal to the
 * generic record list.
 */
#pragma once

#include "catalogue/Episode.h"
#include "screens/shell/RecordListModel.h"

#include <QQmlEngine>

// The episode rows of the series page: the episodes of the selected season, in order.
class EpisodeListModel : public RecordListModel<Episode>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the series page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role
    {
        // Starting above Qt::UserRole keeps these numbers clear of Qt's own roles.
        EpisodeIdRole = Qt::UserRole + 1,
        EpisodeNumRole,
        TitleRole,
        PlotRole,
    };

    using RecordListModel::RecordListModel;

    // Refers to the live rows, so a later setEpisodes() changes what the caller sees.
    const QList<Episode> &episodes() const { return m_records; }
    void setEpisodes(QList<Episode> episodes);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
};
