// Browsing the whole catalogue, drawn: a 1280x720 window with MainShellView.qml over a shell whose
// panel (the fake server on loopback, every answer prepared before the clock runs) holds 20,000
// channels, 300,000 movies and 100,000 series with Spanish-like titles. The shell opens with small
// first categories; then, each the worst of three fresh shells and views:
//
// BM_MovieGrid: the movie browser's "Todas" chip answered with the 300,000 movies, held as the
// shell holds them and shown in the poster grid.
//   max_ui_stall_ms   the largest lateness of a 1 ms timer on the UI thread, from the chip until
//                     250 ms after the full grid was drawn (goal: 16 ms at most)
//   max_ui_busy_ms    the most CPU time the UI thread spent within one such lateness: on a
//                     machine whose cores are busy elsewhere a lateness may be a wait for a core
//   max_frame_gap_ms  the largest gap between two drawn frames meanwhile (an item animates all
//                     along, so a frame is always due)
//   answer_to_drawn_ms from the end of the panel's answer to the first frame with the full grid
//   first_frame_cards the poster cards in that frame (a page of cards is made over a few frames)
//   drawn_to_all_cards_ms from that frame until every cell of the grid held its card
//   cells             the grid's cells (delegates) once settled; scroll_cells the most after any
//                     frame while the grid is scrolled to its end in jumps and back row by row
//                     (more than 100 fails the run: only the visible cells may exist)
//   scroll_max_stall_ms, scroll_max_busy_ms the same while scrolling
//   rss_mb            resident memory the chip added, grid and list together (malloc_trim'd);
//                     list_mb is the same answer fetched and held without a view, so the grid's
//                     own share is about the difference
//
// BM_SearchCatalogue: the search page's first visit, which fetches the three whole lists at once
// and builds the search index, then a query typed into the field one key at a time.
//   max_ui_stall_ms, max_ui_busy_ms, max_frame_gap_ms  as above, from the visit until 250 ms
//                     after the page was drawn ready for typing (goal: 16 ms at most)
//   answer_to_ready_ms from the end of the last answer to the first frame drawn ready
//   key_<query>_ms    the last key of <query>: from the field's new text until its handlers
//                     returned (search, results model reset, the grid's new cards);
//                     key_..._frame_ms until the next frame was drawn. typing_max_stall_ms,
//                     typing_max_busy_ms: the UI thread's largest lateness over every key typed
// dropped_answers counts runs made again because an answer was cut short on the way (see
// kAttempts). The summary at the end prints these figures to paste. BENCH_TRACE=1 prints, in ms
// since each measure began, every stall above 16 ms, every answer, when the movie list was set
// and drawn, each key, and the shell's warnings.
//
//   cmake --build --preset ci --target bench_browse
//   QT_QPA_PLATFORM=offscreen build/ci/bin/bench_browse
#include "DrawnShellBench.h"
#include "GeneratedTitles.h"
#include "ShellRig.h"
#include "VodStreamsBench.h"
#include "platform/MemoryPolicy.h"
#include "screens/kit/EmbeddedFonts.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>

Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

namespace {

using namespace DrawnShellBench;
// Not the wall clock the shell reads.
using DrawnShellBench::Clock;

constexpr int kChannels = 20'000;
constexpr int kMovies = 300'000;
constexpr int kSeries = 100'000;
constexpr int kFirstCategoryRows = 60;
constexpr int kSettleMs = 250;
constexpr int kMaxDelegates = 100;
constexpr int kRuns = 3;
constexpr qsizetype kLongAnswerBytes = 1'000'000;
constexpr std::chrono::milliseconds kLongAnswerDelay{50};
const QString kTypedQueries[] = {QStringLiteral("la"), QStringLiteral("gol"),
                                 QStringLiteral("aventura")};

QByteArray ratingOf(int id)
{
    return QByteArray::number((id * 37 % 100) / 10.0, 'f', 1);
}

QByteArray moviesAnswer(int rows, quint32 seed)
{
    GeneratedTitles titles(GeneratedTitles::Movie, seed);
    QByteArray out;
    out.reserve(qsizetype(rows) * 170);
    out += '[';
    for (int id = 1; id <= rows; ++id) {
        if (id > 1)
            out += ',';
        out += "{\"stream_id\":" + QByteArray::number(id) + ",\"name\":\"" +
               titles.next().toUtf8() + "\",\"rating\":" + ratingOf(id) + ",\"stream_icon\":\"" +
               kNoArtwork + "\",\"container_extension\":\"mp4\",\"added\":\"" +
               QByteArray::number(1700000000 + id) + "\"}";
    }
    out += ']';
    return out;
}

QByteArray seriesAnswer(int rows, quint32 seed)
{
    GeneratedTitles titles(GeneratedTitles::Series, seed);
    QByteArray out;
    out.reserve(qsizetype(rows) * 150);
    out += '[';
    for (int id = 1; id <= rows; ++id) {
        if (id > 1)
            out += ',';
        out += "{\"series_id\":" + QByteArray::number(id) + ",\"name\":\"" +
               titles.next().toUtf8() + "\",\"rating\":" + ratingOf(id) + ",\"cover\":\"" +
               kNoArtwork + "\",\"last_modified\":\"" + QByteArray::number(1700000000 + id) + "\"}";
    }
    out += ']';
    return out;
}

QByteArray channelsAnswer(int rows, quint32 seed)
{
    GeneratedTitles titles(GeneratedTitles::Channel, seed);
    QByteArray out;
    out.reserve(qsizetype(rows) * 110);
    out += '[';
    for (int id = 1; id <= rows; ++id) {
        if (id > 1)
            out += ',';
        out += "{\"stream_id\":" + QByteArray::number(id) + ",\"name\":\"" +
               titles.next().toUtf8() + "\",\"stream_icon\":\"" + kNoArtwork +
               "\",\"category_id\":\"1\"}";
    }
    out += ']';
    return out;
}

// Every answer, built once: building 300,000 rows inside the handler would count as the server's.
struct Answers
{
    QByteArray accountInfo;
    QByteArray vodCategories;
    QByteArray seriesCategories;
    QByteArray liveCategories;
    QByteArray firstMovies;
    QByteArray firstSeries;
    QByteArray allMovies;
    QByteArray allSeries;
    QByteArray allChannels;
    QByteArray vodInfo;
    QByteArray seriesInfo;
};

const Answers &answers()
{
    static const Answers built = [] {
        Answers a;
        const QByteArray expires =
            QByteArray::number(ShellRig::kNow.addYears(1).toSecsSinceEpoch());
        a.accountInfo = "{\"user_info\":{\"username\":\"U\",\"password\":\"P\",\"auth\":1,"
                        "\"status\":\"Active\",\"exp_date\":\"" +
                        expires + "\"}}";
        a.vodCategories = "[{\"category_id\":\"10\",\"category_name\":\"Estrenos\"}]";
        a.seriesCategories = "[{\"category_id\":\"20\",\"category_name\":\"Series Top\"}]";
        a.liveCategories = "[{\"category_id\":\"1\",\"category_name\":\"Noticias\"}]";
        a.firstMovies = moviesAnswer(kFirstCategoryRows, 3);
        a.firstSeries = seriesAnswer(kFirstCategoryRows, 5);
        a.allMovies = moviesAnswer(kMovies, 11);
        a.allSeries = seriesAnswer(kSeries, 13);
        a.allChannels = channelsAnswer(kChannels, 7);
        a.vodInfo =
            QByteArray("{\"info\":{\"backdrop_path\":[\"") + kNoArtwork + "\"],\"plot\":\"\"}}";
        a.seriesInfo = QByteArray("{\"info\":{\"cover\":\"") + kNoArtwork + "\"}}";
        return a;
    }();
    return built;
}

double rssMiB()
{
    malloc_trim(0);
    return double(statusKiB("VmRSS")) / 1024.0;
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A shell over a fresh rig serving answers(), opened, in a shown window.
class Browsing
{
public:
    Browsing()
    {
        rig.server.serve("/player_api.php", [this](const FakePanelServer::Request &r) {
            FakePanelServer::Reply reply = FakePanelServer::Reply::json(bodyFor(r));
            // The fake server drops a new connection whose request is not there within a few
            // milliseconds, and the client sends nothing while it reads a long body: a long
            // answer waits a little, so that the requests made with it are all sent first.
            if (reply.body.size() > kLongAnswerBytes)
                reply.delay = kLongAnswerDelay;
            const Clock::time_point now = Clock::now() + reply.delay;
            m_lastAnswer = now.time_since_epoch().count();
            if (tracing())
                std::fprintf(stderr, "  %8.1f answered %s (%lld bytes)\n", msBetween(origin(), now),
                             r.query.constData(), static_cast<long long>(reply.body.size()));
            return reply;
        });
        if (!awaitTask(rig.accounts.saveAccount(rig.account())))
            return;
        shell = rig.makeShell();
        window = std::make_unique<ShellWindow>(shell.get());
        if (!window->loaded || !spinUntil([this] { return window->probe->frames() > 2; }, 10000))
            return;
        QCoro::Task<> opening = shell->open();
        awaitTask(std::move(opening), 60000);
        ready = !shell->isLoading();
    }

    ~Browsing()
    {
        // The view reads the shell, and the shell the rig's services.
        window.reset();
        shell.reset();
    }

    QQuickItem *item(const QString &name) const
    {
        return findItem(window->view->contentItem(), name);
    }

    Clock::time_point lastAnswer() const
    {
        return Clock::time_point(Clock::duration(m_lastAnswer.load()));
    }

    // Where the trace counts from.
    void setOrigin(Clock::time_point at) { m_origin = at.time_since_epoch().count(); }
    Clock::time_point origin() const { return Clock::time_point(Clock::duration(m_origin.load())); }
    void mark(const char *what) const
    {
        if (tracing())
            std::fprintf(stderr, "  %8.1f %s\n", msBetween(origin(), Clock::now()), what);
    }

    ShellRig rig;
    std::unique_ptr<MainShell> shell;
    std::unique_ptr<ShellWindow> window;
    bool ready = false;

private:
    QByteArray bodyFor(const FakePanelServer::Request &request) const
    {
        const QUrlQuery query(QString::fromUtf8(request.query));
        const QString action = query.queryItemValue(QStringLiteral("action"));
        const QString category = query.queryItemValue(QStringLiteral("category_id"));
        const Answers &a = answers();
        if (action.isEmpty())
            return a.accountInfo;
        if (action == u"get_vod_categories")
            return a.vodCategories;
        if (action == u"get_series_categories")
            return a.seriesCategories;
        if (action == u"get_live_categories")
            return a.liveCategories;
        if (action == u"get_vod_streams")
            return category.isEmpty() ? a.allMovies : category == u"10" ? a.firstMovies : "[]";
        if (action == u"get_series")
            return category.isEmpty() ? a.allSeries : category == u"20" ? a.firstSeries : "[]";
        if (action == u"get_live_streams")
            return category.isEmpty() ? a.allChannels : "[]";
        if (action == u"get_vod_info")
            return a.vodInfo;
        if (action == u"get_series_info")
            return a.seriesInfo;
        return "[]";
    }

    std::atomic<Clock::rep> m_lastAnswer{0};
    std::atomic<Clock::rep> m_origin{Clock::now().time_since_epoch().count()};
};

// How a measured answer ended: drawn whole, or cut short on the way (see kAttempts).
struct Arrival
{
    enum Outcome
    {
        Drawn,
        Dropped,
        TimedOut,
    } outcome = TimedOut;
    Clock::time_point drawnAt;
};

// Waits until `settled` holds, then, when `whole` does too, for the next frame drawn.
template<typename Settled, typename Whole>
Arrival drawnWhole(Browsing &b, Settled settled, Whole whole, int timeoutMs)
{
    if (!spinUntil(settled, timeoutMs))
        return {};
    if (!whole())
        return {Arrival::Dropped, {}};
    if (!b.window->nextFrame())
        return {};
    return {Arrival::Drawn, Clock::now()};
}

// Should an answer still be cut short on the way, the shell shows an empty list: such a run is
// made again, up to this many times, and counted in dropped_answers.
constexpr int kAttempts = 3;

// The pages' first view in a process loads and compiles their types: not measured.
bool warmUp()
{
    Browsing b;
    if (!b.ready)
        return false;
    for (const MainShell::NavigationPage page : {MainShell::MoviesPage, MainShell::SearchPage}) {
        b.shell->selectPage(page);
        spinFor(200);
    }
    return true;
}

// What the summary prints: the worst of the runs, by figure name, per benchmark.
std::map<std::string, std::map<std::string, double>> g_summary;

void report(benchmark::State &state, const std::string &name,
            const std::map<std::string, double> &figures)
{
    for (const auto &[key, value] : figures)
        state.counters[key] = value;
    g_summary[name] = figures;
}

void BM_MovieGrid(benchmark::State &state)
{
    if (!warmUp()) {
        state.SkipWithError("the shell was not drawn");
        return;
    }
    std::map<std::string, double> worst;
    const auto keep = [&worst](const char *name, double value) {
        worst[name] = std::max(worst[name], value);
    };
    int dropped = 0;
    for (auto _ : state) {
        // The list alone, as the shell holds it, without a view.
        double listMiB = 0;
        {
            ShellRig rig;
            rig.server.serve("/player_api.php", [](const FakePanelServer::Request &) {
                return FakePanelServer::Reply::json(answers().allMovies);
            });
            const double before = rssMiB();
            QCoro::Task<QList<ContentItem>> fetching =
                rig.panel.fetchVodStreams(rig.account(), QStringLiteral("ALL"));
            const QList<ContentItem> held = awaitTask(std::move(fetching), 60000);
            listMiB = rssMiB() - before;
            if (held.size() != kMovies) {
                state.SkipWithError("the answer was not mapped whole");
                return;
            }
        }
        malloc_trim(0);

        std::unique_ptr<Browsing> b;
        QQuickItem *grid = nullptr;
        double rssBefore = 0;
        Clock::time_point start;
        Arrival arrival;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            b = std::make_unique<Browsing>();
            if (!b->ready) {
                state.SkipWithError("the shell did not open");
                return;
            }
            b->shell->selectPage(MainShell::MoviesPage);
            if (!spinUntil([&] { return (grid = b->item(QStringLiteral("browserGrid"))); }, 5000)) {
                state.SkipWithError("no movie grid");
                return;
            }
            spinFor(kSettleMs);
            rssBefore = rssMiB();

            if (tracing()) {
                ContentListModel *items = b->shell->movieBrowser()->items();
                QQuickView *view = b->window->view.get();
                Browsing *traced = b.get();
                QObject::connect(items, &QAbstractItemModel::modelAboutToBeReset, view,
                                 [traced] { traced->mark("movie list reset"); });
                QObject::connect(items, &QAbstractItemModel::modelReset, view,
                                 [traced] { traced->mark("movie list reset done"); });
                QObject::connect(b->shell->movieBrowser(), &CategoryBrowser::selectionChanged, view,
                                 [traced] { traced->mark("chip state changed"); });
            }
            start = Clock::now();
            b->setOrigin(start);
            b->mark("\"Todas\" chosen");
            b->window->probe->start(start);
            b->shell->movieBrowser()->select(QStringLiteral("ALL"));
            arrival = drawnWhole(
                *b, [&] { return b->shell->movieBrowser()->answered(); },
                [&] { return b->shell->movieBrowser()->items()->count() == kMovies; }, 60000);
            if (arrival.outcome != Arrival::Dropped)
                break;
            ++dropped;
        }
        if (arrival.outcome != Arrival::Drawn) {
            state.SkipWithError("the full grid was not drawn");
            return;
        }
        const Clock::time_point drawn = arrival.drawnAt;
        b->mark("full grid drawn");
        const int firstCards = cardsIn(grid);
        const bool complete = spinUntil(
            [&] {
                const int cells = cellsIn(grid);
                return cells > 0 && cardsIn(grid) == cells;
            },
            10000);
        const Clock::time_point completeAt = Clock::now();
        b->mark("every cell has its card");
        spinFor(kSettleMs);
        b->window->probe->stop();
        if (!complete) {
            state.SkipWithError("some cells never had their card");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        keep("max_ui_stall_ms", b->window->probe->maxStallMs());
        keep("max_ui_busy_ms", b->window->probe->maxBusyMs());
        keep("max_frame_gap_ms", b->window->probe->maxFrameGapMs());
        keep("answer_to_drawn_ms", msBetween(b->lastAnswer(), drawn));
        keep("cells", cellsIn(grid));
        keep("first_frame_cards", firstCards);
        keep("drawn_to_all_cards_ms", msBetween(drawn, completeAt));
        keep("rss_mb", rssMiB() - rssBefore);
        keep("list_mb", listMiB);

        // Scrolled to the end in jumps, then back row by row.
        int mostCells = 0;
        const auto settle = [&] {
            b->window->nextFrame();
            // Cells that left the view go with a deferred delete.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            mostCells = std::max(mostCells, cellsIn(grid));
        };
        const auto farEnd = [&] {
            return grid->property("originY").toReal() + grid->property("contentHeight").toReal() -
                   grid->height();
        };
        b->setOrigin(Clock::now());
        b->mark("scrolling");
        b->window->probe->start(b->origin());
        constexpr int kJumps = 40;
        for (int step = 1; step <= kJumps; ++step) {
            grid->setProperty("contentY", farEnd() * step / kJumps);
            settle();
        }
        // The content height is an estimate until the last cards exist.
        for (int tries = 0; tries < 10 && !grid->property("atYEnd").toBool(); ++tries) {
            grid->setProperty("contentY", farEnd());
            settle();
        }
        const bool reachedEnd = grid->property("atYEnd").toBool();
        const qreal rowHeight = grid->property("cellHeight").toReal();
        for (int step = 0; step < 100; ++step) {
            grid->setProperty("contentY", grid->property("contentY").toReal() - rowHeight);
            settle();
        }
        b->window->probe->stop();
        keep("scroll_cells", mostCells);
        keep("scroll_max_stall_ms", b->window->probe->maxStallMs());
        keep("scroll_max_busy_ms", b->window->probe->maxBusyMs());
        if (!reachedEnd) {
            state.SkipWithError("the grid never reached its end");
            return;
        }
        // Freeing 300,000 records and a view is not what is measured.
        b.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        malloc_trim(0);
    }
    worst["dropped_answers"] = dropped;
    report(state, "movie grid, 300k movies", worst);
    if (worst["scroll_cells"] > kMaxDelegates)
        state.SkipWithError("the grid made cells for more than what is visible");
}

struct Keystroke
{
    double handledMs = 0;
    double frameMs = 0;
};

// Sets the field's text as a key would, and times its handlers and the next frame.
std::optional<Keystroke> type(Browsing &b, QQuickItem *field, const QString &text)
{
    Keystroke key;
    const Clock::time_point start = Clock::now();
    field->setProperty("text", text);
    key.handledMs = msBetween(start, Clock::now());
    if (!b.window->nextFrame())
        return std::nullopt;
    key.frameMs = msBetween(start, Clock::now());
    return key;
}

void BM_SearchCatalogue(benchmark::State &state)
{
    if (!warmUp()) {
        state.SkipWithError("the shell was not drawn");
        return;
    }
    std::map<std::string, double> worst;
    const auto keep = [&worst](const std::string &name, double value) {
        worst[name] = std::max(worst[name], value);
    };
    int dropped = 0;
    for (auto _ : state) {
        std::unique_ptr<Browsing> b;
        double rssBefore = 0;
        Clock::time_point start;
        Arrival arrival;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            b = std::make_unique<Browsing>();
            if (!b->ready) {
                state.SkipWithError("the shell did not open");
                return;
            }
            spinFor(kSettleMs);
            rssBefore = rssMiB();

            start = Clock::now();
            b->setOrigin(start);
            b->mark("search page chosen");
            b->window->probe->start(start);
            b->shell->selectPage(MainShell::SearchPage);
            arrival = drawnWhole(
                *b, [&] { return !b->shell->search()->loading(); },
                [&] { return !b->shell->search()->failed(); }, 60000);
            if (arrival.outcome != Arrival::Dropped)
                break;
            ++dropped;
        }
        b->mark("drawn ready");
        spinFor(kSettleMs);
        b->window->probe->stop();
        if (arrival.outcome != Arrival::Drawn) {
            state.SkipWithError("the search page never had the whole catalogue");
            return;
        }
        const Clock::time_point drawn = arrival.drawnAt;
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        keep("max_ui_stall_ms", b->window->probe->maxStallMs());
        keep("max_ui_busy_ms", b->window->probe->maxBusyMs());
        keep("max_frame_gap_ms", b->window->probe->maxFrameGapMs());
        keep("answer_to_ready_ms", msBetween(b->lastAnswer(), drawn));
        keep("rss_mb", rssMiB() - rssBefore);

        QQuickItem *field = b->item(QStringLiteral("searchField"));
        QQuickItem *grid = b->item(QStringLiteral("searchGrid"));
        if (!field || !grid) {
            state.SkipWithError("no search field or grid");
            return;
        }
        if (tracing()) {
            SearchResultModel *results = b->shell->search()->results();
            QQuickView *view = b->window->view.get();
            Browsing *traced = b.get();
            QObject::connect(results, &QAbstractItemModel::modelAboutToBeReset, view,
                             [traced] { traced->mark("results reset"); });
            QObject::connect(results, &QAbstractItemModel::modelReset, view,
                             [traced] { traced->mark("results reset done"); });
        }
        b->setOrigin(Clock::now());
        b->mark("typing");
        b->window->probe->start(b->origin());
        for (const QString &query : kTypedQueries) {
            if (!type(*b, field, QString()))
                break;
            std::optional<Keystroke> last;
            for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                b->mark("key");
                last = type(*b, field, query.first(typed));
                if (last && tracing())
                    std::fprintf(stderr, "  \"%s\": handled in %.2f ms, drawn in %.2f ms\n",
                                 qPrintable(query.first(typed)), last->handledMs, last->frameMs);
            }
            if (!last || grid->property("count").toInt() == 0) {
                state.SkipWithError("a query found nothing");
                return;
            }
            const std::string name = "key_" + query.toStdString();
            keep(name + "_ms", last->handledMs);
            keep(name + "_frame_ms", last->frameMs);
        }
        b->window->probe->stop();
        keep("typing_max_stall_ms", b->window->probe->maxStallMs());
        keep("typing_max_busy_ms", b->window->probe->maxBusyMs());

        b.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        malloc_trim(0);
    }
    worst["dropped_answers"] = dropped;
    report(state, "search catalogue, 20k channels + 300k movies + 100k series", worst);
}

} // namespace

BENCHMARK(BM_MovieGrid)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCatalogue)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the player does at start-up.
    MemoryPolicy::apply();
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(&quietHandler);
    EmbeddedFonts::ensureLoaded();
    QGuiApplication::setFont(QFont(EmbeddedFonts::textFamily()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nWorst of %d runs each:\n", kRuns);
    for (const auto &[name, figures] : g_summary) {
        std::printf("%s\n", name.c_str());
        for (const auto &[key, value] : figures)
            std::printf("  %-22s %8.1f\n", key.c_str(), value);
    }
    return 0;
}
