#include "screens/profiles/ProfileListModel.h"

void ProfileListModel::setProfiles(QList<Profile> profiles)
{
    if (profiles == m_profiles)
        return;
    // The rows both lists share at their start and at their end stay; the rest between them is
    // removed and the new rows put in its place.
    const qsizetype oldSize = m_profiles.size();
    const qsizetype newSize = profiles.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && m_profiles.at(head) == profiles.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < oldSize - head && tail < newSize - head &&
           m_profiles.at(oldSize - 1 - tail) == profiles.at(newSize - 1 - tail))
        ++tail;
    if (oldSize - head - tail > 0) {
        beginRemoveRows({}, int(head), int(oldSize - tail - 1));
        m_profiles.remove(head, oldSize - head - tail);
        endRemoveRows();
    }
    if (newSize - head - tail > 0) {
        beginInsertRows({}, int(head), int(newSize - tail - 1));
        // What stayed plus the new rows is the new list.
        m_profiles = std::move(profiles);
        endInsertRows();
    }
    if (oldSize != newSize)
        Q_EMIT countChanged();
}

int ProfileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProfileListModel::data(const QModelIndex &index, int role) const
{
    using Check = QAbstractItemModel::CheckIndexOption;
    if (!checkIndex(index, Check::IndexIsValid | Check::ParentIsInvalid))
        return {};
    const Profile &profile = m_profiles.at(index.row());
    switch (role) {
    case ProfileIdRole:
        return profile.id;
    case Qt::DisplayRole:
    case NameRole:
        return profile.name;
    case AvatarUrlRole:
        return profile.avatarUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileListModel::roleNames() const
{
    return {{ProfileIdRole, "profileId"}, {NameRole, "name"}, {AvatarUrlRole, "avatarUrl"}};
}
