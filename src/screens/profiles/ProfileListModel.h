#pragma once

#include "state/Profile.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// The profiles the profile page shows, in stored order. A reload changes only the rows that
// differ (a deleted profile's, a created one's), so the other tiles, and the focus on one of
// them, stay.
class ProfileListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the profile page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        ProfileIdRole = Qt::UserRole + 1,
        NameRole,
        AvatarUrlRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_profiles.size()); }
    const QList<Profile> &profiles() const { return m_profiles; }
    void setProfiles(QList<Profile> profiles);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Profile> m_profiles;
};
