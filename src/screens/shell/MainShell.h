#pragma once

#include "catalogue/PanelAccount.h"
#include "platform/Clock.h"
#include "screens/kit/Screen.h"
#include "screens/profiles/ProfilePicker.h"
#include "screens/settings/SettingsPanel.h"
#include "screens/shell/browse/CategoryBrowser.h"
#include "screens/shell/favorites/FavoritesShelf.h"
#include "screens/shell/home/HomeFeed.h"
#include "screens/shell/search/CatalogueSearch.h"
#include "state/Profile.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <array>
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

// The screen a subscriber lives in after signing in: the side rail and one page at a time. It
// owns the pages, loads the catalogue when it opens and hands it to them in one go. It is the
// one place that opens an item (player or series page), signs out and asks before the
// application closes. MainShellView.qml draws it.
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
    Q_PROPERTY(AccountStatus *account READ account CONSTANT)
    Q_PROPERTY(bool logoutConfirmationOpen READ logoutConfirmationOpen NOTIFY dialogsChanged)
    Q_PROPERTY(bool exitConfirmationOpen READ exitConfirmationOpen NOTIFY dialogsChanged)
    Q_PROPERTY(HomeFeed *home READ home CONSTANT)
    Q_PROPERTY(CategoryBrowser *liveBrowser READ liveBrowser CONSTANT)
    Q_PROPERTY(CategoryBrowser *movieBrowser READ movieBrowser CONSTANT)
    Q_PROPERTY(CategoryBrowser *seriesBrowser READ seriesBrowser CONSTANT)
    Q_PROPERTY(CatalogueSearch *search READ search CONSTANT)
    Q_PROPERTY(FavoritesShelf *favorites READ favorites CONSTANT)
    // The "Perfiles" page.
    Q_PROPERTY(ProfilePicker *profilePicker READ profilePicker CONSTANT)
    // The "Ajustes" page; it keeps its section for as long as the shell lives.
    Q_PROPERTY(SettingsPanel *settings READ settings CONSTANT)

public:
    // The rail's entries; the logout entry asks a question, it is never a page.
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

    // A rail entry.
    Q_INVOKABLE void selectPage(int index);
    Q_INVOKABLE void answerLogout(bool yes);
    Q_INVOKABLE void answerExit(bool yes);

    bool handleBack() override;
    void close() override;

    int selectedPage() const { return m_selectedPage; }
    bool isLoading() const { return m_isLoading; }
    double loadProgress() const { return m_loadProgress; }
    QString logoUrl() const { return m_services.logoUrl; }
    Profile activeProfile() const { return m_activeProfile; }
    // The panel's account details as the settings page and the expiry warning read them.
    AccountStatus *account() { return &m_accountStatus; }
    bool logoutConfirmationOpen() const { return m_logoutConfirmationOpen; }
    bool exitConfirmationOpen() const { return m_exitConfirmationOpen; }

    HomeFeed *home() { return &m_home; }
    CategoryBrowser *liveBrowser() { return &m_liveBrowser; }
    CategoryBrowser *movieBrowser() { return &m_movieBrowser; }
    CategoryBrowser *seriesBrowser() { return &m_seriesBrowser; }
    CatalogueSearch *search() { return &m_search; }
    FavoritesShelf *favorites() { return &m_favorites; }
    ProfilePicker *profilePicker() { return &m_profilePicker; }
    SettingsPanel *settings() { return &m_settings; }

Q_SIGNALS:
    void selectedPageChanged();
    void loadingChanged();
    void loadProgressChanged();
    void activeProfileChanged();
    // The lists of a catalogue load, all set in one go.
    void catalogueChanged();
    void dialogsChanged();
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
    void traceLists();
    void setLoadProgress(double progress);
    void restartProgressTimer();
    void setSelectedPage(int page);
    void setDialogs(bool logout, bool exit);
    QCoro::Task<> reloadActiveProfile();
    QCoro::Task<> reloadHistory();
    QCoro::Task<> signOut();
    CategoryBrowser::Services browserServices()
    {
        return {m_services.panel, m_services.parental, m_services.messages};
    }
    std::array<ShellPage *, 6> pages()
    {
        return {&m_home,          &m_liveBrowser, &m_movieBrowser,
                &m_seriesBrowser, &m_search,      &m_favorites};
    }

    Services m_services;
    Openers m_openers;
    Pace m_pace;
    bool m_closed = false;
    // A screen the shell opened (player, series page) is on top of it.
    bool m_covered = false;

    int m_selectedPage = HomePage;
    bool m_isLoading = true;
    double m_loadProgress = 0;
    QTimer m_progressTimer;
    int m_progressTicks = 0;
    std::optional<PanelAccount> m_account;
    Profile m_activeProfile;
    bool m_logoutConfirmationOpen = false;
    bool m_exitConfirmationOpen = false;

    HomeFeed m_home;
    CategoryBrowser m_liveBrowser;
    CategoryBrowser m_movieBrowser;
    CategoryBrowser m_seriesBrowser;
    CatalogueSearch m_search;
    FavoritesShelf m_favorites;
    AccountStatus m_accountStatus;
    ProfilePicker m_profilePicker;
    SettingsPanel m_settings;
};
