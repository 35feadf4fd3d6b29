/*
 * Maps the fields of an episode to the roles QML reads, and announces a new count when the base
 * model reports one.
 */
#include "screens/shell/series/EpisodeListModel.h"

void EpisodeListModel::setEpisodes(QList<Episode> episodes)
{
    if (replaceAll(std::move(episodes)))
        Q_EMIT countChanged();
}

QVariant EpisodeListModel::data(const QModelIndex &index, int role) const
{
    const Episode *episode = recordAt(index);
    // A null record, from an index recordAt() does not accept, becomes an invalid QVariant.
    if (!episode)
        return {};
    switch (role) {
    case EpisodeIdRole:
        return episode->id;
    case EpisodeNumRole:
        return episode->episodeNum;
    case Qt::DisplayRole:
    case TitleRole:
        return episode->title;
    case PlotRole:
        return episode->plot;
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const
{
    // Delegates use these strings as property names, so renaming one breaks the QML that reads it.
    return {{EpisodeIdRole, "episodeId"},
            {EpisodeNumRole, "episodeNum"},
            {TitleRole, "title"},
            {PlotRole, "plot"}};
}
