#include "UiTrace.h"

#include "Navigator.h"
#include "platform/DiagnosticLog.h"
#include "screens/kit/Messages.h"
#include "screens/kit/Screen.h"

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
    if (Screen *top = m_navigator.top())
        qCDebug(lcTrace).noquote() << "screen" << top->metaObject()->className();
}

void UiTrace::messageShown()
{
    qCDebug(lcTrace).noquote() << QStringLiteral("message \"%1\"").arg(m_messages.text());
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
