/*
 * Serves a flat list of categories to QML by role. setCategories() replaces the list inside a
 * model reset, and an equal list is ignored, so views keep their state.
 */
#include "CategoryListModel.h"

CategoryListModel::CategoryListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void CategoryListModel::setCategories(QList<Category> categories)
{
    if (categories == m_categories)
        return;
    const int oldCount = count();
    beginResetModel();
    m_categories = std::move(categories);
    endResetModel();
    if (oldCount != count())
        Q_EMIT countChanged();
}

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    // Rejects stale or out-of-range rows, so at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Category &category = m_categories.at(index.row());
    switch (role) {
    case CategoryIdRole:
        return category.id;
    case Qt::DisplayRole:
    case NameRole:
        return category.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {NameRole, "name"}};
}
