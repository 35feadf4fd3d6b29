/*
 * Presents a track list shifted by one row: row 0 comes from m_audio alone, and row n stands for
 * m_tracks[n - 1]. show() is the only writer; it resets the model for a change of kind and
 * otherwise edits rows in place, announcing each step to the view. data() works out texts, icons
 * and marks afresh on each read.
 */
#include "TrackListModel.h"

#include <algorithm>

void TrackListModel::show(bool audio, const QList<TrackInfo> &tracks, const QString &selectedId)
{
    if (audio != m_audio) {
        beginResetModel();
        m_audio = audio;
        m_tracks = tracks;
        m_selectedId = selectedId;
        endResetModel();
        Q_EMIT kindChanged();
        Q_EMIT trackCountChanged();
        return;
    }
    // The engine reports its whole list again whenever any track's state changes, mostly with
    // nothing we show changed: a reset would send the focus back to the first row under the
    // user's keys, so rows are removed, changed and added in place.
    const qsizetype before = m_tracks.size();
    if (tracks.size() < before) {
        // Rows are track positions plus one: going from 5 tracks to 3 removes rows 4 to 5.
        beginRemoveRows({}, int(tracks.size()) + 1, int(before));
        m_tracks.resize(tracks.size());
        endRemoveRows();
    }
    // After the removal this is at most tracks.size(), so comparing and copying this many entries
    // stays inside both lists.
    const qsizetype common = m_tracks.size();
    const bool changed = selectedId != m_selectedId ||
                         !std::equal(m_tracks.cbegin(), m_tracks.cend(), tracks.cbegin());
    // Has to follow the comparison above, which needs the old id to notice that only the selection
    // moved.
    m_selectedId = selectedId;
    // With no common rows there is nothing to announce; row 0 depends on the kind alone and is
    // left out of the range.
    if (changed && common > 0) {
        std::copy(tracks.cbegin(), tracks.cbegin() + common, m_tracks.begin());
        Q_EMIT dataChanged(index(1), index(int(common)));
    }
    if (tracks.size() > common) {
        // Going from 3 tracks to 5 inserts rows 4 to 5, filled from position 3 of the new list
        // onward.
        beginInsertRows({}, int(common) + 1, int(tracks.size()));
        m_tracks.append(tracks.mid(common));
        endInsertRows();
    }
    if (tracks.size() != before)
        Q_EMIT trackCountChanged();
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

// The engine's two pseudo-entries have neither title nor language, so they read "Pista auto" and
// "Pista no".
QString TrackListModel::rowText(const TrackInfo &track)
{
    if (!track.titleText().isEmpty())
        return track.titleText();
    if (!track.languageText().isEmpty())
        return track.languageText().toUpper();
    return QStringLiteral("Pista ") + track.id;
}

// A flat list: a valid parent is itself a row and has no children. The extra one is the fixed row.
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
    // The fixed row is never marked, even when "auto" or "no" is selected; the mark then goes to
    // the matching entry further down.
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
    // Delegates find the data under these names, so a rename has to be made in the QML as well.
    return {
        {TextRole, "label"}, {IconRole, "symbol"}, {SelectedRole, "chosen"}, {FixedRole, "fixed"}};
}
