#pragma once

#include "StoredItemCodec.h"
#include "catalogue/ContentItem.h"

#include <QList>
#include <QObject>
#include <optional>
#include <qcoro/qcorotask.h>

class DataProtector;
class PreferencesStore;

// The favorites, one list shared by all profiles, oldest first. An entry that cannot be read is
// left out of the list (one log line) and written back exactly as stored, so one bad entry
// neither hides the others nor gets destroyed. Entries are found by their stored id, so such an
// entry still makes its id a favorite, and toggling that id removes it.
class FavoritesService : public QObject
{
    Q_OBJECT
public:
    FavoritesService(PreferencesStore &store, DataProtector &protector, QObject *parent = nullptr);

    // Empty when nothing is stored; nothing when the store fails or holds no list there.
    QCoro::Task<std::optional<QList<ContentItem>>> loadFavorites();
    // Nothing when the favorites cannot be read.
    QCoro::Task<std::optional<bool>> isFavorite(QString id);
    // Removes every entry with the item's id, or appends the item; true once on disk.
    QCoro::Task<bool> toggleFavorite(ContentItem item);

Q_SIGNALS:
    // The list changed on disk.
    void favoritesChanged();

private:
    std::optional<QList<ContentItem>> decodeAll(const QStringList &stored);

    PreferencesStore &m_store;
    DataProtector &m_protector;
    StoredItemCodec m_codec;
};
