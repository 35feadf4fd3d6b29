#pragma once

#include "Profile.h"
#include "platform/Clock.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

class PreferencesStore;

// The profile list and the active profile. Every operation swallows store failures: reads fall
// back to the built-in default profile, writes are dropped. A change of the active profile
// announces itself, so whatever shows a profile's lists follows the store.
class ProfileService : public QObject
{
    Q_OBJECT
public:
    ProfileService(PreferencesStore &store, QString placeholderImageEndpoint, Clock clock = {},
                   QObject *parent = nullptr);

    Profile defaultProfile() const;

    // The stored profiles in stored order; the default profile alone when none can be read.
    QCoro::Task<QList<Profile>> loadProfiles();
    // Replaces any profile of the same id and appends the profile. While nothing is stored the
    // default profile is written first, so it becomes an ordinary profile.
    QCoro::Task<> addProfile(Profile profile);
    // Never deletes the last profile; deleting the active profile makes the first remaining one
    // active. The deleted profile's history stays in the store.
    QCoro::Task<> deleteProfile(QString id);
    QCoro::Task<Profile> getActiveProfile();
    QCoro::Task<> setActiveProfile(Profile profile);
    // A new profile named `name` (trimmed; nothing happens when that is empty) with a new id,
    // the creation time in milliseconds. The active profile does not change.
    QCoro::Task<> createProfile(QString name, QString avatarUrl);

Q_SIGNALS:
    // Another profile was made active, chosen or in place of a deleted one.
    void activeProfileChanged();

private:
    struct Stored
    {
        QStringList texts;                      // as stored, for writing back
        QList<std::optional<Profile>> profiles; // decoded; nothing for an unreadable entry
        QList<Profile> readable() const;
    };
    Stored readStored() const;
    QCoro::Task<> add(Profile profile, bool freshId);

    PreferencesStore &m_store;
    QString m_placeholderImageEndpoint;
    Clock m_clock;
};
