#include "AppContext.h"

#include "IntroScreen.h"
#include "platform/DiagnosticLog.h"
#include "platform/MemoryPolicy.h"
#include "player/PlayerScreen.h"
#include "screens/browsing/MainShell.h"
#include "screens/browsing/SeriesDetailScreen.h"
#include "screens/entry/LoginScreen.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <vector>

namespace {

AppContext *g_instance = nullptr;

const QUrl kPlayerView(QStringLiteral("qrc:/qt/qml/Velmora/Player/PlayerScreenView.qml"));
const QUrl kIntroView(QStringLiteral("qrc:/qt/qml/Velmora/App/IntroScreenView.qml"));
const QUrl kShellView(QStringLiteral("qrc:/qt/qml/Velmora/Browsing/MainShellView.qml"));
const QUrl kLoginView(QStringLiteral("qrc:/qt/qml/Velmora/Entry/LoginScreenView.qml"));
const QUrl kSeriesView(QStringLiteral("qrc:/qt/qml/Velmora/Browsing/SeriesDetailScreenView.qml"));

// Time for a closed player's engines to stop their threads.
constexpr std::chrono::seconds kEnginesGone{3};

} // namespace

AppContext::AppContext(AppSettings settings, QObject *parent)
    : AppContext(std::move(settings), Overrides(), parent)
{}

AppContext::AppContext(AppSettings settings, Overrides overrides, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_clock(overrides.clock ? std::move(overrides.clock) : systemClock())
    , m_store(overrides.storeFilePath.isEmpty() ? PreferencesStore::defaultFilePath()
                                                : overrides.storeFilePath,
              m_clock)
    , m_protector(overrides.protector ? std::move(overrides.protector)
                                      : DataProtector::createForCurrentUser())
    , m_accounts(m_store, *m_protector)
    , m_panel(
          m_http,
          [this](PanelAccount account) { return m_accounts.saveAccount(std::move(account)); },
          m_settings.placeholderImageEndpoint, m_clock)
    , m_vendor(m_http, m_settings.vendorEndpoint)
    , m_profiles(m_store, m_settings.placeholderImageEndpoint, m_clock)
    , m_favorites(m_store, *m_protector)
    , m_history(m_store, *m_protector, m_clock)
    , m_parental(m_store)
    , m_terms(m_store)
    , m_engines(overrides.engines ? std::move(overrides.engines)
                                  : std::make_unique<NativeEngineFactory>())
{
    Q_ASSERT(!g_instance);
    g_instance = this;
}

AppContext::~AppContext()
{
    g_instance = nullptr;
}

AppContext *AppContext::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instance);
    // The engine must not delete the object main owns.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

void AppContext::openFirstScreen()
{
    QString introUrl;
    if (!m_settings.vendorEndpoint.isEmpty())
        introUrl = m_settings.vendorEndpoint + QStringLiteral("/api/intro.mp4");
    auto intro = std::make_unique<IntroScreen>(std::move(introUrl), *m_engines,
                                               [this] { return hasSavedAccount(); });
    IntroScreen *opened = intro.get();
    connect(opened, &IntroScreen::finished, this, [this](bool accountSaved) {
        if (accountSaved)
            openShell();
        else
            openLogin();
    });
    m_navigator.replaceAll(std::move(intro), kIntroView);
    startAfterFirstFrame(opened, &IntroScreen::start);
}

QCoro::Task<bool> AppContext::hasSavedAccount()
{
    QCoro::Task<std::optional<PanelAccount>> reading = m_accounts.loadSavedAccount();
    const std::optional<PanelAccount> account = co_await std::move(reading);
    co_return account.has_value();
}

void AppContext::openShell()
{
    qCInfo(lcApp) << "showing the main shell";
    MainShell::Services services{m_panel,
                                 m_vendor,
                                 m_accounts,
                                 m_profiles,
                                 m_history,
                                 m_favorites,
                                 m_parental,
                                 m_messages,
                                 m_clock,
                                 QString(),
                                 m_settings.placeholderImageEndpoint,
                                 &m_keyboard};
    if (!m_settings.vendorEndpoint.isEmpty())
        services.logoUrl = m_settings.vendorEndpoint + QStringLiteral("/api/logo.png");
    MainShell::Openers openers;
    openers.player = [this](ContentItem item, QString profileId, QList<ContentItem> items,
                            int index) {
        return openPlayer(std::move(item), std::move(profileId), std::move(items), index);
    };
    openers.seriesDetails = [this](ContentItem series, PanelAccount account, QString profileId) {
        return openSeriesDetails(std::move(series), std::move(account), std::move(profileId));
    };
    auto shell = std::make_unique<MainShell>(std::move(services), std::move(openers));
    MainShell *opened = shell.get();
    connect(opened, &MainShell::signedOut, this, &AppContext::openLogin, Qt::QueuedConnection);
    connect(opened, &MainShell::exitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
    m_navigator.replaceAll(std::move(shell), kShellView);
    QCoro::Task<> opening = opened->open();
}

void AppContext::openLogin()
{
    qCInfo(lcApp) << "showing the sign-in screen";
    LoginScreen::Services services{m_panel,    m_vendor,   m_terms,
                                   m_messages, m_keyboard, m_settings.builtInPanelServers,
                                   QString()};
    if (!m_settings.vendorEndpoint.isEmpty())
        services.logoUrl = m_settings.vendorEndpoint + QStringLiteral("/api/logo.png");
    auto login = std::make_unique<LoginScreen>(std::move(services));
    LoginScreen *opened = login.get();
    connect(opened, &LoginScreen::signedIn, this, &AppContext::openShell, Qt::QueuedConnection);
    connect(opened, &LoginScreen::exitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
    m_navigator.replaceAll(std::move(login), kLoginView);
    QCoro::Task<> opening = opened->open();
}

QCoro::Task<> AppContext::openSeriesDetails(ContentItem series, PanelAccount account,
                                            QString profileId)
{
    qCInfo(lcApp) << "showing a series page";
    SeriesDetailScreen::Services services{
        m_panel, m_favorites, m_history,
        [this](ContentItem item, QString profile, QList<ContentItem> items, int index) {
            return openEpisode(std::move(item), std::move(profile), std::move(items), index);
        }};
    auto screen = std::make_unique<SeriesDetailScreen>(std::move(series), std::move(account),
                                                       std::move(profileId), std::move(services));
    SeriesDetailScreen *opened = screen.get();
    QCoro::Task<> closed = m_navigator.pushAndWait(std::move(screen), kSeriesView);
    QCoro::Task<> opening = opened->open();
    co_await std::move(closed);
}

QCoro::Task<> AppContext::openEpisode(ContentItem item, QString profileId, QList<ContentItem> items,
                                      int index)
{
    QCoro::Task<int> playing =
        openPlayer(std::move(item), std::move(profileId), std::move(items), index);
    const int endedOn = co_await std::move(playing);
    Q_UNUSED(endedOn);
}

QCoro::Task<int> AppContext::openPlayer(ContentItem item, QString profileId,
                                        QList<ContentItem> items, int index)
{
    // The writes start while the player runs; they are awaited before the caller resumes, so the
    // history it reads next holds the position reached. The player writes every little while
    // as an item plays: the finished ones are let go as new ones come.
    auto saves = std::make_shared<std::vector<QCoro::Task<bool>>>();
    PlayerScreen::Services services{
        [this](QString id) { return m_favorites.isFavorite(std::move(id)); },
        [this](ContentItem entry) { return m_favorites.toggleFavorite(std::move(entry)); },
        [this, saves](const ContentItem &entry, double position, double duration,
                      const QString &profile) {
            std::erase_if(*saves, [](const QCoro::Task<bool> &save) { return save.isReady(); });
            saves->push_back(m_history.saveProgress(entry, position, duration, profile));
        }};
    auto screen =
        std::make_unique<PlayerScreen>(std::move(item), std::move(profileId), std::move(items),
                                       index, std::move(services), m_engines.get(), &m_window);
    PlayerScreen *opened = screen.get();
    // Kept as it changes: the screen may be gone by the time this resumes.
    auto endedOn = std::make_shared<int>(index);
    connect(opened, &PlayerScreen::stateChanged, opened,
            [opened, endedOn] { *endedOn = opened->currentIndex(); });
    QCoro::Task<> closed = m_navigator.pushAndWait(std::move(screen), kPlayerView);
    startAfterFirstFrame(opened, &PlayerScreen::startPlayback);
    co_await std::move(closed);
    for (QCoro::Task<bool> &save : *saves) {
        const bool saved = co_await std::move(save);
        Q_UNUSED(saved);
    }
    // The engines shut down on their own threads meanwhile; what they freed goes back once
    // they are done.
    QTimer::singleShot(kEnginesGone, qApp, &MemoryPolicy::releaseFreed);
    const int last = *endedOn;
    co_return last;
}
