#pragma once

#include "catalogue/ContentItem.h"
#include "screens/shell/RecordListModel.h"

#include <QQmlEngine>

// A catalogue list as QML reads it: the shell's one copy of the records, never a JS array.
// Replacing the list keeps every row whose position and id are unchanged (its delegate, and so a
// card's highlight and artwork state, survives); rows that differ are removed and inserted
// anew. A replaced list is freed off the UI thread.
class ContentListModel : public RecordListModel<ContentItem>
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
        // How much of the item was watched, 0 to 1, from its resume position and duration; 0
        // when either is unknown (lists that are not a history).
        ProgressRole,
    };

    using RecordListModel::RecordListModel;

    const QList<ContentItem> &items() const { return m_records; }
    void setItems(QList<ContentItem> items);

    // The record at `row`; an empty one outside the list.
    Q_INVOKABLE ContentItem get(int row) const;
    // The row of the item with `id`; -1 when none.
    Q_INVOKABLE int indexOf(const QString &id) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void replaceRows(int first, int last, const QList<ContentItem> &from);
};
