#include "FavoritesService.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"
#include "platform/DataProtector.h"
#include "platform/DiagnosticLog.h"

namespace {

// The stored list: empty when absent, nothing when the key holds another type.
std::optional<QStringList> storedList(const PreferencesStore &store)
{
    const QString key = StoreKeys::favorites();
    if (!store.contains(key))
        return QStringList();
    std::optional<QStringList> list = store.readTextList(key);
    if (!list)
        qCWarning(lcStore) << "favorites: stored value is not a list";
    return list;
}

// False only when the stored text cannot hold an entry with this id: a text without escapes
// holds its id literally. Saves decoding the whole list to find one entry.
bool mayHoldId(const QString &stored, const QString &id)
{
    return stored.contains(u'\\') || stored.contains(id);
}

} // namespace

FavoritesService::FavoritesService(PreferencesStore &store, DataProtector &protector)
    : m_store(store)
    , m_protector(protector)
    , m_codec(protector)
{}

std::optional<QList<ContentItem>> FavoritesService::decodeAll(const QStringList &stored)
{
    QList<ContentItem> items;
    items.reserve(stored.size());
    int unreadable = 0;
    for (const QString &text : stored) {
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
    co_await m_protector.prepare();
    const std::optional<QStringList> stored = storedList(m_store);
    if (!stored)
        co_return std::nullopt;
    for (const QString &text : *stored) {
        if (!mayHoldId(text, id))
            continue;
        const auto item = m_codec.decode(text, StoredItemCodec::Reader::Lenient);
        if (item && item->id() == id)
            co_return true;
    }
    co_return false;
}

QCoro::Task<bool> FavoritesService::toggleFavorite(ContentItem item)
{
    if (!co_await m_store.open())
        co_return false;
    co_await m_protector.prepare();
    const QString key = StoreKeys::favorites();
    auto lock = co_await m_store.lockKey(key);
    std::optional<QStringList> stored = storedList(m_store);
    if (!stored)
        co_return false;

    qsizetype found = -1;
    for (qsizetype i = 0; i < stored->size() && found < 0; ++i) {
        if (!mayHoldId(stored->at(i), item.id()))
            continue;
        const auto entry = m_codec.decode(stored->at(i), StoredItemCodec::Reader::Lenient);
        if (entry && entry->id() == item.id())
            found = i;
    }
    if (found >= 0) {
        stored->removeAt(found);
    } else {
        const std::optional<ContentItem> sealed = m_codec.withProtectedStream(item);
        if (!sealed) {
            qCWarning(lcStore) << "favorites: stream URL cannot be protected; not saved";
            co_return false;
        }
        stored->append(QString::fromUtf8(sealed->toCatalogueJson()));
    }
    const quint64 ticket = m_store.setTextList(StoreKeys::favorites(), *stored);
    lock.unlock();
    auto awaited = co_await m_store.persisted(ticket);
    co_return awaited;
}
