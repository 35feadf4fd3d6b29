/*
 * Gives QML a list of categories with an id and a name per row; the base class keeps the records,
 * and this one adds the roles and the call that replaces them all.
 */
#pragma once

#include "catalogue/Category.h"
#include "screens/shell/RecordListModel.h"

#include <QQmlEngine>

// The chips of a category browser: the synthetic "ALL" entry and the panel's categories.
class CategoryListModel : public RecordListModel<Category>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role
    {
        CategoryIdRole = Qt::UserRole + 1,
        NameRole,
    };

    using RecordListModel::RecordListModel;

    const QList<Category> &categories() const { return m_records; }
    void setCategories(QList<Category> categories);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    // Declared here because moc does not support Q_OBJECT in a class template such as the base.
    void countChanged();
};
