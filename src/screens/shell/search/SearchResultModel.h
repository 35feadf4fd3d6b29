#pragma once

#include "catalogue/ContentItem.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <memory>
#include <vector>

class SearchIndex;

// The search page's results as QML reads them, with the roles of ContentListModel so the poster
// grid draws either. A query that finds most of the catalogue must not copy every record it finds
// on a keystroke: the model keeps the index and the positions of the results, and reads a record
// when a row is drawn. Each query is one reset.
class SearchResultModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    // What `index` finds for `query`; nothing without an index. One reset: a new query's results
    // rarely keep rows in place, and a reset costs nothing per row.
    void show(std::shared_ptr<const SearchIndex> index, const QString &query);

    int count() const { return int(m_positions.size()); }
    // The record at `row`; an empty one outside the list.
    Q_INVOKABLE ContentItem get(int row) const;
    // Every result, copied into one list: for opening one of them among the others.
    QList<ContentItem> items() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    std::shared_ptr<const SearchIndex> m_index;
    std::vector<quint32> m_positions;
};
