#include "TrackListModel.h"

void TrackListModel::show(bool audio, const QList<TrackInfo> &tracks, const QString &selectedId)
{
    const bool kindChanges = audio != m_audio;
    beginResetModel();
    m_audio = audio;
    m_tracks = tracks;
    m_selectedId = selectedId;
    endResetModel();
    if (kindChanges)
        Q_EMIT kindChanged();
    Q_EMIT tracksReset();
}

TrackInfo TrackListModel::trackAt(int row) const
{
    if (row == 0)
        return m_audio ? TrackInfo::autoTrack() : TrackInfo::noTrack();
    if (row > 0 && row <= m_tracks.size())
        return m_tracks.at(row - 1);
    return {};
}

QString TrackListModel::title() const
{
    return m_audio ? QStringLiteral("Pistas de Audio / Idiomas") : QStringLiteral("Subtítulos");
}

QString TrackListModel::rowText(const TrackInfo &track)
{
    if (!track.titleText().isEmpty())
        return track.titleText();
    if (!track.languageText().isEmpty())
        return track.languageText().toUpper();
    return QStringLiteral("Pista ") + track.id;
}

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tracks.size()) + 1;
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const bool fixed = index.row() == 0;
    const TrackInfo track = trackAt(index.row());
    const bool selected = !fixed && track.id == m_selectedId;
    switch (role) {
    case TextRole:
        if (fixed)
            return m_audio ? QStringLiteral("Audio Automático (Default)")
                           : QStringLiteral("Subtítulos Desactivados");
        return rowText(track);
    case IconRole:
        if (fixed)
            return m_audio ? QStringLiteral("audiotrack") : QStringLiteral("subtitles_off");
        if (selected)
            return QStringLiteral("check");
        return m_audio ? QStringLiteral("audiotrack") : QStringLiteral("subtitles");
    case SelectedRole:
        return selected;
    case FixedRole:
        return fixed;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackListModel::roleNames() const
{
    return {
        {TextRole, "label"}, {IconRole, "symbol"}, {SelectedRole, "chosen"}, {FixedRole, "fixed"}};
}
