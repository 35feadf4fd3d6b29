/*
 * Runs a page of category chips above a grid of items, for live channels, movies or series
 * depending on the kind given at construction. A catalogue load stores the account and fills the
 * chips, and for movies and series the grid too. After that, a chosen chip, a retry or an accepted
 * PIN leads to selectTask, which empties the grid, fetches the category and fills it again. The
 * counter m_request ties these paths together: a fetch writes its answer only if nothing newer has
 * raised the counter meanwhile.
 */
#include "screens/shell/browse/CategoryBrowser.h"

#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"
#include "catalogue/PanelClient.h"
#include "screens/kit/Messages.h"
#include "state/ParentalControl.h"

#include <QPointer>

namespace {

// The chips of a browser: the synthetic entry for every category, then the panel's.
QList<Category> withAllEntry(const QList<Category> &categories, const QString &name)
{
    QList<Category> chips;
    chips.reserve(categories.size() + 1);
    // The synthetic chip is always row 0, so three categories give four chips and none still gives
    // one.
    chips.append(Category{QString(Identifiers::allCategories), name});
    chips.append(categories);
    return chips;
}

} // namespace

CategoryBrowser::CategoryBrowser(QLatin1StringView kind, Services services, QObject *parent)
    : ShellPage(parent)
    , m_kind(kind)
    , m_services(services)
    , m_selectedId(Identifiers::allCategories)
    // The live browser fetches its first chip on the first visit; the others are shown the first
    // category's list by the catalogue load.
    , m_answered(kind != ContentKind::live)
{
    // The lists are the page's: QML must never take one for its own.
    m_categories.setParent(this);
    m_items.setParent(this);
}

QString CategoryBrowser::title() const
{
    if (m_kind == ContentKind::live)
        return QStringLiteral("TV en Vivo");
    return m_kind == ContentKind::movie ? QStringLiteral("Películas VOD")
                                        : QStringLiteral("Series");
}

void CategoryBrowser::showCatalogue(const ShellCatalogue &catalogue)
{
    m_account = catalogue.account;
    // For live, a reload replaces the chips but leaves the selection, the grid and a running fetch
    // alone.
    if (m_kind == ContentKind::live) {
        m_categories.setCategories(withAllEntry(catalogue.liveCategories, QStringLiteral("Todos")));
        return;
    }
    const bool movies = m_kind == ContentKind::movie;
    const QList<Category> &categories =
        movies ? catalogue.movieCategories : catalogue.seriesCategories;
    m_categories.setCategories(withAllEntry(categories, QStringLiteral("Todas")));
    // Outdates a fetch still under way: if it started as request 4, the counter is now 5 and its
    // late answer is dropped.
    ++m_request;
    // The lists handed over belong to the first category, so that chip is marked, not the
    // synthetic one before it.
    m_selectedId =
        categories.isEmpty() ? QString(Identifiers::allCategories) : categories.first().id;
    m_items.setItems(movies ? catalogue.firstMovies : catalogue.firstSeries);
    m_answered = true;
    m_failed = movies ? catalogue.firstMoviesFailed : catalogue.firstSeriesFailed;
    Q_EMIT selectionChanged();
}

void CategoryBrowser::loadIfEmpty()
{
    if (m_items.count() == 0 && m_account) {
        // Dropping the task handle does not stop the coroutine; it runs on by itself, which is why
        // selectTask guards against the page's deletion.
        QCoro::Task<> loading = selectTask(m_selectedId);
    }
}

void CategoryBrowser::select(const QString &categoryId)
{
    QCoro::Task<> selecting = selectTask(categoryId);
}

QCoro::Task<> CategoryBrowser::selectTask(QString categoryId)
{
    QPointer<CategoryBrowser> self(this);
    // In one update: the chip is marked and the grid waits.
    const int request = ++m_request;
    m_selectedId = categoryId;
    m_answered = false;
    m_failed = false;
    m_items.setItems({});
    Q_EMIT selectionChanged();
    // A copy, so a catalogue load during the wait cannot change the account this fetch uses.
    const std::optional<PanelAccount> account = m_account;
    if (!account)
        co_return;
    PanelClient &panel = m_services.panel;
    QCoro::Task<std::optional<QList<ContentItem>>> fetching =
        m_kind == ContentKind::live    ? panel.tryFetchLiveStreams(*account, categoryId)
        : m_kind == ContentKind::movie ? panel.tryFetchVodStreams(*account, categoryId)
                                       : panel.tryFetchSeries(*account, categoryId);
    const std::optional<QList<ContentItem>> items = co_await std::move(fetching);
    // A later chip's request owns the grid now.
    if (!self || !shown() || request != m_request)
        co_return;
    if (items)
        m_items.setItems(*items);
    m_answered = true;
    // No value means the fetch failed, while an empty list is a valid answer; both end the waiting
    // state.
    m_failed = !items;
    Q_EMIT selectionChanged();
}

void CategoryBrowser::retry()
{
    QCoro::Task<> selecting = selectTask(m_selectedId);
}

bool CategoryBrowser::needsPin(const QString &categoryId) const
{
    return m_services.parental.requiresPin(categoryId);
}

void CategoryBrowser::selectWithPin(const QString &categoryId, const QString &pin)
{
    QCoro::Task<> selecting = selectWithPinTask(categoryId, pin);
}

QCoro::Task<> CategoryBrowser::selectWithPinTask(QString categoryId, QString pin)
{
    QPointer<CategoryBrowser> self(this);
    QCoro::Task<bool> checking = m_services.parental.checkPin(std::move(pin));
    const bool matches = co_await std::move(checking);
    if (!self || !shown())
        co_return;
    if (!matches) {
        // A wrong PIN leaves the selection, the grid and m_request untouched.
        m_services.messages.show(ParentalControl::wrongPinMessage());
        co_return;
    }
    QCoro::Task<> selecting = selectTask(std::move(categoryId));
    co_await std::move(selecting);
}

void CategoryBrowser::open(int row)
{
    // A row outside the list emits nothing.
    openRow(&m_items, row);
}
