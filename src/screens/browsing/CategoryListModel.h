/*
 * Declares a read-only list model that C++ fills through setCategories() and QML reads by role
 * name.
 */
#pragma once

#include "catalogue/Category.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// The chips of a category browser: the synthetic "ALL" entry and the panel's categories.
class CategoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // Values start above Qt::UserRole to stay clear of Qt's own roles. A new role also needs a
    // case in data() and a name in roleNames().
    enum Role
    {
        CategoryIdRole = Qt::UserRole + 1,
        NameRole,
    };

    explicit CategoryListModel(QObject *parent = nullptr);

    int count() const { return int(m_categories.size()); }
    // The reference shows the new list after setCategories().
    const QList<Category> &categories() const { return m_categories; }
    void setCategories(QList<Category> categories);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Category> m_categories;
};
