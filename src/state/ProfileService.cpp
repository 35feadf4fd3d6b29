/*
 * Keeps the viewer profiles and the active profile as JSON texts in the preferences store. A
 * change to the list opens the store, locks the list key, reads and decodes the list, and hands
 * the whole rebuilt list back before unlocking; only then does it wait for the disk. Both ways of
 * creating a profile end in add(), which differs only in where the id comes from. When no entry
 * can be decoded, the default profile stands in.
 */
#include "ProfileService.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"
#include "platform/DiagnosticLog.h"

#include <QDateTime>

// Leaves out undecodable entries, so positions here need not match those in `texts`; code that
// pairs the two indexes `profiles` instead.
QList<Profile> ProfileService::Stored::readable() const
{
    QList<Profile> out;
    for (const auto &profile : profiles) {
        if (profile)
            out.append(*profile);
    }
    return out;
}

// An empty clock is replaced by the system clock. The store is held by reference and must outlive
// this service.
ProfileService::ProfileService(PreferencesStore &store, QString placeholderImageEndpoint,
                               Clock clock, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_placeholderImageEndpoint(std::move(placeholderImageEndpoint))
    , m_clock(clock ? std::move(clock) : systemClock())
{}

Profile ProfileService::defaultProfile() const
{
    return Profile::defaultProfile(m_placeholderImageEndpoint);
}

// Appends one result per text, failed or not, so `texts[i]` and `profiles[i]` describe the same
// entry. The rewriting loops depend on that. An absent list reads as an empty one.
ProfileService::Stored ProfileService::readStored() const
{
    Stored stored;
    stored.texts = m_store.readTextList(StoreKeys::profiles()).value_or(QStringList());
    int unreadable = 0;
    for (const QString &text : std::as_const(stored.texts)) {
        stored.profiles.append(Profile::fromJson(text.toUtf8(), m_placeholderImageEndpoint));
        unreadable += stored.profiles.constLast() ? 0 : 1;
    }
    if (unreadable > 0)
        qCWarning(lcStore) << "profiles:" << unreadable << "unreadable entries skipped";
    return stored;
}

QCoro::Task<QList<Profile>> ProfileService::loadProfiles()
{
    QList<Profile> profiles;
    if (co_await m_store.open())
        profiles = readStored().readable();
    if (profiles.isEmpty())
        profiles.append(defaultProfile());
    co_return profiles;
}

QCoro::Task<> ProfileService::addProfile(Profile profile)
{
    co_await add(std::move(profile), false);
}

QCoro::Task<> ProfileService::createProfile(QString name, QString avatarUrl)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return;
    // The id stays empty here because add() fills it in under the list lock, where the taken ids
    // are known.
    Profile profile{QString(), trimmed, avatarUrl};
    co_await add(std::move(profile), true);
}

QCoro::Task<> ProfileService::add(Profile profile, bool freshId)
{
    if (!co_await m_store.open())
        co_return;
    const QString key = StoreKeys::profiles();
    // Held from the read to setTextList: otherwise two overlapping changes could start from the
    // same list and the later would erase the earlier.
    auto lock = co_await m_store.lockKey(key);
    const Stored stored = readStored();
    QList<Profile> shown = stored.readable();
    if (shown.isEmpty())
        shown.append(defaultProfile());

    if (freshId) {
        // Two profiles made within one millisecond must not share an id (and a history).
        qint64 id = m_clock().toMSecsSinceEpoch();
        const auto taken = [&](qint64 candidate) {
            const QString text = QString::number(candidate);
            return std::any_of(shown.cbegin(), shown.cend(),
                               [&](const Profile &p) { return p.id == text; });
        };
        while (taken(id))
            ++id;
        profile.id = QString::number(id);
    }

    // Entries that cannot be read are written back as they were: a bad read destroys nothing.
    QStringList texts;
    if (stored.readable().isEmpty()) {
        texts = stored.texts;
        if (shown.constFirst().id != profile.id)
            texts.append(QString::fromUtf8(shown.constFirst().toJson()));
    } else {
        // A replaced profile moves to the end: adding id 2 to 1, 2, 3 gives 1, 3, 2.
        for (qsizetype i = 0; i < stored.texts.size(); ++i) {
            if (!stored.profiles[i] || stored.profiles[i]->id != profile.id)
                texts.append(stored.texts[i]);
        }
    }
    texts.append(QString::fromUtf8(profile.toJson()));
    const quint64 ticket = m_store.setTextList(StoreKeys::profiles(), texts);
    lock.unlock();
    co_await m_store.persisted(ticket);
}

QCoro::Task<> ProfileService::deleteProfile(QString id)
{
    if (!co_await m_store.open())
        co_return;
    const QString key = StoreKeys::profiles();
    auto lock = co_await m_store.lockKey(key);
    const Stored stored = readStored();
    // Only readable entries count, so one readable profile beside two unreadable ones is still the
    // last and stays.
    if (stored.readable().size() < 2)
        co_return;
    QStringList texts;
    std::optional<Profile> firstKept;
    for (qsizetype i = 0; i < stored.texts.size(); ++i) {
        const auto &profile = stored.profiles[i];
        if (profile && profile->id == id)
            continue;
        texts.append(stored.texts[i]);
        // Unreadable entries are kept in the list but cannot become the active profile.
        if (profile && !firstKept)
            firstKept = profile;
    }
    const quint64 listTicket = m_store.setTextList(StoreKeys::profiles(), texts);
    lock.unlock();

    const QString activeKey = StoreKeys::activeProfile();
    auto activeLock = co_await m_store.lockKey(activeKey);
    // getActiveProfile() takes no lock itself, so it can be awaited while this one is held. The
    // list lock was released earlier, so the two are not held together.
    const Profile active = co_await getActiveProfile();
    quint64 activeTicket = 0;
    if (active.id == id) {
        const Profile next = firstKept.value_or(defaultProfile());
        activeTicket =
            m_store.setText(StoreKeys::activeProfile(), QString::fromUtf8(next.toJson()));
    }
    activeLock.unlock();
    // One wait serves both writes; without a switch activeTicket is 0 and the list's ticket is
    // used.
    const quint64 last = std::max(listTicket, activeTicket);
    co_await m_store.persisted(last);
    if (activeTicket != 0)
        Q_EMIT activeProfileChanged();
}

QCoro::Task<Profile> ProfileService::getActiveProfile()
{
    Profile active = defaultProfile();
    if (co_await m_store.open()) {
        if (const std::optional<QString> text = m_store.readText(StoreKeys::activeProfile())) {
            if (auto stored = Profile::fromJson(text->toUtf8(), m_placeholderImageEndpoint))
                active = *stored;
        }
    }
    co_return active;
}

QCoro::Task<> ProfileService::setActiveProfile(Profile profile)
{
    if (!co_await m_store.open())
        co_return;
    const QString key = StoreKeys::activeProfile();
    const QString text = QString::fromUtf8(profile.toJson());
    // The whole profile is stored, not just its id, so reading it back needs no lookup in the
    // list.
    const bool written = co_await m_store.writeText(key, text);
    if (written)
        Q_EMIT activeProfileChanged();
}
