/*
 * Loads the account, the active profile and the catalogue behind a progress bar, hands the
 * finished catalogue to the pages in one go, and then steers what happens around them: page
 * changes, the player and series screens, and the logout and exit questions. The long work runs in
 * coroutines that look through a QPointer whether the shell is still there before they use it
 * again after a wait. While a player or series screen is on top, m_covered holds back the reloads
 * that services announce, and openContentItem makes up for them when the screen closes. The small
 * setters emit only on a real change.
 */
#include "screens/shell/MainShell.h"

#include "catalogue/ApiService.h"
#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"
#include "catalogue/PanelClient.h"
#include "platform/DiagnosticLog.h"
#include "screens/kit/Messages.h"
#include "screens/shell/home/FeaturedSlides.h"
#include "screens/shell/home/SponsorSlides.h"
#include "screens/shell/home/UpcomingEvents.h"
#include "state/AccountStore.h"
#include "state/FavoritesService.h"
#include "state/HistoryService.h"
#include "state/ParentalControl.h"
#include "state/ProfileService.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

// The bar fills in this many ticks of 0.01 each, so a load is shown for at least about 100 times
// the tick interval of the pace.
constexpr int kProgressTicks = 100;
constexpr qsizetype kFeaturedPerKind = 5;

// Sorts positions rather than records: moving a whole category's records costs far more than
// moving their ratings, and the result is one pass of copies.
QList<ContentItem> byRatingHighestFirst(const QList<ContentItem> &items)
{
    // Each pair is a rating and the item's position in the given list.
    std::vector<std::pair<double, qsizetype>> order;
    order.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        order.emplace_back(items.at(i).rating(), i);
    // Stable, so equal ratings keep the order they came in: ratings 7, 9, 7 give positions 1, 0,
    // 2.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<ContentItem> sorted;
    sorted.reserve(items.size());
    for (const auto &entry : order)
        sorted.append(items.at(entry.second));
    return sorted;
}

// The ordering of a list on a worker.
QFuture<QList<ContentItem>> sortedByRating(QList<ContentItem> items)
{
    // The worker gets its own QList handle, which shares the records instead of copying them, so
    // the caller may go on using its list.
    return QtConcurrent::run([items = std::move(items)] { return byRatingHighestFirst(items); });
}

// The vendor's announcement: a non-empty text in the DNS entry, when it was found.
QString announcementOf(const BootstrapConfig &bootstrap)
{
    // Without the entry, or with a value that is not text, the result is empty, and loadCatalogue
    // then shows no announcement.
    if (!bootstrap.dnsFound || !bootstrap.dnsInfo)
        return {};
    const QJsonValue value = bootstrap.dnsInfo->value(QStringLiteral("announcement"));
    return value.isString() ? value.toString() : QString();
}

} // namespace

MainShell::MainShell(Services services, Openers openers, QObject *parent)
    : MainShell(std::move(services), std::move(openers), Pace(), parent)
{}

MainShell::MainShell(Services services, Openers openers, Pace pace, QObject *parent)
    : Screen(parent)
    , m_services(std::move(services))
    , m_openers(std::move(openers))
    , m_pace(pace)
    , m_activeProfile(m_services.profiles.defaultProfile())
    , m_home(m_services.messages)
    , m_liveBrowser(ContentKind::live, browserServices())
    , m_movieBrowser(ContentKind::movie, browserServices())
    , m_seriesBrowser(ContentKind::series, browserServices())
    , m_search(m_services.panel)
    , m_favorites(m_services.favorites)
    , m_accountStatus(m_services.panel, this)
    , m_profilePicker(ProfilePicker::Services{m_services.profiles, m_services.vendor,
                                              m_services.messages, m_services.keyboard,
                                              m_services.placeholderImageEndpoint},
                      this)
    , m_settings(SettingsPanel::Services{m_services.parental, m_services.history,
                                         m_services.messages, m_accountStatus})
{
    // The pages are the shell's: QML must never take one for its own.
    for (ShellPage *page : pages()) {
        page->setParent(this);
        // A page only asks for an item to be opened; the shell does it and tells the pages through
        // playerClosedOn where the player ended.
        connect(page, &ShellPage::openItem, this,
                [this](const ContentItem &item, const QList<ContentItem> &items, int index) {
                    QCoro::Task<> opening = openContentItem(item, items, index);
                });
        connect(this, &MainShell::playerClosedOn, page, &ShellPage::playerClosedOn);
    }
    m_settings.setParent(this);
    // Set by hand once, since the connection below reports only later changes of the profile.
    m_home.setProfileId(m_activeProfile.id);
    connect(this, &MainShell::activeProfileChanged, this,
            [this] { m_home.setProfileId(m_activeProfile.id); });
    connect(&m_profilePicker, &ProfilePicker::profileChosen, this,
            [this](const Profile &profile) { QCoro::Task<> choosing = chooseProfile(profile); });
    // The shell follows the store at once, so the history shown and handed to the player is never
    // a deleted profile's.
    connect(&m_services.profiles, &ProfileService::activeProfileChanged, this,
            [this] { QCoro::Task<> following = reloadActiveProfile(); });
    // A reset on the settings page shows in "Seguir Viendo" at once. The player saves every
    // little while: while a screen covers the shell, its closing reloads the list once instead.
    connect(&m_services.history, &HistoryService::historyChanged, this,
            [this](const QString &profileId) {
                // An empty id is taken to include the active profile. The id of another profile
                // leaves the list alone.
                if (!m_covered && (profileId.isEmpty() || profileId == m_activeProfile.id))
                    QCoro::Task<> reloading = reloadHistory();
            });
    connect(&m_services.favorites, &FavoritesService::favoritesChanged, this, [this] {
        // Needed only while that page is showing, because selectPage loads the favorites again on
        // each entry.
        if (!m_covered && m_selectedPage == FavoritesPage)
            m_favorites.reload();
    });
    m_progressTimer.setInterval(m_pace.progressTick);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        ++m_progressTicks;
        // Tick 37 shows 0.37. The last tick gives exactly 1.0, the value the end of loadCatalogue
        // waits for, and the timer stops there.
        setLoadProgress(std::clamp(double(m_progressTicks) / kProgressTicks, 0.0, 1.0));
        if (m_progressTicks > kProgressTicks - 1)
            m_progressTimer.stop();
    });
}

MainShell::~MainShell() = default;

QCoro::Task<> MainShell::open()
{
    QPointer<MainShell> self(this);
    // The parental state lives in its service, which the settings page and the browsers read.
    QCoro::Task<> parental = m_services.parental.loadParentalState();
    // Awaited before the catalogue load, so the parental state has been read by the time the pages
    // receive their lists.
    co_await std::move(parental);
    if (!self || !shown())
        co_return;
    QCoro::Task<> loading = loadCatalogue();
    co_await std::move(loading);
}

// Works in steps, where each needs what came before: the saved account, the profile with its
// history, the account details, the categories with the bootstrap data, the events, the first film
// and series categories, and the slides. Nothing reaches the pages until all of it is there.
// Without a saved account only the profile step runs, and the loading view still goes once the bar
// is full. Pressing Home while on the home page runs it again.
QCoro::Task<> MainShell::loadCatalogue()
{
    QPointer<MainShell> self(this);
    qCDebug(lcTrace).noquote() << "shell loading";
    setLoading(true);
    restartProgressTimer();

    QCoro::Task<std::optional<PanelAccount>> reading = m_services.accounts.loadSavedAccount();
    const std::optional<PanelAccount> account = co_await std::move(reading);
    if (!self || !shown())
        co_return;
    // Stored even when there is none; openContentItem then opens no series details.
    m_account = account;

    QCoro::Task<> profile = reloadActiveProfile();
    co_await std::move(profile);
    if (!self || !shown())
        co_return;

    if (account) {
        // True asks for the expiry warning too. The settings page makes the same request with
        // false.
        QCoro::Task<> info = refreshAccountInfo(true);
        co_await std::move(info);
        if (!self || !shown())
            co_return;

        PanelClient &panel = m_services.panel;
        // Made together, so all four are on the wire at once.
        QCoro::Task<QList<Category>> vodRequest = panel.fetchVodCategories(*account);
        QCoro::Task<QList<Category>> seriesRequest = panel.fetchSeriesCategories(*account);
        QCoro::Task<QList<Category>> liveRequest = panel.fetchLiveCategories(*account);
        QCoro::Task<BootstrapConfig> bootstrapRequest =
            m_services.vendor.fetchBootstrapConfig(ApiService::dnsEntryName);
        // All the requests are already running, so waiting for them in turn takes about as long as
        // the slowest one.
        const QList<Category> vodCategories = co_await std::move(vodRequest);
        const QList<Category> seriesCategories = co_await std::move(seriesRequest);
        const QList<Category> liveCategories = co_await std::move(liveRequest);
        const BootstrapConfig bootstrap = co_await std::move(bootstrapRequest);
        // One check serves all four waits, because between them only local variables are filled.
        if (!self || !shown())
            co_return;

        const QString announcement = announcementOf(bootstrap);
        if (!announcement.isEmpty())
            m_services.messages.show(announcement, Messages::Announcement);

        QCoro::Task<QList<ContentItem>> eventsRequest =
            selectUpcomingEvents(liveCategories, *account, m_services.clock, panel);
        const QList<ContentItem> events = co_await std::move(eventsRequest);
        if (!self || !shown())
            co_return;

        // Starts as an empty list rather than as no value: a panel without film categories is
        // asked nothing, and that is no failure. Only a request that returns no value counts as
        // failed, and the series below follow the same rule.
        std::optional<QList<ContentItem>> movieAnswer = QList<ContentItem>();
        if (!vodCategories.isEmpty()) {
            QCoro::Task<std::optional<QList<ContentItem>>> request =
                panel.tryFetchVodStreams(*account, vodCategories.first().id);
            movieAnswer = co_await std::move(request);
            if (!self || !shown())
                co_return;
        }
        // A failed answer becomes an empty list for the steps below, while movieAnswer still
        // remembers the failure for the catalogue.
        const QList<ContentItem> movies = movieAnswer.value_or(QList<ContentItem>());
        // Sorted while the series are on their way.
        QFuture<QList<ContentItem>> ratedMovies = sortedByRating(movies);
        std::optional<QList<ContentItem>> seriesAnswer = QList<ContentItem>();
        if (!seriesCategories.isEmpty()) {
            QCoro::Task<std::optional<QList<ContentItem>>> request =
                panel.tryFetchSeries(*account, seriesCategories.first().id);
            seriesAnswer = co_await std::move(request);
            if (!self || !shown())
                co_return;
        }
        const QList<ContentItem> series = seriesAnswer.value_or(QList<ContentItem>());

        QFuture<QList<ContentItem>> ratedSeries = sortedByRating(series);
        // The slides come from the first items in the panel's order, not from the top rated. The
        // minimum is needed because first() must not be asked for more than the list holds: three
        // films give three candidates, twenty give five.
        QCoro::Task<QList<FeaturedSlide>> slidesRequest = buildFeaturedSlides(
            movies.first(std::min(kFeaturedPerKind, movies.size())),
            series.first(std::min(kFeaturedPerKind, series.size())), *account, panel);
        const QList<FeaturedSlide> slides = co_await std::move(slidesRequest);
        // The sorting went on while the slides were being built, so this wait covers only what is
        // left of it.
        const QList<ContentItem> topMovies = co_await std::move(ratedMovies);
        const QList<ContentItem> topSeries = co_await std::move(ratedSeries);
        if (!self || !shown())
            co_return;

        ShellCatalogue catalogue;
        catalogue.account = *account;
        catalogue.liveCategories = liveCategories;
        catalogue.movieCategories = vodCategories;
        catalogue.seriesCategories = seriesCategories;
        catalogue.firstMovies = movies;
        catalogue.firstSeries = series;
        // Lets a page tell a category that failed to load from one that is empty, since both lists
        // look the same.
        catalogue.firstMoviesFailed = !movieAnswer;
        catalogue.firstSeriesFailed = !seriesAnswer;
        catalogue.topRatedMovies = topMovies;
        catalogue.topRatedSeries = topSeries;
        catalogue.upcomingEvents = events;
        catalogue.slides = interleaveSponsorSlides(bootstrap.banners, slides);
        // One update: the pages never show half a catalogue.
        for (ShellPage *page : pages())
            page->showCatalogue(catalogue);
        // The settings page is no ShellPage, so it gets its categories separately, one list per
        // kind.
        m_settings.setCategories(ContentKind::live, liveCategories);
        m_settings.setCategories(ContentKind::movie, vodCategories);
        m_settings.setCategories(ContentKind::series, seriesCategories);
        Q_EMIT catalogueChanged();
        // The pages rebuild what they show from these lists, all in one update.
        qCDebug(lcTrace).noquote() << "shell lists set";
    }

    // Holds the loading view until the bar is full when the data came sooner. When the data took
    // longer, the bar is full already and the loop is skipped.
    while (m_loadProgress < 1.0) {
        co_await QCoro::sleepFor(m_pace.fullBarCheck);
        if (!self || !shown())
            co_return;
    }
    setLoading(false);
    qCInfo(lcUi) << "catalogue shown";
}

QCoro::Task<> MainShell::refreshAccountInfo(bool showExpiryWarning)
{
    QPointer<MainShell> self(this);
    QCoro::Task<std::optional<int>> request = m_accountStatus.refresh(m_account, showExpiryWarning);
    const std::optional<int> daysLeft = co_await std::move(request);
    // No number of days means no warning to give.
    if (self && shown() && daysLeft)
        Q_EMIT expiryWarningDue(*daysLeft);
}

// The parameters are taken by value because the coroutine runs on long after the signal that
// brought the references has returned.
QCoro::Task<> MainShell::openContentItem(ContentItem item, QList<ContentItem> items, int index)
{
    QPointer<MainShell> self(this);
    // Fixed at the press: playing and resuming go by this profile even if another becomes active
    // during a wait.
    const QString profileId = m_activeProfile.id;
    QString lastPlayedId;
    // An episode (from favorites or history) carries the series kind, yet only the player can
    // open it: the series page loads series ids.
    const bool episode = item.id().startsWith(Identifiers::episode);
    if (item.category() != ContentKind::series || episode) {
        // The player is given the item as the history returns it, with its resume position,
        // instead of the one on the card.
        QCoro::Task<ContentItem> resuming = m_services.history.resumePositionFor(item, profileId);
        const ContentItem resumed = co_await std::move(resuming);
        if (!self || !shown() || !m_openers.player)
            co_return;
        // Raised just before the player takes over, so its regular saves do not reload the list
        // underneath. It is lowered whenever the shell still exists, shown or not, as it would
        // otherwise block later reloads.
        m_covered = true;
        QCoro::Task<int> playing = m_openers.player(resumed, profileId, items, index);
        const int endedOn = co_await std::move(playing);
        if (self)
            m_covered = false;
        // The player may move on through the list, so the id is that of the item it ended on. With
        // five items, 3 gives the fourth; -1 or 7 falls outside and gives the item first opened.
        lastPlayedId = endedOn >= 0 && endedOn < items.size() ? items.at(endedOn).id() : item.id();
    } else {
        // Series details need an account and an opener. This path leaves lastPlayedId empty, so no
        // playerClosedOn follows it.
        if (!m_account || !m_openers.seriesDetails)
            co_return;
        m_covered = true;
        QCoro::Task<> browsing = m_openers.seriesDetails(item, *m_account, profileId);
        co_await std::move(browsing);
        if (self)
            m_covered = false;
    }
    if (!self || !shown())
        co_return;
    // Both paths reload the history: episodes watched on the series page belong in "Seguir
    // Viendo" at once.
    QCoro::Task<> history = reloadHistory();
    co_await std::move(history);
    // A heart toggled there shows at once: changes announced while it covered the shell were
    // left for now, and the page must be current before the card the visit ended on takes the
    // focus.
    if (self && shown() && m_selectedPage == FavoritesPage) {
        QCoro::Task<> favorites = m_favorites.load();
        co_await std::move(favorites);
    }
    if (self && shown() && !lastPlayedId.isEmpty())
        Q_EMIT playerClosedOn(lastPlayedId);
}

QCoro::Task<> MainShell::chooseProfile(Profile profile)
{
    // The picker has already stored this profile. It is set here before the reload, because
    // reloadHistory asks for the history of m_activeProfile.
    m_activeProfile = std::move(profile);
    Q_EMIT activeProfileChanged();
    setSelectedPage(HomePage);
    QCoro::Task<> history = reloadHistory();
    co_await std::move(history);
}

// Reads the profile and then its history before changing either, so the name shown and the list
// under it belong together.
QCoro::Task<> MainShell::reloadActiveProfile()
{
    QPointer<MainShell> self(this);
    QCoro::Task<Profile> reading = m_services.profiles.getActiveProfile();
    const Profile active = co_await std::move(reading);
    if (!self || !shown())
        co_return;
    QCoro::Task<std::optional<QList<ContentItem>>> history =
        m_services.history.loadHistory(active.id);
    const std::optional<QList<ContentItem>> watched = co_await std::move(history);
    // A history that cannot be read leaves profile and list as they were.
    if (!self || !shown() || !watched)
        co_return;
    // An unchanged id, name and avatar emit nothing, which spares listeners a needless update. The
    // history is set either way.
    if (!(active.id == m_activeProfile.id && active.name == m_activeProfile.name &&
          active.avatarUrl == m_activeProfile.avatarUrl)) {
        m_activeProfile = active;
        Q_EMIT activeProfileChanged();
    }
    m_home.continueWatching()->setItems(*watched);
}

QCoro::Task<> MainShell::reloadHistory()
{
    QPointer<MainShell> self(this);
    QCoro::Task<std::optional<QList<ContentItem>>> history =
        m_services.history.loadHistory(m_activeProfile.id);
    const std::optional<QList<ContentItem>> watched = co_await std::move(history);
    // A history that cannot be read leaves the present list on screen.
    if (self && shown() && watched)
        m_home.continueWatching()->setItems(*watched);
}

void MainShell::selectPage(int index)
{
    // Logout is an entry of the menu but not a page: it opens the question and the selected page
    // stays.
    if (index == LogoutEntry) {
        setDialogs(true, m_exitConfirmationOpen);
        return;
    }
    // Pressing Home on the home page is the way to load everything afresh; coming from another
    // page only switches.
    if (index == HomePage && m_selectedPage == HomePage) {
        QCoro::Task<> reloading = loadCatalogue();
        return;
    }
    // The signal comes only with a change of page, but the loading below runs on each press, so
    // choosing Favorites twice reads them twice.
    setSelectedPage(index);
    if (index == FavoritesPage) {
        QCoro::Task<> loading = m_favorites.load();
    } else if (index == SearchPage) {
        QCoro::Task<> loading = m_search.ensureCatalogue();
    } else if (index == LivePage) {
        m_liveBrowser.loadIfEmpty();
    } else if (index == ProfilesPage) {
        QCoro::Task<> opening = m_profilePicker.open();
    } else if (index == SettingsPage && !m_accountStatus.details() &&
               !m_accountStatus.requesting()) {
        // Asked only when there are no details yet and no request is under way.
        QCoro::Task<> refreshing = refreshAccountInfo(false);
    }
}

void MainShell::answerLogout(bool yes)
{
    // An answer counts only while its question is open. The question closes before signing out
    // begins, so a second press starts nothing.
    if (!m_logoutConfirmationOpen)
        return;
    setDialogs(false, m_exitConfirmationOpen);
    if (yes) {
        QCoro::Task<> leaving = signOut();
    }
}

QCoro::Task<> MainShell::signOut()
{
    QPointer<MainShell> self(this);
    QCoro::Task<bool> clearing = m_services.accounts.clearSavedAccount();
    const bool cleared = co_await std::move(clearing);
    // The shell signs out whether or not the store reports the account as cleared.
    Q_UNUSED(cleared);
    if (self && shown())
        Q_EMIT signedOut();
}

void MainShell::answerExit(bool yes)
{
    if (!m_exitConfirmationOpen)
        return;
    // Passes the logout flag through as it is, since setDialogs sets both.
    setDialogs(m_logoutConfirmationOpen, false);
    if (yes && shown())
        Q_EMIT exitRequested();
}

bool MainShell::handleBack()
{
    // Back asks whether to leave. It changes nothing while the logout question is open or when the
    // exit question already is, and the press counts as handled in each case.
    if (!m_logoutConfirmationOpen)
        setDialogs(false, true);
    return true;
}

void MainShell::close()
{
    m_closed = true;
    // No tick moves the bar once the shell is closed.
    m_progressTimer.stop();
    for (ShellPage *page : pages())
        page->close();
}

void MainShell::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT loadingChanged();
    // Traced when loading ends, after listeners have heard of it, and not when it begins.
    if (!loading)
        traceLists();
}

// What the home page draws from once the loading view goes: a list that failed is empty here.
void MainShell::traceLists()
{
    // The category counts leave out one chip and stop at zero: 12 chips are reported as 11, and a
    // browser that was never filled as 0 instead of -1.
    qCDebug(lcTrace).noquote()
        << QStringLiteral("shell shown: %1 slides, %2 events, %3 watching, %4 movies, %5 series, "
                          "%6 movie categories, %7 series categories, %8 live categories")
               .arg(m_home.featuredSlides()->count())
               .arg(m_home.upcomingEvents()->count())
               .arg(m_home.continueWatching()->count())
               .arg(m_home.firstMovieCategoryItems()->count())
               .arg(m_home.firstSeriesCategoryItems()->count())
               // Without the synthetic "all" chip each browser starts with.
               .arg(std::max(0, m_movieBrowser.categories()->count() - 1))
               .arg(std::max(0, m_seriesBrowser.categories()->count() - 1))
               .arg(std::max(0, m_liveBrowser.categories()->count() - 1));
}

void MainShell::setLoadProgress(double progress)
{
    if (m_loadProgress == progress)
        return;
    m_loadProgress = progress;
    Q_EMIT loadProgressChanged();
}

void MainShell::restartProgressTimer()
{
    // The tick count and the shown progress go back together. A bar left at 1.0 from an earlier
    // load would let loadCatalogue end its wait at once.
    m_progressTimer.stop();
    m_progressTicks = 0;
    setLoadProgress(0);
    m_progressTimer.start();
}

void MainShell::setSelectedPage(int page)
{
    if (m_selectedPage == page)
        return;
    m_selectedPage = page;
    Q_EMIT selectedPageChanged();
}

void MainShell::setDialogs(bool logout, bool exit)
{
    // Both flags change in one step with one signal, so a caller that means only one of them
    // passes the other's current value.
    if (m_logoutConfirmationOpen == logout && m_exitConfirmationOpen == exit)
        return;
    m_logoutConfirmationOpen = logout;
    m_exitConfirmationOpen = exit;
    Q_EMIT dialogsChanged();
}
