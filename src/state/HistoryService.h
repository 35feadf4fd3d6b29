#pragma once

#include "StoredItemCodec.h"
#include "catalogue/ContentItem.h"
#include "platform/Clock.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class DataProtector;
class PreferencesStore;

// One watch history per profile, most recent first, at most 30 entries, one per item. Entries
// that cannot be read are left out of every answer (one log line) and kept as they are when the
// list is written back. Every change written announces itself, so the lists on screen follow.
class HistoryService : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxEntries = 30;
    // Stopping within this many seconds of the start records nothing.
    static constexpr qint64 minimumPosition = 10;

    HistoryService(PreferencesStore &store, DataProtector &protector, Clock clock = {},
                   QObject *parent = nullptr);

    // Items with lastPosition set; empty when nothing is stored; nothing when the store fails or
    // holds no list there.
    QCoro::Task<std::optional<QList<ContentItem>>> loadHistory(QString profileId);

    // Records where `item` was left (seconds; fractions dropped). A finished item (at most 300 s
    // left, or 95 % watched, with a known duration) or one left within its first 10 seconds
    // leaves the history; any other moves to the front. True once on disk.
    QCoro::Task<bool> saveProgress(ContentItem item, double positionSeconds, double durationSeconds,
                                   QString profileId);

    // The item with lastPosition from the profile's history; zero when it has no entry or the
    // history cannot be read, so an item always opens.
    QCoro::Task<ContentItem> resumePositionFor(ContentItem item, QString profileId);

    // Removes every key whose lower-case form contains "history": the lists of every profile,
    // also of deleted ones. True once on disk.
    QCoro::Task<bool> resetAllHistory();

    // Whether stopping at `position` of `duration` (whole seconds) counts as finished.
    static bool isFinished(qint64 position, qint64 duration);

Q_SIGNALS:
    // The history of `profileId` changed on disk; an empty id stands for every profile.
    void historyChanged(const QString &profileId);

private:
    PreferencesStore &m_store;
    DataProtector &m_protector;
    StoredItemCodec m_codec;
    Clock m_clock;
};
