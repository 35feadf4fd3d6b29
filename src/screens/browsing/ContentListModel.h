#pragma once

#include "catalogue/ContentItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// A catalogue list as QML reads it: the shell's one copy of the records, never a JS array.
// Replacing the list keeps every row whose position and id are unchanged (its delegate, and so a
// card's highlight and artwork state, survives); rows that differ are removed and inserted
// anew. A replaced list is freed off the UI thread.
class ContentListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role
    {
        ItemRole = Qt::UserRole + 1,
        ItemIdRole,
        TitleRole,
        PosterUrlRole,
        BackdropUrlRole,
        RatingRole,
        KindRole,
    };

    explicit ContentListModel(QObject *parent = nullptr);

    int count() const { return int(m_items.size()); }
    const QList<ContentItem> &items() const { return m_items; }
    void setItems(QList<ContentItem> items);

    // The record at `row`; an empty one outside the list.
    Q_INVOKABLE ContentItem get(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void replaceRows(int first, int last, const QList<ContentItem> &from);

    QList<ContentItem> m_items;
};
