/*
 * Builds each screen with its services and decides which one follows which. The intro, the shell
 * and the sign-in screen replace the whole stack, and their signals lead from one to the next. The
 * series page and the player are pushed on top instead, as coroutines that resume their caller
 * when the screen closes. In each case the signals are connected before the navigator takes the
 * screen, and the screen's own work starts after that. The context is held by reference, so it
 * must outlive this object.
 */
#include "Routes.h"

#include "AppContext.h"
#include "platform/DiagnosticLog.h"
#include "platform/MemoryPolicy.h"
#include "player/PlayerScreen.h"
#include "screens/shell/MainShell.h"
#include "screens/shell/series/SeriesDetailScreen.h"
#include "screens/signin/IntroScreen.h"
#include "screens/signin/LoginScreen.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <vector>

namespace {

const QUrl kPlayerView(QStringLiteral("qrc:/qt/qml/Velmora/Player/PlayerScreenView.qml"));
const QUrl kIntroView(QStringLiteral("qrc:/qt/qml/Velmora/SignIn/IntroScreenView.qml"));
const QUrl kShellView(QStringLiteral("qrc:/qt/qml/Velmora/Shell/MainShellView.qml"));
const QUrl kLoginView(QStringLiteral("qrc:/qt/qml/Velmora/SignIn/LoginScreenView.qml"));
const QUrl kSeriesView(QStringLiteral("qrc:/qt/qml/Velmora/Shell/SeriesDetailScreenView.qml"));

// Time for a closed player's engines to stop their threads.
constexpr std::chrono::seconds kEnginesGone{3};

} // namespace

// The screen is the connection's context object, so `start` runs on the screen's thread even if
// the render thread emits frameSwapped, and is dropped if the screen is destroyed first. The
// connection is single-shot because the signal comes with every frame. Without a window there is
// no frame to wait for, and `start` runs at once.
template<typename ScreenType>
void Routes::startAfterFirstFrame(ScreenType *screen, void (ScreenType::*start)())
{
    if (auto *window = qobject_cast<QQuickWindow *>(m_app.window().window()))
        connect(window, &QQuickWindow::frameSwapped, screen, start, Qt::SingleShotConnection);
    else
        (screen->*start)();
}

Routes::Routes(AppContext &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{}

void Routes::openFirstScreen()
{
    QString introUrl;
    if (!m_app.settings().vendorEndpoint.isEmpty())
        introUrl = m_app.settings().vendorEndpoint + QStringLiteral("/api/intro.mp4");
    auto intro = std::make_unique<IntroScreen>(std::move(introUrl), m_app.engines(),
                                               [this] { return hasSavedAccount(); });
    // Taken before the move below leaves `intro` empty. From then on the navigator keeps the
    // screen alive, and this pointer only borrows it.
    IntroScreen *opened = intro.get();
    connect(opened, &IntroScreen::finished, this, [this](bool accountSaved) {
        if (accountSaved)
            openShell();
        else
            openLogin();
    });
    m_app.navigator()->replaceAll(std::move(intro), kIntroView);
    startAfterFirstFrame(opened, &IntroScreen::start);
}

// Reduces the saved account to a yes or no for the intro, which then reports the answer through
// its finished signal. The account itself is not passed on.
QCoro::Task<bool> Routes::hasSavedAccount()
{
    QCoro::Task<std::optional<PanelAccount>> reading = m_app.accounts().loadSavedAccount();
    const std::optional<PanelAccount> account = co_await std::move(reading);
    co_return account.has_value();
}

QString Routes::vendorLogoUrl() const
{
    const QString &vendor = m_app.settings().vendorEndpoint;
    return vendor.isEmpty() ? QString() : vendor + QStringLiteral("/api/logo.png");
}

void Routes::openShell()
{
    qCInfo(lcApp) << "showing the main shell";
    MainShell::Services services{m_app.panel(),
                                 m_app.vendor(),
                                 m_app.accounts(),
                                 m_app.profiles(),
                                 m_app.history(),
                                 m_app.favorites(),
                                 m_app.parental(),
                                 *m_app.messages(),
                                 m_app.clock(),
                                 vendorLogoUrl(),
                                 m_app.settings().placeholderImageEndpoint,
                                 &m_app.keyboard()};
    // The shell opens the player and series pages only through these callbacks, so it needs to
    // know neither the navigator nor the other screens. They capture this object, which must
    // therefore outlive the shell.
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
    // Queued, because openLogin() replaces the stack and so closes the shell: the code that
    // emitted the signal returns first, and the shell is not torn down in the middle of its own
    // call.
    connect(opened, &MainShell::signedOut, this, &Routes::openLogin, Qt::QueuedConnection);
    connect(opened, &MainShell::exitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
    m_app.navigator()->replaceAll(std::move(shell), kShellView);
    // QCoro tasks start running when they are called, and dropping the handle does not cancel
    // them. Loading therefore goes on after this function returns, with the shell already on the
    // stack.
    QCoro::Task<> opening = opened->open();
}

void Routes::openLogin()
{
    qCInfo(lcApp) << "showing the sign-in screen";
    LoginScreen::Services services{m_app.panel(),    m_app.vendor(),
                                   m_app.terms(),    *m_app.messages(),
                                   m_app.keyboard(), m_app.settings().builtInPanelServers,
                                   vendorLogoUrl()};
    auto login = std::make_unique<LoginScreen>(std::move(services));
    LoginScreen *opened = login.get();
    // Queued for the same reason as the shell's signals: openShell() closes this screen, which
    // must first finish the call that emitted signedIn.
    connect(opened, &LoginScreen::signedIn, this, &Routes::openShell, Qt::QueuedConnection);
    connect(opened, &LoginScreen::exitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
    m_app.navigator()->replaceAll(std::move(login), kLoginView);
    QCoro::Task<> opening = opened->open();
}

QCoro::Task<> Routes::openSeriesDetails(ContentItem series, PanelAccount account, QString profileId)
{
    qCInfo(lcApp) << "showing a series page";
    SeriesDetailScreen::Services services{
        m_app.panel(), m_app.favorites(), m_app.history(),
        [this](ContentItem item, QString profile, QList<ContentItem> items, int index) {
            return openEpisode(std::move(item), std::move(profile), std::move(items), index);
        }};
    auto screen = std::make_unique<SeriesDetailScreen>(std::move(series), std::move(account),
                                                       std::move(profileId), std::move(services));
    SeriesDetailScreen *opened = screen.get();
    // pushAndWait() runs up to its first wait straight away, so the page is on the stack before
    // open() is called. Awaiting it here instead would hold back open() until the page had closed.
    QCoro::Task<> closed = m_app.navigator()->pushAndWait(std::move(screen), kSeriesView);
    QCoro::Task<> opening = opened->open();
    co_await std::move(closed);
}

// Fits the player to the series page's callback, which expects a task without a result. It still
// waits for the player to close and its writes to end, so the page can read fresh history
// afterwards.
QCoro::Task<> Routes::openEpisode(ContentItem item, QString profileId, QList<ContentItem> items,
                                  int index)
{
    QCoro::Task<int> playing =
        openPlayer(std::move(item), std::move(profileId), std::move(items), index);
    const int endedOn = co_await std::move(playing);
    Q_UNUSED(endedOn);
}

QCoro::Task<int> Routes::openPlayer(ContentItem item, QString profileId, QList<ContentItem> items,
                                    int index)
{
    // The writes start while the player runs; they are awaited before the caller resumes, so the
    // history it reads next holds the position reached. The player writes every little while
    // as an item plays: the finished ones are let go as new ones come.
    auto saves = std::make_shared<std::vector<QCoro::Task<bool>>>();
    // The save callback shares the list with this coroutine, so the list stays valid whichever of
    // the two, screen or coroutine, goes first. Each call only starts a write and keeps its task,
    // so playback never waits for the store.
    PlayerScreen::Services services{
        [this](QString id) { return m_app.favorites().isFavorite(std::move(id)); },
        [this](ContentItem entry) { return m_app.favorites().toggleFavorite(std::move(entry)); },
        [this, saves](const ContentItem &entry, double position, double duration,
                      const QString &profile) {
            std::erase_if(*saves, [](const QCoro::Task<bool> &save) { return save.isReady(); });
            saves->push_back(m_app.history().saveProgress(entry, position, duration, profile));
        }};
    auto screen = std::make_unique<PlayerScreen>(std::move(item), std::move(profileId),
                                                 std::move(items), index, std::move(services),
                                                 &m_app.engines(), &m_app.window());
    PlayerScreen *opened = screen.get();
    // Kept as it changes: the screen may be gone by the time this resumes.
    auto endedOn = std::make_shared<int>(index);
    // The value starts at `index`, so a player opened on item 2 that never changes state reports
    // 2, and one that moves on to item 4 reports 4. The screen is also the context object, so the
    // connection ends with it.
    connect(opened, &PlayerScreen::stateChanged, opened,
            [opened, endedOn] { *endedOn = opened->currentIndex(); });
    QCoro::Task<> closed = m_app.navigator()->pushAndWait(std::move(screen), kPlayerView);
    startAfterFirstFrame(opened, &PlayerScreen::startPlayback);
    co_await std::move(closed);
    // The navigator calls the screen's close() before it finishes the future awaited above, so a
    // write started while closing is already in this list. A failed write is ignored: the caller
    // still gets its index.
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
