#include "UiTrace.h"

#include "Navigator.h"
#include "platform/DiagnosticLog.h"
#include "player/PlayerScreen.h"
#include "screens/browsing/MainShell.h"
#include "screens/components/Messages.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <ctime>

namespace {

// A tick every millisecond: a tick later than a frame (16 ms) is a stall someone would see.
constexpr std::chrono::milliseconds kTick{1};
constexpr qint64 kStallNs = 17'000'000;

std::chrono::nanoseconds threadCpu()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    return {};
#endif
}

} // namespace

UiTrace::UiTrace(QQuickWindow *window, Navigator &navigator, Messages &messages, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_navigator(navigator)
    , m_messages(messages)
{
    connect(&messages, &Messages::messageChanged, this, &UiTrace::messageShown);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &UiTrace::focusChanged);
    connect(&navigator, &Navigator::pushed, this, &UiTrace::topChanged);
    connect(&navigator, &Navigator::popped, this, &UiTrace::topChanged);
    connect(&navigator, &Navigator::replacedAll, this, &UiTrace::topChanged);

    // Start-up is measured to the first picture on screen.
    connect(
        window, &QQuickWindow::frameSwapped, this, [] { qCDebug(lcTrace) << "first frame"; },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));

    m_ticks.setTimerType(Qt::PreciseTimer);
    m_ticks.setInterval(kTick);
    connect(&m_ticks, &QTimer::timeout, this, &UiTrace::tick);
    m_sinceTick.start();
    m_cpuAtTick = threadCpu();
    m_ticks.start();
    topChanged();
}

bool UiTrace::enabled()
{
    return lcTrace().isDebugEnabled();
}

QString UiTrace::accessibleNameOf(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        QQmlContext *context = qmlContext(at);
        if (!context)
            continue;
        const QString name =
            QQmlProperty(at, QStringLiteral("Accessible.name"), context).read().toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void UiTrace::focusChanged()
{
    // Two cards of one title in two rails are two lines: the item tells them apart.
    QQuickItem *item = m_window->activeFocusItem();
    const QString name = accessibleNameOf(item);
    if (name.isEmpty() || item == m_lastFocus)
        return;
    m_lastFocus = item;
    qCDebug(lcTrace).noquote() << QStringLiteral("focus \"%1\"").arg(name);
    // A ticked choice says so, as a screen reader would: a track menu's current track.
    if (QQmlContext *context = qmlContext(item);
        context &&
        QQmlProperty(item, QStringLiteral("Accessible.checked"), context).read().toBool())
        qCDebug(lcTrace).noquote() << QStringLiteral("checked \"%1\"").arg(name);
}

void UiTrace::topChanged()
{
    Screen *top = m_navigator.top();
    if (!top)
        return;
    qCDebug(lcTrace).noquote() << "screen" << top->metaObject()->className();
    if (auto *shell = qobject_cast<MainShell *>(top))
        followShell(shell);
    auto *player = qobject_cast<PlayerScreen *>(top);
    if (player == m_player)
        return;
    disconnect(m_playerState);
    disconnect(m_playerPosition);
    m_player = player;
    m_lastPlayer.clear();
    if (!player)
        return;
    m_playerState = connect(player, &PlayerScreen::stateChanged, this, &UiTrace::playerChanged);
    m_playerPosition =
        connect(player, &PlayerScreen::positionChanged, this, &UiTrace::playerChanged);
    playerChanged();
}

// One line per change of what a viewer reads on the player: title, loading, position.
void UiTrace::playerChanged()
{
    if (!m_player)
        return;
    const QString title = m_player->currentItem().title();
    QString line;
    if (!m_player->playbackError().isEmpty())
        line = QStringLiteral("player \"%1\" failed").arg(title);
    else if (m_player->loading())
        line = QStringLiteral("player \"%1\" loading").arg(title);
    else if (m_player->isLive())
        line = QStringLiteral("player \"%1\" live").arg(title);
    else
        line = QStringLiteral("player \"%1\" at %2").arg(title, m_player->positionText());
    if (line == m_lastPlayer)
        return;
    m_lastPlayer = line;
    qCDebug(lcTrace).noquote() << line;
}

void UiTrace::messageShown()
{
    qCDebug(lcTrace).noquote() << QStringLiteral("message \"%1\"").arg(m_messages.text());
}

void UiTrace::followShell(MainShell *shell)
{
    if (shell == m_shell)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_shellConnections))
        disconnect(connection);
    m_shell = shell;
    m_shellConnections = {
        connect(shell, &MainShell::loadingChanged, this, &UiTrace::shellChanged),
        connect(shell, &MainShell::catalogueChanged, this, &UiTrace::catalogueSet),
        connect(shell->settings(), &SettingsScreen::accountChanged, this,
                &UiTrace::accountChanged)};
    shellChanged();
}

// Loading, or the lists the home page draws from once loaded: a list that failed is empty here.
void UiTrace::shellChanged()
{
    if (!m_shell)
        return;
    if (m_shell->isLoading()) {
        qCDebug(lcTrace).noquote() << "shell loading";
        return;
    }
    HomeFeed *home = m_shell->home();
    qCDebug(lcTrace).noquote()
        << QStringLiteral("shell shown: %1 slides, %2 events, %3 watching, %4 movies, %5 series, "
                          "%6 movie categories, %7 series categories, %8 live categories")
               .arg(home->featuredSlides()->count())
               .arg(home->upcomingEvents()->count())
               .arg(home->continueWatching()->count())
               .arg(home->firstMovieCategoryItems()->count())
               .arg(home->firstSeriesCategoryItems()->count())
               // Without the synthetic "all" chip each browser starts with.
               .arg(std::max(0, m_shell->movieBrowser()->categories()->count() - 1))
               .arg(std::max(0, m_shell->seriesBrowser()->categories()->count() - 1))
               .arg(std::max(0, m_shell->liveBrowser()->categories()->count() - 1));
}

// The moment the shell swaps in the lists of a load, all in one update: the pages rebuild what
// they show from them.
void UiTrace::catalogueSet()
{
    qCDebug(lcTrace).noquote() << "shell lists set";
}

// Where the settings page's account section stands: its rows, its spinner or its failure.
void UiTrace::accountChanged()
{
    if (!m_shell)
        return;
    switch (m_shell->settings()->accountState()) {
    case AccountStatus::Loading:
        qCDebug(lcTrace).noquote() << "account loading";
        break;
    case AccountStatus::Shown:
        qCDebug(lcTrace).noquote() << "account shown";
        break;
    case AccountStatus::Failed:
        qCDebug(lcTrace).noquote() << "account failed";
        break;
    }
}

void UiTrace::tick()
{
    const qint64 gap = m_sinceTick.nsecsElapsed();
    const std::chrono::nanoseconds cpu = threadCpu();
    const std::chrono::nanoseconds busy = cpu - m_cpuAtTick;
    m_sinceTick.start();
    m_cpuAtTick = cpu;
    // Busy is the UI thread's own work in the gap: on a loaded machine a thread can be late
    // only because it waited for a core.
    if (gap > kStallNs)
        qCDebug(lcTrace).noquote() << QStringLiteral("stall %1 ms, busy %2 ms")
                                          .arg(double(gap) / 1e6 - 1, 0, 'f', 1)
                                          .arg(double(busy.count()) / 1e6, 0, 'f', 1);
}
