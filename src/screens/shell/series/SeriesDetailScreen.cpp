/*
 * Drives the page of one series: open() starts loading the details and the favourite state, the
 * details fill the seasons and episode rows, and playEpisode() hands a whole season to the player.
 * Waiting work is done in coroutines that begin running when called and go on when their task
 * object is dropped, so the void methods can discard it. The page can be closed or deleted during
 * a wait, so members are used afterwards only once a QPointer, and where it matters m_closed, has
 * been checked.
 */
#include "screens/shell/series/SeriesDetailScreen.h"

#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"
#include "catalogue/PanelClient.h"
#include "state/FavoritesService.h"
#include "state/HistoryService.h"

#include <QPointer>

SeriesDetailScreen::SeriesDetailScreen(ContentItem series, PanelAccount account, QString profileId,
                                       Services services, QObject *parent)
    : Screen(parent)
    , m_series(std::move(series))
    , m_account(std::move(account))
    , m_profileId(std::move(profileId))
    , m_services(std::move(services))
    , m_episodes(this)
{}

QCoro::Task<> SeriesDetailScreen::open()
{
    // Started together, so the heart is right when the details arrive.
    QCoro::Task<> details = loadDetails();
    // Both tasks are already running before the first co_await, so waiting for them in turn does
    // not put one after the other.
    QCoro::Task<> favorite = readFavorite();
    co_await std::move(details);
    co_await std::move(favorite);
}

QCoro::Task<> SeriesDetailScreen::loadDetails()
{
    QPointer<SeriesDetailScreen> self(this);
    QCoro::Task<std::optional<SeriesDetails>> request =
        m_services.panel.fetchSeriesInfo(m_account, m_series.id());
    std::optional<SeriesDetails> answer = co_await std::move(request);
    if (!self || m_closed)
        co_return;
    m_details = std::move(answer);
    // The first listed season is selected: seasons 2 and 3 select 2. Without seasons or details
    // the earlier number stays, 1 at first.
    if (m_details && !m_details->seasons.isEmpty())
        m_selectedSeason = m_details->seasons.constFirst();
    // value() gives an empty list for a season without an entry, so the rows are cleared and not
    // left over.
    m_episodes.setEpisodes(m_details ? m_details->episodesBySeason.value(m_selectedSeason)
                                     : QList<Episode>());
    m_loading = false;
    // Sent even when the number stays the same, because the chip's index depends on the seasons
    // too: with season 1 selected it goes from -1 to 0 when seasons 1 and 2 arrive.
    Q_EMIT selectedSeasonChanged();
    Q_EMIT detailsChanged();
}

void SeriesDetailScreen::retry()
{
    // Goes on only from the failed state, neither loading nor loaded. Setting m_loading before the
    // request makes a second press return here.
    if (m_closed || m_loading || m_details)
        return;
    m_loading = true;
    Q_EMIT detailsChanged();
    QCoro::Task<> loading = loadDetails();
}

QCoro::Task<> SeriesDetailScreen::readFavorite()
{
    QPointer<SeriesDetailScreen> self(this);
    QCoro::Task<std::optional<bool>> reading = m_services.favorites.isFavorite(m_series.id());
    const std::optional<bool> favorite = co_await std::move(reading);
    if (self && !m_closed)
        setFavorite(favorite);
}

void SeriesDetailScreen::setFavorite(std::optional<bool> favorite)
{
    // A store that cannot be read leaves the heart as it was.
    if (!favorite || *favorite == m_favorite)
        return;
    m_favorite = *favorite;
    Q_EMIT favoriteChanged();
}

void SeriesDetailScreen::selectSeason(int season)
{
    // Choosing the current season again would only replace the rows with the same ones.
    if (!m_details || season == m_selectedSeason)
        return;
    m_selectedSeason = season;
    m_episodes.setEpisodes(m_details->episodesBySeason.value(season));
    Q_EMIT selectedSeasonChanged();
}

ContentItem SeriesDetailScreen::handOffItem(const ContentItem &series, const SeriesDetails &details,
                                            const Episode &episode)
{
    // Series "Alba", season 2, episode 5 named "Norte" gives "Alba - T2xE5 Norte"; the numbers are
    // not padded.
    const QString title = series.title() + QStringLiteral(" - T") +
                          QString::number(episode.season) + QStringLiteral("xE") +
                          QString::number(episode.episodeNum) + QLatin1Char(' ') + episode.title;
    return ContentItem(Identifiers::episode + episode.id, title,
                       episode.imageUrl.isEmpty() ? series.posterUrl() : episode.imageUrl,
                       episode.streamUrl, ContentKind::series, details.imageUrl);
}

void SeriesDetailScreen::playEpisode(int row)
{
    QCoro::Task<> playing = playEpisodeTask(row);
}

QCoro::Task<> SeriesDetailScreen::playEpisodeTask(int row)
{
    const QList<Episode> &season = m_episodes.episodes();
    if (m_closed || m_opening || !m_details || row < 0 || row >= season.size() ||
        !m_services.player)
        co_return;
    // The player's list is built before the first wait, so choosing another season during the
    // lookup changes neither the items nor what index points to.
    QList<ContentItem> items;
    items.reserve(season.size());
    for (const Episode &episode : season)
        items.append(handOffItem(m_series, *m_details, episode));
    // The row itself, not the first episode with its id: panels that leave episode ids empty
    // would otherwise always start the season's first one.
    const int index = row;

    QPointer<SeriesDetailScreen> self(this);
    // Set until the history lookup ends, so a second press on a row does not open a second player.
    m_opening = true;
    QCoro::Task<ContentItem> resuming =
        m_services.history.resumePositionFor(items.at(index), m_profileId);
    const ContentItem resumed = co_await std::move(resuming);
    if (!self)
        co_return;
    // Closed during the lookup but not yet deleted: the player must not open over a page that is
    // going away.
    if (m_closed) {
        m_opening = false;
        co_return;
    }
    // The resumed item travels beside the list, whose entry at index stays as it was built.
    QCoro::Task<> playing = m_services.player(resumed, m_profileId, items, index);
    // Keys go to the player from here on; the flag only has to cover the lookup above.
    m_opening = false;
    co_await std::move(playing);
}

void SeriesDetailScreen::toggleFavorite()
{
    QCoro::Task<> toggling = toggleFavoriteTask();
}

QCoro::Task<> SeriesDetailScreen::toggleFavoriteTask()
{
    if (m_closed || m_toggling)
        co_return;
    QPointer<SeriesDetailScreen> self(this);
    m_toggling = true;
    QCoro::Task<bool> toggle = m_services.favorites.toggleFavorite(m_series);
    const bool toggled = co_await std::move(toggle);
    Q_UNUSED(toggled);
    if (!self)
        co_return;
    // The heart follows what the store says after the change and not the call's own answer.
    // m_toggling stays set through this read, so presses in the meantime are ignored.
    QCoro::Task<> reading = readFavorite();
    co_await std::move(reading);
    if (self)
        m_toggling = false;
}

void SeriesDetailScreen::goBack()
{
    Q_EMIT closeRequested();
}

bool SeriesDetailScreen::handleBack()
{
    // Only the shown details answer the back keys; the error view closes with its arrow.
    return m_loading || !m_details;
}

void SeriesDetailScreen::close()
{
    // Loads under way are not cancelled; their answers are dropped when they see this flag.
    m_closed = true;
}
