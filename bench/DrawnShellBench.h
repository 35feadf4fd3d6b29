#pragma once

// What the benchmarks of the drawn shell share: the UI thread's stall probe, event-loop helpers,
// poster cards counted in a view, and MainShellView.qml loaded offscreen with pictures that fail
// at once.

#include "screens/kit/Artwork.h"
#include "screens/shell/MainShell.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace DrawnShellBench {

using Clock = std::chrono::steady_clock;

inline bool tracing()
{
    static const bool on = qEnvironmentVariableIsSet("BENCH_TRACE");
    return on;
}

inline double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Artwork on a closed port: refused at once, so no picture traffic competes with the load.
inline constexpr char kNoArtworkHost[] = "http://127.0.0.1:1";
inline constexpr char kNoArtwork[] = "http://127.0.0.1:1/p.jpg";

// The UI thread's own CPU time so far.
inline std::chrono::nanoseconds uiThreadCpu()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The UI thread's lateness (a 1 ms precise timer) and the gaps between drawn frames. Of each
// lateness it also keeps the CPU time the UI thread spent in it: on a loaded machine a thread
// that waits for a core is late without working, and only work is ours to remove.
class StallProbe
{
public:
    explicit StallProbe(QQuickWindow *window)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        // Direct: with a threaded render loop the signal comes from the render thread.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const qint64 now = Clock::now().time_since_epoch().count();
                const qint64 previous = m_lastFrame.exchange(now);
                if (m_running.load() && previous != 0) {
                    qint64 worst = m_worstFrame.load();
                    while (now - previous > worst &&
                           !m_worstFrame.compare_exchange_weak(worst, now - previous)) {
                    }
                }
                m_frames.fetch_add(1);
            },
            Qt::DirectConnection);
    }

    void start(Clock::time_point origin)
    {
        m_origin = origin;
        m_lastTick = Clock::now();
        m_lastCpu = uiThreadCpu();
        m_worstTick = {};
        m_worstBusy = {};
        m_worstFrame = 0;
        m_lastFrame = 0;
        m_running = true;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
        m_running = false;
    }

    double maxStallMs() const
    {
        return std::max(0.0, std::chrono::duration<double, std::milli>(m_worstTick).count() - 1);
    }
    // The most CPU time the UI thread spent between two ticks.
    double maxBusyMs() const
    {
        return std::chrono::duration<double, std::milli>(m_worstBusy).count();
    }
    double maxFrameGapMs() const { return double(m_worstFrame.load()) / 1e6; }
    int frames() const { return m_frames.load(); }

private:
    void tick()
    {
        const Clock::time_point now = Clock::now();
        const std::chrono::nanoseconds cpu = uiThreadCpu();
        const Clock::duration gap = now - m_lastTick;
        const std::chrono::nanoseconds busy = cpu - m_lastCpu;
        if (tracing() && gap > std::chrono::milliseconds(17))
            std::fprintf(stderr, "  %8.1f stall of %.1f ms ends (UI thread busy %.1f ms)\n",
                         msBetween(m_origin, now),
                         std::chrono::duration<double, std::milli>(gap).count() - 1,
                         std::chrono::duration<double, std::milli>(busy).count());
        m_worstTick = std::max(m_worstTick, gap);
        m_worstBusy = std::max(m_worstBusy, busy);
        m_lastTick = now;
        m_lastCpu = cpu;
    }

    QTimer m_timer;
    Clock::time_point m_origin;
    Clock::time_point m_lastTick;
    Clock::duration m_worstTick{};
    std::chrono::nanoseconds m_lastCpu{};
    std::chrono::nanoseconds m_worstBusy{};
    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_lastFrame{0};
    std::atomic<qint64> m_worstFrame{0};
    std::atomic<int> m_frames{0};
};

// Turns the event loop until `done` holds; false after `timeoutMs`. The loop sleeps between
// events (a timer wakes it every 2 ms at least): a loop that polls would keep a core busy that
// the threads under measure need.
template<typename Predicate> bool spinUntil(Predicate done, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QTimer wake;
    wake.start(2);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline void spinFor(int ms)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    spinUntil([&] { return Clock::now() >= until; }, ms + 1000);
}

inline bool isPosterCard(const QObject *object)
{
    for (const QMetaObject *type = object->metaObject(); type; type = type->superClass()) {
        if (QByteArrayView(type->className()).startsWith("PosterCard"))
            return true;
    }
    return false;
}

// The poster cards in a view's delegates (each a card, or a cell holding one).
inline int cardsIn(QQuickItem *view)
{
    auto *content = view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return 0;
    int cards = 0;
    const QList<QQuickItem *> children = content->childItems();
    for (QQuickItem *child : children) {
        const QList<QQuickItem *> inside = child->childItems();
        cards += isPosterCard(child)
                     ? 1
                     : int(std::count_if(inside.begin(), inside.end(), isPosterCard));
    }
    return cards;
}

// The delegates a view has made (items with a row index among its content).
inline int cellsIn(QQuickItem *view)
{
    auto *content = view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return 0;
    const QList<QQuickItem *> children = content->childItems();
    return int(std::count_if(children.begin(), children.end(), [](const QQuickItem *child) {
        return child->metaObject()->indexOfProperty("index") >= 0;
    }));
}

// A tiny item that never stops moving: a frame is always due, so the gaps between frames show
// every stall of the UI thread.
inline constexpr char kHeartbeat[] = R"(
import QtQuick
Rectangle {
    width: 2
    height: 2
    color: "#01ffffff"
    NumberAnimation on x { from: 0; to: 6; duration: 500; loops: Animation.Infinite }
}
)";

// MainShellView.qml over `shell` in a 1280x720 window, shown, with the heartbeat and the probe.
class ShellWindow
{
public:
    explicit ShellWindow(MainShell *shell)
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Every card's picture fails on each rung of its ladder; thousands of warnings written
        // on the UI thread would be measured too.
        view->engine()->setOutputWarningsToStandardError(false);
        const int artworkType = qmlTypeId("Velmora.Kit", 1, 0, "Artwork");
        if (auto *artwork = view->engine()->singletonInstance<Artwork *>(artworkType)) {
            artwork->setImageProxyEndpoint(QString::fromLatin1(kNoArtworkHost));
            artwork->setPlaceholderImageEndpoint(QString::fromLatin1(kNoArtworkHost));
        }
        view->setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(shell)}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Shell/MainShellView.qml")));
        if (view->status() != QQuickView::Ready) {
            for (const QQmlError &error : view->errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            return;
        }
        QQmlComponent heartbeat(view->engine());
        heartbeat.setData(kHeartbeat, QUrl());
        m_heartbeat.reset(qobject_cast<QQuickItem *>(heartbeat.create()));
        if (m_heartbeat)
            m_heartbeat->setParentItem(view->contentItem());
        view->resize(1280, 720);
        probe = std::make_unique<StallProbe>(view.get());
        view->show();
        loaded = true;
    }

    ~ShellWindow()
    {
        m_heartbeat.reset();
        view.reset();
    }

    // Waits for the next frame; false when none comes within 2 s.
    bool nextFrame() const
    {
        const int before = probe->frames();
        return spinUntil([&] { return probe->frames() > before; }, 2000);
    }

    std::unique_ptr<QQuickView> view;
    std::unique_ptr<StallProbe> probe;
    bool loaded = false;

private:
    std::unique_ptr<QQuickItem> m_heartbeat;
};

// Keeps what the network stack says about refused pictures off the UI thread's time; with
// BENCH_TRACE the other warnings (a failed request, say) are printed.
inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg ||
        (tracing() && type == QtWarningMsg && !message.contains(u"Image")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace DrawnShellBench
