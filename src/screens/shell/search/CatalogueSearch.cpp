#include "screens/shell/search/CatalogueSearch.h"

#include "catalogue/Identifiers.h"
#include "catalogue/PanelClient.h"
#include "screens/shell/search/SearchIndex.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

CatalogueSearch::CatalogueSearch(PanelClient &panel, QObject *parent)
    : ShellPage(parent)
    , m_panel(panel)
{
    // The list is the page's: QML must never take it for its own.
    m_results.setParent(this);
}

void CatalogueSearch::showCatalogue(const ShellCatalogue &catalogue)
{
    m_account = catalogue.account;
}

QCoro::Task<> CatalogueSearch::ensureCatalogue()
{
    QPointer<CatalogueSearch> self(this);
    const std::optional<PanelAccount> account = m_account;
    if (m_holdsMovies || !account || m_loading)
        co_return;
    m_loading = true;
    m_failed = false;
    Q_EMIT changed();
    const QString all(Identifiers::allCategories);
    // Made together, so all three are on the wire at once.
    using Answer = std::optional<QList<ContentItem>>;
    QCoro::Task<Answer> moviesRequest = m_panel.tryFetchVodStreams(*account, all);
    QCoro::Task<Answer> seriesRequest = m_panel.tryFetchSeries(*account, all);
    QCoro::Task<Answer> channelsRequest = m_panel.tryFetchLiveStreams(*account, all);
    const Answer moviesAnswer = co_await std::move(moviesRequest);
    const Answer seriesAnswer = co_await std::move(seriesRequest);
    const Answer channelsAnswer = co_await std::move(channelsRequest);
    if (!self || !shown())
        co_return;
    // A search over part of the catalogue would say "no results" for what exists.
    if (!moviesAnswer || !seriesAnswer || !channelsAnswer) {
        m_loading = false;
        m_failed = true;
        Q_EMIT changed();
        co_return;
    }
    const QList<ContentItem> &movies = *moviesAnswer;
    const QList<ContentItem> &series = *seriesAnswer;
    const QList<ContentItem> &channels = *channelsAnswer;
    // The index is built off the UI thread; a whole catalogue takes longer than a frame.
    QFuture<std::shared_ptr<const SearchIndex>> building = QtConcurrent::run(
        [channels, movies, series] { return SearchIndex::build(channels, movies, series); });
    const std::shared_ptr<const SearchIndex> index = co_await std::move(building);
    if (!self || !shown())
        co_return;
    m_holdsMovies = !movies.isEmpty();
    m_index = index;
    m_loading = false;
    updateResults();
    Q_EMIT changed();
}

void CatalogueSearch::retry()
{
    QCoro::Task<> loading = ensureCatalogue();
}

void CatalogueSearch::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    updateResults();
    Q_EMIT changed();
}

void CatalogueSearch::updateResults()
{
    m_results.show(m_index, m_query);
}

void CatalogueSearch::open(int row)
{
    if (row >= 0 && row < m_results.count())
        Q_EMIT openItem(m_results.get(row), m_results.items(), row);
}
