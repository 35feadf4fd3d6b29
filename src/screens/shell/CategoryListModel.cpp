/*
 * Passes a whole category list to the shared record model, announces a changed count, and answers
 * each row by role, with an empty value for a row that does not exist or a role it does not know.
 */
#include "screens/shell/CategoryListModel.h"

void CategoryListModel::setCategories(QList<Category> categories)
{
    if (replaceAll(std::move(categories)))
        Q_EMIT countChanged();
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    const Category *category = recordAt(index);
    if (!category)
        return {};
    switch (role) {
    case CategoryIdRole:
        return category->id;
    case Qt::DisplayRole:
    case NameRole:
        return category->name;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {NameRole, "name"}};
}
