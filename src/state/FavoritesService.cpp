/*
 * Keeps the favorites as a list of JSON texts under one key and works on those texts directly,
 * decoding them only when items are asked for. Membership and removal go by the stored id, so they
 * need no decoding. A toggle reads, changes and sets the list under the key's lock, then waits for
 * the disk outside it.
 */
#include "FavoritesService.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"
#include "platform/DataProtector.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>

namespace {

// The stored list: empty when absent, nothing when the key holds another type.
std::optional<QStringList> storedList(const PreferencesStore &store)
{
    const QString key = StoreKeys::favorites();
    // The absent key is told apart from the wrong type so that a first favorite can be added,
    // while callers stop at a foreign value instead of overwriting it.
    if (!store.contains(key))
        return QStringList();
    std::optional<QStringList> list = store.readTextList(key);
    if (!list)
        qCWarning(lcStore) << "favorites: stored value is not a list";
    return list;
}

} // namespace

FavoritesService::FavoritesService(PreferencesStore &store, DataProtector &protector,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_protector(protector)
    , m_codec(protector)
{}

std::optional<QList<ContentItem>> FavoritesService::decodeAll(const QStringList &stored)
{
    QList<ContentItem> items;
    items.reserve(stored.size());
    int unreadable = 0;
    for (const QString &text : stored) {
        // Skipping affects only the returned items; `stored` is not changed, so the unreadable
        // text stays in the store.
        if (std::optional<ContentItem> item =
                m_codec.decode(text, StoredItemCodec::Reader::Lenient))
            items.append(std::move(*item));
        else
            ++unreadable;
    }
    if (unreadable > 0)
        qCWarning(lcStore) << "favorites:" << unreadable << "unreadable entries skipped";
    return items;
}

QCoro::Task<std::optional<QList<ContentItem>>> FavoritesService::loadFavorites()
{
    if (!co_await m_store.open())
        co_return std::nullopt;
    co_await m_protector.prepare();
    const std::optional<QStringList> stored = storedList(m_store);
    if (!stored)
        co_return std::nullopt;
    const std::optional<QList<ContentItem>> items = decodeAll(*stored);
    co_return items;
}

QCoro::Task<std::optional<bool>> FavoritesService::isFavorite(QString id)
{
    if (!co_await m_store.open())
        co_return std::nullopt;
    const std::optional<QStringList> stored = storedList(m_store);
    if (!stored)
        co_return std::nullopt;
    // Only ids are compared, which is why this method does not prepare the protector as the other
    // two do.
    const bool found = std::any_of(stored->cbegin(), stored->cend(), [&id](const QString &text) {
        return StoredItemCodec::holdsId(text, id);
    });
    co_return found;
}

QCoro::Task<bool> FavoritesService::toggleFavorite(ContentItem item)
{
    if (!co_await m_store.open())
        co_return false;
    co_await m_protector.prepare();
    const QString key = StoreKeys::favorites();
    // Taken before the list is read. Otherwise two toggles could start from the same list and the
    // later one would undo the earlier.
    auto lock = co_await m_store.lockKey(key);
    std::optional<QStringList> stored = storedList(m_store);
    if (!stored)
        co_return false;

    // Matched on the stored id alone: an entry that cannot be decoded now (a field of the wrong
    // type, a stream sealed under a key that is gone) is still the item's, and is removed
    // rather than joined by a second entry with the same id.
    const qsizetype removed = stored->removeIf(
        [&item](const QString &text) { return StoredItemCodec::holdsId(text, item.id()); });
    // Nothing removed means the item was not a favorite, so it is added at the end. Toggling A
    // turns the list A, B, A into B, and toggling it again gives B, A.
    if (removed == 0) {
        const std::optional<ContentItem> sealed = m_codec.withProtectedStream(item);
        if (!sealed) {
            qCWarning(lcStore) << "favorites: stream URL cannot be protected; not saved";
            co_return false;
        }
        stored->append(QString::fromUtf8(sealed->toCatalogueJson()));
    }
    // The ticket stands for this change, and persisted() tells later whether it reached the disk.
    // Unlocking in between lets the next toggle go ahead without waiting for the write.
    const quint64 ticket = m_store.setTextList(StoreKeys::favorites(), *stored);
    lock.unlock();
    const bool saved = co_await m_store.persisted(ticket);
    if (saved)
        Q_EMIT favoritesChanged();
    co_return saved;
}
