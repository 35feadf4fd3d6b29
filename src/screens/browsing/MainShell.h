#pragma once

#include "CategoryListModel.h"
#include "ContentListModel.h"
#include "FeaturedSlideListModel.h"
#include "SearchResultModel.h"
#include "catalogue/PanelAccount.h"
#include "platform/Clock.h"
#include "screens/components/Screen.h"
#include "screens/entry/ProfilePickerScreen.h"
#include "screens/entry/SettingsScreen.h"
#include "state/Profile.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AccountStore;
class ApiService;
class FavoritesService;
class HistoryService;
class Messages;
class PanelClient;
class ParentalControl;
class ProfileService;
class OnScreenKeyboard;
class SearchIndex;

// The screen a subscriber lives in after signing in: the side rail, one page at a time, and the
// catalogue lists every browsing page shows, loaded once when it opens. It is the one place that
// opens an item (player or series page), signs out and asks before the application closes.
// MainShellView.qml draws it.
//
// Every asynchronous step checks that the shell is still shown before it writes a field;
// nothing is cancelled when the user moves on, so a reload that finishes last writes last.
class MainShell : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the navigator")
    Q_PROPERTY(int selectedPage READ selectedPage NOTIFY selectedPageChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(double loadProgress READ loadProgress NOTIFY loadProgressChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT)
    Q_PROPERTY(Profile activeProfile READ activeProfile NOTIFY activeProfileChanged)
    Q_PROPERTY(
        QString firstMovieCategoryTitle READ firstMovieCategoryTitle NOTIFY railTitlesChanged)
    Q_PROPERTY(
        QString firstSeriesCategoryTitle READ firstSeriesCategoryTitle NOTIFY railTitlesChanged)
    Q_PROPERTY(AccountStatus *account READ account CONSTANT)
    Q_PROPERTY(bool logoutConfirmationOpen READ logoutConfirmationOpen NOTIFY dialogsChanged)
    Q_PROPERTY(bool exitConfirmationOpen READ exitConfirmationOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
    Q_PROPERTY(bool searchLoading READ searchLoading NOTIFY searchChanged)
    // The catalogue the search reads could not be loaded.
    Q_PROPERTY(bool searchFailed READ searchFailed NOTIFY searchChanged)
    Q_PROPERTY(QString selectedMovieCategoryId READ selectedMovieCategoryId NOTIFY
                   selectedCategoriesChanged)
    Q_PROPERTY(QString selectedSeriesCategoryId READ selectedSeriesCategoryId NOTIFY
                   selectedCategoriesChanged)
    Q_PROPERTY(
        QString selectedLiveCategoryId READ selectedLiveCategoryId NOTIFY selectedCategoriesChanged)
    // Whether each browser's grid holds the answer for its selected chip.
    Q_PROPERTY(bool liveBrowserAnswered READ liveBrowserAnswered NOTIFY selectedCategoriesChanged)
    Q_PROPERTY(bool movieBrowserAnswered READ movieBrowserAnswered NOTIFY selectedCategoriesChanged)
    Q_PROPERTY(
        bool seriesBrowserAnswered READ seriesBrowserAnswered NOTIFY selectedCategoriesChanged)
    // Whether that answer was a failure (no answer, an error), not the category's items.
    Q_PROPERTY(bool liveBrowserFailed READ liveBrowserFailed NOTIFY selectedCategoriesChanged)
    Q_PROPERTY(bool movieBrowserFailed READ movieBrowserFailed NOTIFY selectedCategoriesChanged)
    Q_PROPERTY(bool seriesBrowserFailed READ seriesBrowserFailed NOTIFY selectedCategoriesChanged)
    Q_PROPERTY(FeaturedSlideListModel *featuredSlides READ featuredSlides CONSTANT)
    Q_PROPERTY(ContentListModel *continueWatching READ continueWatching CONSTANT)
    Q_PROPERTY(ContentListModel *upcomingEvents READ upcomingEvents CONSTANT)
    Q_PROPERTY(ContentListModel *firstMovieCategoryItems READ firstMovieCategoryItems CONSTANT)
    Q_PROPERTY(ContentListModel *firstSeriesCategoryItems READ firstSeriesCategoryItems CONSTANT)
    Q_PROPERTY(ContentListModel *topRatedMovies READ topRatedMovies CONSTANT)
    Q_PROPERTY(ContentListModel *topRatedSeries READ topRatedSeries CONSTANT)
    Q_PROPERTY(ContentListModel *searchMovies READ searchMovies CONSTANT)
    Q_PROPERTY(ContentListModel *searchSeries READ searchSeries CONSTANT)
    Q_PROPERTY(ContentListModel *searchChannels READ searchChannels CONSTANT)
    // The favorites page: the latest answer of the store, and whether one came.
    Q_PROPERTY(ContentListModel *favorites READ favorites CONSTANT)
    Q_PROPERTY(FavoritesState favoritesState READ favoritesState NOTIFY favoritesStateChanged)
    // What the search page shows for searchQuery.
    Q_PROPERTY(SearchResultModel *searchResults READ searchResults CONSTANT)
    Q_PROPERTY(ContentListModel *movieBrowserItems READ movieBrowserItems CONSTANT)
    Q_PROPERTY(ContentListModel *seriesBrowserItems READ seriesBrowserItems CONSTANT)
    Q_PROPERTY(ContentListModel *liveBrowserItems READ liveBrowserItems CONSTANT)
    Q_PROPERTY(CategoryListModel *movieCategories READ movieCategories CONSTANT)
    Q_PROPERTY(CategoryListModel *seriesCategories READ seriesCategories CONSTANT)
    Q_PROPERTY(CategoryListModel *liveCategories READ liveCategories CONSTANT)
    // The "Perfiles" page.
    Q_PROPERTY(ProfilePickerScreen *profilePicker READ profilePicker CONSTANT)
    // The "Ajustes" page; it keeps its section for as long as the shell lives.
    Q_PROPERTY(SettingsScreen *settings READ settings CONSTANT)

public:
    // The rail's entries; 8 is the logout question, never a page.
    enum NavigationPage
    {
        HomePage,
        SearchPage,
        LivePage,
        MoviesPage,
        SeriesPage,
        FavoritesPage,
        ProfilesPage,
        SettingsPage,
        LogoutEntry,
    };
    Q_ENUM(NavigationPage)

    // The three category browsers: live channels, movies, series.
    enum Browser
    {
        LiveBrowser,
        MovieBrowser,
        SeriesBrowser,
    };
    Q_ENUM(Browser)

    enum FavoritesState
    {
        FavoritesLoading, // no answer yet
        FavoritesLoaded,
        FavoritesUnreadable, // the store could not be read
    };
    Q_ENUM(FavoritesState)

    struct Services
    {
        PanelClient &panel;
        ApiService &vendor;
        AccountStore &accounts;
        ProfileService &profiles;
        HistoryService &history;
        FavoritesService &favorites;
        ParentalControl &parental;
        Messages &messages;
        Clock clock;     // empty: the system clock
        QString logoUrl; // the vendor's logo on the loading view
        // Where the built-in profile avatars come from.
        QString placeholderImageEndpoint;
        // Asked for by text fields on Enter or Select (profile names, the parental PIN).
        OnScreenKeyboard *keyboard = nullptr;
    };

    // Screens of other libraries, opened by the navigator over the shell; each task ends when
    // that screen has closed, the player's with the index of `items` it showed last (zapping
    // moves it). An empty function opens nothing.
    struct Openers
    {
        std::function<QCoro::Task<int>(ContentItem item, QString profileId,
                                       QList<ContentItem> items, int index)>
            player;
        std::function<QCoro::Task<>(ContentItem series, PanelAccount account, QString profileId)>
            seriesDetails;
    };

    // The loading bar's pace: `progressTick` per hundredth, and how often the end of loading
    // looks at the bar. Tests shorten both.
    struct Pace
    {
        std::chrono::milliseconds progressTick{50};
        std::chrono::milliseconds fullBarCheck{100};
    };

    MainShell(Services services, Openers openers, QObject *parent = nullptr);
    MainShell(Services services, Openers openers, Pace pace, QObject *parent = nullptr);
    ~MainShell() override;

    // Opening: the parental state, then the catalogue. Ends when the loading view has gone.
    QCoro::Task<> open();
    QCoro::Task<> loadCatalogue();
    QCoro::Task<> refreshAccountInfo(bool showExpiryWarning);
    // Opens `item` of `items` (at `index`): the player for channels, movies and episodes, the
    // series page for series. Ends when that screen has closed and the shell has caught up.
    QCoro::Task<> openContentItem(ContentItem item, QList<ContentItem> items, int index = 0);
    // A profile chosen on the profiles page: the home page with that profile's history.
    QCoro::Task<> chooseProfile(Profile profile);
    // The active profile was deleted on the profiles page: the one the store now holds as active
    // takes over, with its history.
    QCoro::Task<> activeProfileDeleted();

    // The whole catalogue for the search page, once while it holds movies. A list that fails
    // leaves the search without a catalogue (searchFailed) until it is asked again.
    QCoro::Task<> ensureSearchCatalogue();
    Q_INVOKABLE void retrySearchCatalogue();
    // A chip of a category browser: its items are cleared at once and fetched again. An answer
    // for a chip that is no longer the selected one is dropped.
    Q_INVOKABLE void selectCategory(int browser, const QString &categoryId);
    // The selected chip asked again, after its answer failed.
    Q_INVOKABLE void retryCategory(int browser);
    QCoro::Task<> selectCategoryTask(Browser browser, QString categoryId);
    // Whether choosing this chip must first ask for the parental PIN.
    Q_INVOKABLE bool categoryNeedsPin(const QString &categoryId) const;
    // A PIN typed for a blocked chip: the chip is selected when it matches; otherwise the
    // message "PIN Incorrecto" and nothing changes.
    Q_INVOKABLE void selectCategoryWithPin(int browser, const QString &categoryId,
                                           const QString &pin);
    QCoro::Task<> selectCategoryWithPinTask(Browser browser, QString categoryId, QString pin);
    // Whether the browser's items are the answer for its selected chip (so an empty grid means an
    // empty category, not a wait).
    Q_INVOKABLE bool browserAnswered(int browser) const;
    // Whether that answer was a failure rather than the category's items.
    Q_INVOKABLE bool browserFailed(int browser) const;
    Q_INVOKABLE ContentListModel *browserItems(int browser);
    Q_INVOKABLE CategoryListModel *browserCategories(int browser);
    Q_INVOKABLE QString selectedCategoryId(int browser) const;

    // Reads the favorites again; the previous answer stays on screen until the new one comes.
    Q_INVOKABLE void reloadFavorites();
    QCoro::Task<> loadFavorites();

    // The search field's text; the results follow at once.
    Q_INVOKABLE void setSearchQuery(const QString &query);

    // A rail entry.
    Q_INVOKABLE void selectPage(int index);
    // A card of `list` at `row`.
    Q_INVOKABLE void openFromList(ContentListModel *list, int row);
    // A card of the search results, opened among all of them.
    Q_INVOKABLE void openSearchResult(int row);
    // A carousel slide: a sponsor's message, or the item it features.
    Q_INVOKABLE void activateSlide(int row);
    Q_INVOKABLE void answerLogout(bool yes);
    Q_INVOKABLE void answerExit(bool yes);

    bool handleBack() override;
    void close() override;

    int selectedPage() const { return m_selectedPage; }
    bool isLoading() const { return m_isLoading; }
    double loadProgress() const { return m_loadProgress; }
    QString logoUrl() const { return m_services.logoUrl; }
    Profile activeProfile() const { return m_activeProfile; }
    QString firstMovieCategoryTitle() const { return m_firstMovieCategoryTitle; }
    QString firstSeriesCategoryTitle() const { return m_firstSeriesCategoryTitle; }
    // The panel's account details as the settings page and the expiry warning read them.
    AccountStatus *account() { return &m_accountStatus; }
    bool logoutConfirmationOpen() const { return m_logoutConfirmationOpen; }
    bool exitConfirmationOpen() const { return m_exitConfirmationOpen; }
    QString searchQuery() const { return m_searchQuery; }
    bool searchLoading() const { return m_searchLoading; }
    bool searchFailed() const { return m_searchFailed; }
    QString selectedMovieCategoryId() const { return m_selectedMovieCategoryId; }
    QString selectedSeriesCategoryId() const { return m_selectedSeriesCategoryId; }
    QString selectedLiveCategoryId() const { return m_selectedLiveCategoryId; }
    const std::optional<PanelAccount> &account() const { return m_account; }
    bool liveBrowserAnswered() const { return m_browserAnswered[LiveBrowser]; }
    bool movieBrowserAnswered() const { return m_browserAnswered[MovieBrowser]; }
    bool seriesBrowserAnswered() const { return m_browserAnswered[SeriesBrowser]; }
    bool liveBrowserFailed() const { return m_browserFailed[LiveBrowser]; }
    bool movieBrowserFailed() const { return m_browserFailed[MovieBrowser]; }
    bool seriesBrowserFailed() const { return m_browserFailed[SeriesBrowser]; }

    FeaturedSlideListModel *featuredSlides() { return &m_featuredSlides; }
    ContentListModel *continueWatching() { return &m_continueWatching; }
    ContentListModel *upcomingEvents() { return &m_upcomingEvents; }
    ContentListModel *firstMovieCategoryItems() { return &m_firstMovieCategoryItems; }
    ContentListModel *firstSeriesCategoryItems() { return &m_firstSeriesCategoryItems; }
    ContentListModel *topRatedMovies() { return &m_topRatedMovies; }
    ContentListModel *topRatedSeries() { return &m_topRatedSeries; }
    ContentListModel *searchMovies() { return &m_searchMovies; }
    ContentListModel *searchSeries() { return &m_searchSeries; }
    ContentListModel *searchChannels() { return &m_searchChannels; }
    SearchResultModel *searchResults() { return &m_searchResults; }
    ContentListModel *favorites() { return &m_favorites; }
    FavoritesState favoritesState() const { return m_favoritesState; }
    ContentListModel *movieBrowserItems() { return &m_movieBrowserItems; }
    ContentListModel *seriesBrowserItems() { return &m_seriesBrowserItems; }
    ContentListModel *liveBrowserItems() { return &m_liveBrowserItems; }
    CategoryListModel *movieCategories() { return &m_movieCategories; }
    CategoryListModel *seriesCategories() { return &m_seriesCategories; }
    CategoryListModel *liveCategories() { return &m_liveCategories; }
    ProfilePickerScreen *profilePicker() { return &m_profilePicker; }
    SettingsScreen *settings() { return &m_settings; }

    static QString allCategoriesName() { return QStringLiteral("Todas"); }
    static QString allChannelsName() { return QStringLiteral("Todos"); }
    static QString sponsorMessage(const QString &title)
    {
        return QStringLiteral("Abriendo patrocinio: ") + title;
    }

Q_SIGNALS:
    void selectedPageChanged();
    void loadingChanged();
    void loadProgressChanged();
    void activeProfileChanged();
    // The lists of a catalogue load, all set in one go.
    void catalogueChanged();
    // The names of the first movie and series categories, just before their lists.
    void railTitlesChanged();
    void dialogsChanged();
    void searchChanged();
    void favoritesStateChanged();
    void selectedCategoriesChanged();
    // The player opened from the shell has closed on this item (another of its list after
    // zapping), with the lists already reloaded: the card that shows it takes the focus.
    void playerClosedOn(const QString &itemId);
    // The subscription ends within `daysLeft` days (0 to 3): the view shows the warning once the
    // next frame is drawn.
    void expiryWarningDue(int daysLeft);
    // Intents for the navigator.
    void signedOut();
    void exitRequested();

private:
    bool shown() const { return !m_closed; }
    void setLoading(bool loading);
    void setLoadProgress(double progress);
    void restartProgressTimer();
    void setSelectedPage(int page);
    void setDialogs(bool logout, bool exit);
    void updateSearchResults();
    QCoro::Task<> reloadActiveProfile();
    QCoro::Task<> reloadHistory();
    QString &selectedIdOf(Browser browser);
    QCoro::Task<> signOut();

    Services m_services;
    Openers m_openers;
    Pace m_pace;
    bool m_closed = false;

    int m_selectedPage = HomePage;
    bool m_isLoading = true;
    double m_loadProgress = 0;
    QTimer m_progressTimer;
    int m_progressTicks = 0;
    std::optional<PanelAccount> m_account;
    Profile m_activeProfile;
    QString m_firstMovieCategoryTitle = QStringLiteral("Películas de Estreno");
    QString m_firstSeriesCategoryTitle = QStringLiteral("Series de Estreno");
    QString m_searchQuery;
    bool m_searchLoading = false;
    bool m_searchFailed = false;
    QString m_selectedMovieCategoryId = QStringLiteral("ALL");
    QString m_selectedSeriesCategoryId = QStringLiteral("ALL");
    QString m_selectedLiveCategoryId = QStringLiteral("ALL");
    // Per browser: which request is the latest (an older answer is dropped) and whether it came.
    int m_browserRequests[3] = {0, 0, 0};
    bool m_browserAnswered[3] = {false, true, true};
    bool m_browserFailed[3] = {false, false, false};
    bool m_logoutConfirmationOpen = false;
    bool m_exitConfirmationOpen = false;

    FeaturedSlideListModel m_featuredSlides;
    ContentListModel m_continueWatching;
    ContentListModel m_upcomingEvents;
    ContentListModel m_firstMovieCategoryItems;
    ContentListModel m_firstSeriesCategoryItems;
    ContentListModel m_topRatedMovies;
    ContentListModel m_topRatedSeries;
    ContentListModel m_searchMovies;
    ContentListModel m_searchSeries;
    ContentListModel m_searchChannels;
    SearchResultModel m_searchResults;
    ContentListModel m_favorites;
    FavoritesState m_favoritesState = FavoritesLoading;
    std::shared_ptr<const SearchIndex> m_searchIndex;
    ContentListModel m_movieBrowserItems;
    ContentListModel m_seriesBrowserItems;
    ContentListModel m_liveBrowserItems;
    CategoryListModel m_movieCategories;
    CategoryListModel m_seriesCategories;
    CategoryListModel m_liveCategories;
    AccountStatus m_accountStatus;
    ProfilePickerScreen m_profilePicker;
    SettingsScreen m_settings;
};
