/*
 * Presents what a query found as list rows without holding the records themselves. show() stores
 * an index together with the positions it gave, and data(), get() and items() look records up
 * through that pair. The two are replaced inside one reset, because a position has a meaning only
 * in the index that produced it.
 */
#include "screens/shell/search/SearchResultModel.h"

#include "screens/shell/ContentListModel.h"
#include "screens/shell/search/SearchIndex.h"

void SearchResultModel::show(std::shared_ptr<const SearchIndex> index, const QString &query)
{
    // The search runs before the reset and before index is moved away; a null index gives no rows.
    std::vector<quint32> positions = index ? index->matches(query) : std::vector<quint32>();
    const int oldCount = count();
    beginResetModel();
    m_index = std::move(index);
    m_positions = std::move(positions);
    endResetModel();
    if (oldCount != count())
        Q_EMIT countChanged();
}

ContentItem SearchResultModel::get(int row) const
{
    // The range check also covers a missing index: the positions are then empty, count() is 0 and
    // m_index is not dereferenced.
    return row >= 0 && row < count() ? m_index->record(m_positions[size_t(row)]) : ContentItem();
}

QList<ContentItem> SearchResultModel::items() const
{
    return m_index ? m_index->records(m_positions) : QList<ContentItem>();
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    using Check = QAbstractItemModel::CheckIndexOption;
    if (!checkIndex(index, Check::IndexIsValid | Check::ParentIsInvalid))
        return {};
    // A reference is enough here, since m_index keeps the index and its lists alive.
    const ContentItem &item = m_index->record(m_positions[size_t(index.row())]);
    switch (role) {
    case ContentListModel::ItemRole:
        return QVariant::fromValue(item);
    case ContentListModel::ItemIdRole:
        return item.id();
    case Qt::DisplayRole:
    case ContentListModel::TitleRole:
        return item.title();
    case ContentListModel::PosterUrlRole:
        return item.posterUrl();
    case ContentListModel::BackdropUrlRole:
        return item.backdropUrl();
    case ContentListModel::RatingRole:
        return item.rating();
    case ContentListModel::KindRole:
        return item.category();
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const
{
    // The same numbers and names: a delegate written for one model reads the other.
    static const QHash<int, QByteArray> names = ContentListModel().roleNames();
    return names;
}
