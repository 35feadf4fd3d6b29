#include "screens/shell/favorites/FavoritesShelf.h"

#include "state/FavoritesService.h"

#include <QPointer>

FavoritesShelf::FavoritesShelf(FavoritesService &favorites, QObject *parent)
    : ShellPage(parent)
    , m_favorites(favorites)
{
    // The list is the page's: QML must never take it for its own.
    m_items.setParent(this);
}

void FavoritesShelf::reload()
{
    QCoro::Task<> loading = load();
}

QCoro::Task<> FavoritesShelf::load()
{
    QPointer<FavoritesShelf> self(this);
    QCoro::Task<std::optional<QList<ContentItem>>> reading = m_favorites.loadFavorites();
    const std::optional<QList<ContentItem>> favorites = co_await std::move(reading);
    if (!self || !shown())
        co_return;
    if (favorites)
        m_items.setItems(*favorites);
    // An unreadable store says so instead of loading forever.
    const State state = favorites ? Loaded : Unreadable;
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged();
    }
}

void FavoritesShelf::open(int row)
{
    openRow(&m_items, row);
}
