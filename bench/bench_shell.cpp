// The main shell's catalogue load, drawn: a 1280x720 window with MainShellView.qml over a shell
// whose first movie and first series categories hold 10,000 and then 100,000 items each, the
// panel played by the fake server on loopback with every answer prepared before the clock runs.
// Per load (the benchmark's time: from open() to the first frame drawn without the loading view):
//   max_ui_stall_ms     the largest lateness of a 1 ms timer on the UI thread, from open() until
//                       250 ms after the home page was drawn (goal: 16 ms at most)
//   max_frame_gap_ms    the largest gap between two drawn frames over the same window; a tiny
//                       item animates all along so a frame is always due
//   answer_to_drawn_ms  from the end of the panel's last answer to the first frame drawn once
//                       the loading view has gone with the rails filled
// Then the first movie category's rail is scrolled to its end, in jumps and then card by card:
//   delegates_alive     the most poster cards that existed in that row after any frame; more
//                       than 100 fails the run (only the visible cards may exist)
//   scroll_max_stall_ms the UI thread's largest lateness while scrolling
// BENCH_TRACE=1 prints, in ms since open(), every stall above 16 ms, when each answer left the
// server, every frame synchronised, and when each list the shell sets was reset and the view had
// dealt with it.
//
//   cmake --build build/dev --target bench_shell
//   QT_QPA_PLATFORM=offscreen build/dev/bin/bench_shell --benchmark_counters_tabular=true
#include "DrawnShellBench.h"
#include "ShellRig.h"
#include "platform/MemoryPolicy.h"
#include "screens/kit/EmbeddedFonts.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <mutex>

Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

namespace {

using namespace DrawnShellBench;
// Not the wall clock the shell reads.
using DrawnShellBench::Clock;

constexpr int kSettleMs = 250;
constexpr int kMaxDelegates = 100;

// Every answer of a load, built once per catalogue size: a QJsonDocument of 100,000 rows built
// inside the handler would be counted as the server's time.
struct Answers
{
    QByteArray accountInfo;
    QByteArray vodCategories;
    QByteArray seriesCategories;
    QByteArray liveCategories;
    QByteArray events;
    QByteArray movies;
    QByteArray series;
    QByteArray vodInfo;
    QByteArray seriesInfo;
    QByteArray bootstrap;
    int rows = 0;
};

// Ratings spread over 0.0 to 9.9 so sorting by rating moves nearly every row.
QByteArray ratingOf(int id)
{
    return QByteArray::number((id * 37 % 100) / 10.0, 'f', 1);
}

QByteArray moviesAnswer(int rows)
{
    QByteArray out;
    out.reserve(qsizetype(rows) * 180);
    out += '[';
    for (int id = 1; id <= rows; ++id) {
        if (id > 1)
            out += ',';
        const QByteArray n = QByteArray::number(id);
        out += "{\"stream_id\":" + n + ",\"name\":\"Película " + n +
               "\",\"rating\":" + ratingOf(id) + ",\"stream_icon\":\"" + kNoArtwork +
               "\",\"container_extension\":\"mp4\",\"added\":\"" +
               QByteArray::number(1700000000 + id) + "\"}";
    }
    out += ']';
    return out;
}

QByteArray seriesAnswer(int rows)
{
    QByteArray out;
    out.reserve(qsizetype(rows) * 120);
    out += '[';
    for (int id = 1; id <= rows; ++id) {
        if (id > 1)
            out += ',';
        const QByteArray n = QByteArray::number(id);
        out += "{\"series_id\":" + n + ",\"name\":\"Serie " + n + "\",\"rating\":" + ratingOf(id) +
               ",\"cover\":\"" + kNoArtwork + "\",\"last_modified\":\"" +
               QByteArray::number(1700000000 + id) + "\"}";
    }
    out += ']';
    return out;
}

const Answers &answersFor(int rows)
{
    static Answers current;
    if (current.rows == rows)
        return current;
    current = Answers();
    malloc_trim(0);
    const QByteArray expires = QByteArray::number(ShellRig::kNow.addYears(1).toSecsSinceEpoch());
    current.accountInfo = "{\"user_info\":{\"username\":\"U\",\"password\":\"P\",\"auth\":1,"
                          "\"status\":\"Active\",\"exp_date\":\"" +
                          expires + "\"}}";
    current.vodCategories = "[{\"category_id\":\"10\",\"category_name\":\"Estrenos\"},"
                            "{\"category_id\":\"11\",\"category_name\":\"Drama\"}]";
    current.seriesCategories = "[{\"category_id\":\"20\",\"category_name\":\"Series Top\"}]";
    current.liveCategories = "[{\"category_id\":\"1\",\"category_name\":\"Noticias\"},"
                             "{\"category_id\":\"3\",\"category_name\":\"EVENTOS PPV\"}]";
    // Within the half hour after the rig's fixed clock (20:40), so the events rail shows.
    current.events = "[{\"stream_id\":31,\"name\":\"Final 20:50\"},"
                     "{\"stream_id\":32,\"name\":\"Semifinal 21:05\"}]";
    current.movies = moviesAnswer(rows);
    current.series = seriesAnswer(rows);
    current.vodInfo =
        QByteArray("{\"info\":{\"backdrop_path\":[\"") + kNoArtwork + "\"],\"plot\":\"\"}}";
    current.seriesInfo = QByteArray("{\"info\":{\"cover\":\"") + kNoArtwork + "\"}}";
    current.bootstrap = "{\"status\":\"fail\"}";
    current.rows = rows;
    return current;
}

// When each answer left the handler (server threads), for the trace and the last-answer mark.
class AnswerLog
{
public:
    void reset(Clock::time_point origin)
    {
        const std::lock_guard lock(m_mutex);
        m_origin = origin;
        m_entries.clear();
        m_last = {};
    }
    void answered(const QString &what)
    {
        const Clock::time_point at = Clock::now();
        const std::lock_guard lock(m_mutex);
        m_entries.append({at, what});
        m_last = std::max(m_last, at);
    }
    Clock::time_point last() const
    {
        const std::lock_guard lock(m_mutex);
        return m_last;
    }
    int count() const
    {
        const std::lock_guard lock(m_mutex);
        return int(m_entries.size());
    }
    void print() const
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &[at, what] : m_entries)
            std::fprintf(stderr, "  %8.1f answered %s\n", msBetween(m_origin, at),
                         qPrintable(what));
    }

private:
    mutable std::mutex m_mutex;
    Clock::time_point m_origin;
    Clock::time_point m_last;
    QList<QPair<Clock::time_point, QString>> m_entries;
};

void collectRows(QQuickItem *item, QList<QQuickItem *> &rows)
{
    if (item->objectName() == u"railRow")
        rows.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectRows(child, rows);
}

// The row of the rail drawing `model`.
QQuickItem *rowShowing(QQuickItem *root, QObject *model)
{
    QList<QQuickItem *> rows;
    collectRows(root, rows);
    for (QQuickItem *row : rows) {
        if (row->property("model").value<QObject *>() == model)
            return row;
    }
    return nullptr;
}

// One drawn shell over a fresh rig serving `answers`.
class DrawnShell
{
public:
    explicit DrawnShell(const Answers &answers)
    {
        rig.server.serve("/player_api.php", [this, &answers](const FakePanelServer::Request &r) {
            return answer(answers, r);
        });
        rig.server.serve(
            "/api/app_bootstrap.php", [this, &answers](const FakePanelServer::Request &) {
                FakePanelServer::Reply reply = FakePanelServer::Reply::json(answers.bootstrap);
                log.answered(QStringLiteral("bootstrap"));
                return reply;
            });
        if (!awaitTask(rig.accounts.saveAccount(rig.account())))
            return;
        shell = rig.makeShell();

        window = std::make_unique<ShellWindow>(shell.get());
        if (!window->loaded)
            return;
        QQuickView *view = window->view.get();

        // Armed once the loading view has gone with the rails filled; the next frame synchronised
        // after that is the home page drawn.
        QObject::connect(shell.get(), &MainShell::loadingChanged, view, [this] {
            if (!shell->isLoading() && railsFilled())
                m_armed = true;
        });
        QObject::connect(
            view, &QQuickWindow::afterSynchronizing, view,
            [this] {
                if (m_armed.load())
                    m_synced = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            view, &QQuickWindow::frameSwapped, view,
            [this] {
                if (m_synced.load() && !m_drawn.load()) {
                    m_drawnAt = Clock::now();
                    m_drawn = true;
                }
            },
            Qt::DirectConnection);
        if (tracing())
            traceLists();
        ready = spinUntil([this] { return window->probe->frames() > 2; }, 10000);
    }

    ~DrawnShell()
    {
        // The view reads the shell, and the shell the rig's services.
        window.reset();
        shell.reset();
    }

    bool railsFilled() const
    {
        return shell->home()->firstMovieCategoryItems()->count() > 0 &&
               shell->home()->firstSeriesCategoryItems()->count() > 0;
    }
    bool drawn() const { return m_drawn.load(); }
    Clock::time_point drawnAt() const { return m_drawnAt; }

    // Before the rig: the server's threads write to it until the rig has gone.
    AnswerLog log;
    ShellRig rig;
    std::unique_ptr<MainShell> shell;
    std::unique_ptr<ShellWindow> window;
    Clock::time_point origin;
    bool ready = false;

private:
    // How long the view takes over each list the shell sets: connected after the view's own
    // handlers, so a reset's end is marked once the view has dealt with it.
    void traceLists()
    {
        const auto now = [this] { return msBetween(origin, Clock::now()); };
        const QList<QPair<const char *, ContentListModel *>> lists{
            {"first movies", shell->home()->firstMovieCategoryItems()},
            {"movie browser", shell->movieBrowser()->items()},
            {"first series", shell->home()->firstSeriesCategoryItems()},
            {"series browser", shell->seriesBrowser()->items()},
            {"top movies", shell->home()->topRatedMovies()},
            {"top series", shell->home()->topRatedSeries()},
            {"events", shell->home()->upcomingEvents()}};
        for (const auto &[name, list] : lists) {
            QObject::connect(
                list, &QAbstractItemModel::modelAboutToBeReset, window->view.get(),
                [now, name = name] { std::fprintf(stderr, "  %8.1f reset %s\n", now(), name); });
            QObject::connect(list, &QAbstractItemModel::modelReset, window->view.get(),
                             [now, name = name] {
                                 std::fprintf(stderr, "  %8.1f reset %s done\n", now(), name);
                             });
        }
        FeaturedSlideListModel *slides = shell->home()->featuredSlides();
        QObject::connect(slides, &QAbstractItemModel::modelAboutToBeReset, window->view.get(),
                         [now] { std::fprintf(stderr, "  %8.1f reset slides\n", now()); });
        QObject::connect(slides, &QAbstractItemModel::modelReset, window->view.get(),
                         [now] { std::fprintf(stderr, "  %8.1f reset slides done\n", now()); });
        QObject::connect(slides, &QAbstractItemModel::rowsInserted, window->view.get(),
                         [now] { std::fprintf(stderr, "  %8.1f slides inserted\n", now()); });
        QObject::connect(shell.get(), &MainShell::catalogueChanged, window->view.get(),
                         [now] { std::fprintf(stderr, "  %8.1f lists set\n", now()); });
        QObject::connect(
            window->view.get(), &QQuickWindow::beforeSynchronizing, window->view.get(),
            [now] { std::fprintf(stderr, "  %8.1f frame\n", now()); }, Qt::DirectConnection);
    }

    FakePanelServer::Reply answer(const Answers &answers, const FakePanelServer::Request &request)
    {
        const QUrlQuery query(QString::fromUtf8(request.query));
        const QString action = query.queryItemValue(QStringLiteral("action"));
        const QString category = query.queryItemValue(QStringLiteral("category_id"));
        QByteArray body = "[]";
        if (action.isEmpty())
            body = answers.accountInfo;
        else if (action == u"get_vod_categories")
            body = answers.vodCategories;
        else if (action == u"get_series_categories")
            body = answers.seriesCategories;
        else if (action == u"get_live_categories")
            body = answers.liveCategories;
        else if (action == u"get_live_streams" && category == u"3")
            body = answers.events;
        else if (action == u"get_vod_streams" && category == u"10")
            body = answers.movies;
        else if (action == u"get_series" && category == u"20")
            body = answers.series;
        else if (action == u"get_vod_info")
            body = answers.vodInfo;
        else if (action == u"get_series_info")
            body = answers.seriesInfo;
        FakePanelServer::Reply reply = FakePanelServer::Reply::json(body);
        log.answered(action.isEmpty() ? QStringLiteral("account info") : action);
        return reply;
    }

    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_synced{false};
    std::atomic<bool> m_drawn{false};
    Clock::time_point m_drawnAt;
};

struct LoadFigures
{
    double seconds = 0;
    double stallMs = 0;
    double frameGapMs = 0;
    double answerToDrawnMs = 0;
    int movies = 0;
    int answers = 0;
};

// open() until the home page is drawn, then the settling time after it.
std::optional<LoadFigures> load(DrawnShell &drawn)
{
    drawn.origin = Clock::now();
    drawn.log.reset(drawn.origin);
    drawn.window->probe->start(drawn.origin);
    QCoro::Task<> opening = drawn.shell->open();
    awaitTask(std::move(opening), 120000);
    const bool shown = spinUntil([&] { return drawn.drawn(); }, 10000);
    const Clock::time_point end = drawn.drawnAt();
    spinFor(kSettleMs);
    drawn.window->probe->stop();
    if (!shown)
        return std::nullopt;
    if (tracing()) {
        drawn.log.print();
        std::fprintf(stderr, "  %8.1f home page drawn\n", msBetween(drawn.origin, end));
    }
    LoadFigures figures;
    figures.seconds = std::chrono::duration<double>(end - drawn.origin).count();
    figures.stallMs = drawn.window->probe->maxStallMs();
    figures.frameGapMs = drawn.window->probe->maxFrameGapMs();
    figures.answerToDrawnMs = msBetween(drawn.log.last(), end);
    figures.movies = drawn.shell->home()->firstMovieCategoryItems()->count();
    figures.answers = drawn.log.count();
    return figures;
}

struct ScrollFigures
{
    int mostCards = 0;
    double stallMs = 0;
    bool reachedEnd = false;
};

// The first movie category's row: jumps to its end, then back card by card for a while.
std::optional<ScrollFigures> scroll(DrawnShell &drawn)
{
    QQuickItem *row = rowShowing(drawn.window->view->contentItem(),
                                 drawn.shell->home()->firstMovieCategoryItems());
    if (!row)
        return std::nullopt;
    ScrollFigures figures;
    const auto settle = [&] {
        drawn.window->nextFrame();
        // Cards that left the view go with a deferred delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        figures.mostCards = std::max(figures.mostCards, cardsIn(row));
    };
    const auto farEnd = [&] {
        return row->property("originX").toReal() + row->property("contentWidth").toReal() -
               row->width();
    };
    drawn.window->probe->start(Clock::now());
    constexpr int kJumps = 40;
    for (int step = 1; step <= kJumps; ++step) {
        row->setProperty("contentX", farEnd() * step / kJumps);
        settle();
    }
    // The content width is an estimate until the last cards exist.
    for (int tries = 0; tries < 10 && !row->property("atXEnd").toBool(); ++tries) {
        row->setProperty("contentX", farEnd());
        settle();
    }
    figures.reachedEnd = row->property("atXEnd").toBool();
    for (int step = 0; step < 100; ++step) {
        row->setProperty("contentX", row->property("contentX").toReal() - 110);
        settle();
    }
    drawn.window->probe->stop();
    figures.stallMs = drawn.window->probe->maxStallMs();
    if (tracing())
        std::fprintf(stderr, "  scrolled: %d cards at most, end reached %d, count %d\n",
                     figures.mostCards, int(figures.reachedEnd), row->property("count").toInt());
    return figures;
}

void BM_ShellLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const Answers &answers = answersFor(rows);
    double worstStall = 0;
    double worstFrameGap = 0;
    double worstAnswerToDrawn = 0;
    double worstScrollStall = 0;
    int mostCards = 0;
    // One load first, not measured: the first view of a process loads and compiles its types.
    {
        DrawnShell warmUp(answers);
        if (!warmUp.ready || !load(warmUp)) {
            state.SkipWithError("the shell was not drawn");
            return;
        }
    }
    for (auto _ : state) {
        auto drawn = std::make_unique<DrawnShell>(answers);
        if (!drawn->ready) {
            state.SkipWithError("the view did not load");
            return;
        }
        const std::optional<LoadFigures> figures = load(*drawn);
        if (!figures) {
            state.SkipWithError("the home page was not drawn in time");
            return;
        }
        if (figures->movies != rows) {
            state.SkipWithError("the first movie category is incomplete");
            return;
        }
        state.SetIterationTime(figures->seconds);
        worstStall = std::max(worstStall, figures->stallMs);
        worstFrameGap = std::max(worstFrameGap, figures->frameGapMs);
        worstAnswerToDrawn = std::max(worstAnswerToDrawn, figures->answerToDrawnMs);

        const std::optional<ScrollFigures> scrolled = scroll(*drawn);
        if (!scrolled) {
            state.SkipWithError("no row shows the first movie category");
            return;
        }
        mostCards = std::max(mostCards, scrolled->mostCards);
        worstScrollStall = std::max(worstScrollStall, scrolled->stallMs);
        if (!scrolled->reachedEnd) {
            state.SkipWithError("the row never reached its end");
            return;
        }
        // Freeing 100,000-item lists and a view is not what is measured.
        drawn.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        malloc_trim(0);
    }
    state.counters["max_ui_stall_ms"] = worstStall;
    state.counters["max_frame_gap_ms"] = worstFrameGap;
    state.counters["answer_to_drawn_ms"] = worstAnswerToDrawn;
    state.counters["delegates_alive"] = mostCards;
    state.counters["scroll_max_stall_ms"] = worstScrollStall;
    if (mostCards == 0)
        state.SkipWithError("no poster card found in the row");
    else if (mostCards > kMaxDelegates)
        state.SkipWithError("the row made cards for more than what is visible");
}

} // namespace

// Each figure is the worst of three fresh shells and views.
BENCHMARK(BM_ShellLoad)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the player does at start-up.
    MemoryPolicy::apply();
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(&quietHandler);
    EmbeddedFonts::ensureLoaded();
    QGuiApplication::setFont(QFont(EmbeddedFonts::textFamily()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
