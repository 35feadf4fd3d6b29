/*
 * Keeps one watch list per profile, newest first, as JSON texts under that profile's key. Saving
 * progress rebuilds the list under the key's lock: the item's new entry goes in front, its old
 * ones drop out and the rest are copied as stored. Resuming looks an item up in the decoded list,
 * and a reset removes the history keys under the same locks.
 */
#include "HistoryService.h"

#include "HistoryEntry.h"
#include "PreferencesStore.h"
#include "StoreKeys.h"
#include "platform/DataProtector.h"
#include "platform/DiagnosticLog.h"

#include <QDateTime>
#include <cmath>

namespace {

constexpr qint64 kFinishedSecondsLeft = 300;

// Whole seconds, fraction dropped; a negative or undefined value counts as zero.
qint64 wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // The cap keeps the conversion in range and leaves room for isFinished(), which multiplies by
    // 100: 1e15 becomes 1e17, well within 64 bits.
    return qint64(std::min(seconds, 1e15));
}

std::optional<QStringList> storedList(const PreferencesStore &store, const QString &key)
{
    if (!store.contains(key))
        return QStringList();
    std::optional<QStringList> list = store.readTextList(key);
    if (!list)
        qCWarning(lcStore) << "history: stored value is not a list";
    return list;
}

} // namespace

// An empty `clock` falls back to the system clock; a caller that passes its own controls the saved
// timestamps.
HistoryService::HistoryService(PreferencesStore &store, DataProtector &protector, Clock clock,
                               QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_protector(protector)
    , m_codec(protector)
    , m_clock(clock ? std::move(clock) : systemClock())
{}

// Either test is enough. For 7200 seconds the 95 % mark comes first, at 6840; for 1200 seconds the
// 300-second rule does, at 900. A video of 300 seconds or less is therefore finished from its
// start, and an unknown duration of 0 never is.
bool HistoryService::isFinished(qint64 position, qint64 duration)
{
    return duration > 0 &&
           (duration - position <= kFinishedSecondsLeft || position * 100 >= duration * 95);
}

QCoro::Task<std::optional<QList<ContentItem>>> HistoryService::loadHistory(QString profileId)
{
    if (!co_await m_store.open())
        co_return std::nullopt;
    co_await m_protector.prepare();
    const std::optional<QStringList> stored = storedList(m_store, StoreKeys::history(profileId));
    if (!stored)
        co_return std::nullopt;
    QList<ContentItem> items;
    items.reserve(stored->size());
    int unreadable = 0;
    for (const QString &text : *stored) {
        // Unreadable entries are missing from the result only; the stored list keeps them.
        if (auto item = m_codec.decode(text, StoredItemCodec::Reader::Strict))
            items.append(std::move(*item));
        else
            ++unreadable;
    }
    if (unreadable > 0)
        qCWarning(lcStore) << "history:" << unreadable << "unreadable entries skipped";
    co_return items;
}

QCoro::Task<bool> HistoryService::saveProgress(ContentItem item, double positionSeconds,
                                               double durationSeconds, QString profileId)
{
    const qint64 position = wholeSeconds(positionSeconds);
    const qint64 duration = wholeSeconds(durationSeconds);
    const QString key = StoreKeys::history(profileId);
    if (!co_await m_store.open())
        co_return false;
    co_await m_protector.prepare();
    // Held from the read to the set, so that two saves for one profile cannot each start from the
    // same list and lose the other's entry.
    auto lock = co_await m_store.lockKey(key);
    const std::optional<QStringList> stored = storedList(m_store, key);
    if (!stored)
        co_return false;

    QStringList entries;
    entries.reserve(stored->size() + 1);
    // When this is false no new entry is made, yet the loop below still drops the old one. That is
    // how a finished video leaves the history.
    if (!isFinished(position, duration) && position > minimumPosition) {
        const std::optional<ContentItem> sealed = m_codec.withProtectedStream(item);
        if (!sealed) {
            qCWarning(lcStore) << "history: stream URL cannot be protected; not saved";
            co_return false;
        }
        entries.append(QString::fromUtf8(
            HistoryEntry{*sealed, position, duration, m_clock().toMSecsSinceEpoch()}.toJson()));
    }
    // Elements that are not objects, or cannot be read, stay as they are.
    for (const QString &text : *stored) {
        // Leaving out the item's earlier entries means that a new save moves it to the front
        // instead of listing it twice.
        if (!StoredItemCodec::holdsId(text, item.id()))
            entries.append(text);
    }
    // Cuts from the end, where the entries saved longest ago are.
    if (entries.size() > maxEntries)
        entries.resize(maxEntries);
    const quint64 ticket = m_store.setTextList(key, entries);
    lock.unlock();
    const bool saved = co_await m_store.persisted(ticket);
    if (saved)
        Q_EMIT historyChanged(profileId);
    co_return saved;
}

QCoro::Task<ContentItem> HistoryService::resumePositionFor(ContentItem item, QString profileId)
{
    qint64 position = 0;
    // A history that cannot be loaded is treated like one without the item: playback starts at 0
    // and no error is passed on.
    const std::optional<QList<ContentItem>> history = co_await loadHistory(profileId);
    if (history) {
        for (const ContentItem &entry : *history) {
            // The first match is enough, since the latest save is at the front.
            if (entry.id() == item.id()) {
                position = entry.lastPosition();
                break;
            }
        }
    }
    const ContentItem resumed = item.withLastPosition(position);
    co_return resumed;
}

QCoro::Task<bool> HistoryService::resetAllHistory()
{
    if (!co_await m_store.open())
        co_return false;
    quint64 last = 0;
    const QStringList keys = m_store.allKeys();
    for (const QString &key : keys) {
        // Keys are chosen by name, in any letter case, so the lists of all profiles go without a
        // list of profiles being needed.
        if (!key.toLower().contains(QLatin1String("history")))
            continue;
        // Waits for a progress save on the same list, so that it cannot bring the list back.
        auto lock = co_await m_store.lockKey(key);
        last = m_store.unset(key);
    }
    // Finding no key leaves `last` at 0 and counts as success without a wait; otherwise the last
    // removal's ticket decides.
    const bool reset = last == 0 || co_await m_store.persisted(last);
    if (reset)
        Q_EMIT historyChanged(QString());
    co_return reset;
}
