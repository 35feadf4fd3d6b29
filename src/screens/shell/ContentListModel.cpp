/*
 * Swaps one catalogue list for another while disturbing the views as little as it can. setItems
 * compares the ids at equal positions, then either resets the whole model or replaces the runs
 * that differ, updates rows with new content in place, and adds or trims the tail. Both ways end
 * with the caller's list as the stored one and the former list handed to releaseOffUiThread. The
 * lookups and the roles read that stored list.
 */
#include "screens/shell/ContentListModel.h"

#include "screens/shell/ListRelease.h"

#include <algorithm>

namespace {

// Same card, same content: what a row shows.
bool sameContent(const ContentItem &a, const ContentItem &b)
{
    // Ids are not compared: setItems calls this only for rows whose ids already match.
    return a.title() == b.title() && a.posterUrl() == b.posterUrl() &&
           a.backdropUrl() == b.backdropUrl() && a.rating() == b.rating() &&
           a.category() == b.category() && a.streamUrl() == b.streamUrl() &&
           a.lastPosition() == b.lastPosition() && a.lastDuration() == b.lastDuration();
}

} // namespace

void ContentListModel::setItems(QList<ContentItem> items)
{
    const int oldCount = count();
    const int common = int(std::min(m_records.size(), items.size()));
    int kept = 0;
    int changedRuns = 0;
    for (int row = 0; row < common; ++row) {
        const bool same = m_records.at(row).id() == items.at(row).id();
        kept += same ? 1 : 0;
        // A run begins where the ids differ and the row before matched, or at row 0. Old ids A B C
        // D E against new A X Y D Z give two runs, B C and E, with two rows kept.
        if (!same && (row == 0 || m_records.at(row - 1).id() == items.at(row - 1).id()))
            ++changedRuns;
    }
    // Each changed run moves the rows after it; past a few runs a reset is cheaper.
    constexpr int kMostRunsKept = 32;
    // With no row kept there is nothing to preserve. An empty list on either side also ends here,
    // since no positions are shared.
    if (kept == 0 || changedRuns > kMostRunsKept) {
        // One reset, and no row-by-row copy of a long list.
        beginResetModel();
        QList<ContentItem> previous = std::exchange(m_records, std::move(items));
        endResetModel();
        releaseOffUiThread(std::move(previous));
        if (oldCount != count())
            Q_EMIT countChanged();
        return;
    }
    // Runs of positions whose id changed are replaced; a run of equal ids stays.
    int row = 0;
    while (row < common) {
        if (m_records.at(row).id() == items.at(row).id()) {
            // The id is the same but the card is not: the row stays and only its data is
            // announced, so its delegate lives on.
            if (!sameContent(m_records.at(row), items.at(row))) {
                m_records[row] = items.at(row);
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            ++row;
            continue;
        }
        // The run is row to end, both included: in the example above, rows 1 to 2. Replacing it
        // leaves the count unchanged, so later positions still line up with the new list.
        int end = row;
        while (end + 1 < common && m_records.at(end + 1).id() != items.at(end + 1).id())
            ++end;
        replaceRows(row, end, items);
        row = end + 1;
    }
    // Only the tail beyond the shared positions is left. From 3 rows to 5, rows 3 and 4 are
    // inserted; from 5 to 3, they are removed.
    if (items.size() > common) {
        beginInsertRows({}, common, int(items.size()) - 1);
        m_records.append(items.sliced(common));
        endInsertRows();
    } else if (m_records.size() > common) {
        beginRemoveRows({}, common, int(m_records.size()) - 1);
        m_records.resize(common);
        endRemoveRows();
    }
    // The caller's list is the one kept, so the catalogue exists once; the old rows go with
    // whatever thread frees them.
    QList<ContentItem> previous = std::exchange(m_records, std::move(items));
    // The exchange needs no model signal, because the rows already match the caller's list one for
    // one.
    releaseOffUiThread(std::move(previous));
    if (oldCount != count())
        Q_EMIT countChanged();
}

void ContentListModel::replaceRows(int first, int last, const QList<ContentItem> &from)
{
    // Removed and inserted rather than announced as changed, so a view builds new delegates and no
    // state of the old card passes to another item.
    beginRemoveRows({}, first, last);
    m_records.remove(first, last - first + 1);
    endRemoveRows();
    beginInsertRows({}, first, last);
    // Makes room with empty items first and fills them before endInsertRows, so views never read
    // the blanks.
    m_records.insert(first, last - first + 1, ContentItem());
    std::copy(from.cbegin() + first, from.cbegin() + last + 1, m_records.begin() + first);
    endInsertRows();
}

ContentItem ContentListModel::get(int row) const
{
    return row >= 0 && row < count() ? m_records.at(row) : ContentItem();
}

int ContentListModel::indexOf(const QString &id) const
{
    // Searches from the front, so of two items with the same id the first row is returned.
    const auto found = std::find_if(m_records.cbegin(), m_records.cend(),
                                    [&](const ContentItem &item) { return item.id() == id; });
    return found == m_records.cend() ? -1 : int(found - m_records.cbegin());
}

QVariant ContentListModel::data(const QModelIndex &index, int role) const
{
    const ContentItem *record = recordAt(index);
    if (!record)
        return {};
    const ContentItem &item = *record;
    switch (role) {
    case ItemRole:
        return QVariant::fromValue(item);
    case ItemIdRole:
        return item.id();
    case Qt::DisplayRole:
    case TitleRole:
        return item.title();
    case PosterUrlRole:
        return item.posterUrl();
    case BackdropUrlRole:
        return item.backdropUrl();
    case RatingRole:
        return item.rating();
    case KindRole:
        return item.category();
    case ProgressRole:
        // Position 30 of 120 gives 0.25. A position past the duration is capped at 1, and the test
        // for a positive duration also prevents a division by zero.
        return item.lastDuration() > 0 && item.lastPosition() > 0
                   ? std::min(1.0, double(item.lastPosition()) / double(item.lastDuration()))
                   : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> ContentListModel::roleNames() const
{
    return {{ItemRole, "item"},           {ItemIdRole, "itemId"},           {TitleRole, "title"},
            {PosterUrlRole, "posterUrl"}, {BackdropUrlRole, "backdropUrl"}, {RatingRole, "rating"},
            {KindRole, "kind"},           {ProgressRole, "progress"}};
}
