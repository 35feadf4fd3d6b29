// fetchVodStreams over loopback against the fake panel for get_vod_streams answers of 10k, 100k
// and 300k rows (~500 bytes a row), next to a QJsonDocument-based path (same HTTP client, the
// answer parsed with QJsonDocument and mapped by the same rules from QJsonObject on a worker).
// Reports per call: time to the mapped list (the benchmark's time), the peak resident memory the
// call adds (VmHWM after resetting it through /proc/self/clear_refs, minus the resident size
// before) and the longest stall of the UI thread's event loop while the call runs (a 1 ms timer's
// largest lateness), after one unmeasured call of the same path. The panel client builds long
// lists with the help of free pool threads (the machine's other cores); the QJsonDocument path
// uses one worker. BM_TransferOnly is the HTTP transfer alone, the part both paths share;
// BM_LibcurlReference (libcurl alone, body kept in memory) and BM_CurlToolReference (the curl
// tool to /dev/null, process start included) are the references it is compared with.
// The panel client's path keeps its last JSON parser between answers (as the player does), so
// its peak leaves out the parser's buffers, resident from the previous call; spare_parser_MiB is
// what they hold after the last call.
// BENCH_TRACE=1 prints every stall above 30 ms and the UI thread's CPU time per call.
//
//   cmake --build build/dev --target bench_panel_client
//   build/dev/bin/bench_panel_client --benchmark_counters_tabular=true

#include "FakePanelServer.h"
#include "VodStreamsBench.h"
#include "catalogue/PanelClient.h"
#include "catalogue/ParserLease.h"
#include "platform/HttpClient.h"
#include "platform/MemoryPolicy.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>
#include <time.h>

namespace {

QString placeholderEndpoint()
{
    return QStringLiteral("https://placeholder.example");
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Fixture
{
    FakePanelServer server;
    HttpClient http;
    PanelAccount account;
    int rows = 0;

    explicit Fixture(int rowCount)
        : rows(rowCount)
    {
        server.serve("/player_api.php", FakePanelServer::Reply::json(vodStreamsAnswer(rows)));
        account.serverUrl = server.baseUrl();
        account.username = QStringLiteral("subscriber");
        account.password = QStringLiteral("s3cret");
        // The first request of a process sets up the network stack; that one-time cost is not
        // what is measured here.
        QCoro::waitFor(http.get(QUrl(server.baseUrl() + "/warm-up"), std::chrono::seconds(10)));
    }
};

Fixture &fixture(int rows)
{
    static std::unique_ptr<Fixture> current;
    if (!current || current->rows != rows) {
        current.reset();
        current = std::make_unique<Fixture>(rows);
        malloc_trim(0);
    }
    return *current;
}

QCoro::Task<QList<ContentItem>> qjsonPath(HttpClient &http, PanelAccount account)
{
    const QUrl url =
        PanelClient::buildUrl(account.serverUrl, QStringLiteral("/player_api.php"),
                              {{QStringLiteral("username"), account.username},
                               {QStringLiteral("password"), account.password},
                               {QStringLiteral("action"), QStringLiteral("get_vod_streams")}});
    HttpClient::Response response = co_await http.get(url, std::chrono::seconds(120));
    // The same rules as the panel client's, over QJsonDocument, on a worker.
    QFuture<QList<ContentItem>> future =
        QtConcurrent::run(&mapVodStreamsWithQJson, std::move(response.utf8Body),
                          MappingContext::of(account, placeholderEndpoint()));
    co_return co_await future;
}

// Runs one call inside the event loop with a 1 ms probe timer; returns the call's result and
// the probe's largest lateness in ms.
template<typename MakeTask> std::pair<QList<ContentItem>, double> measured(MakeTask makeTask)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (now - last > 30000000 && qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "gap %.1f ms at %.1f ms\n", (now - last) / 1e6, last / 1e6);
        worst = std::max(worst, now - last);
        last = now;
    });
    timespec cpu0{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    clock.start();
    probe.start();
    QList<ContentItem> items = QCoro::waitFor(makeTask());
    probe.stop();
    timespec cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        std::fprintf(stderr, "done at %.1f ms (last tick %.1f), UI thread CPU %.1f ms\n",
                     clock.nsecsElapsed() / 1e6, last / 1e6,
                     (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6);
    worst = std::max(worst, clock.nsecsElapsed() - last);
    return {std::move(items), std::max(0.0, worst / 1e6 - 1.0)};
}

template<typename MakeTask>
void run(benchmark::State &state, Fixture &f, MakeTask makeTask, bool mapsRows = true)
{
    double worstStall = 0;
    double peakMiB = 0;
    qsizetype count = 0;
    // One call first, not measured, for either path: the first call of a path starts its pool
    // threads and touches its code and memory for the first time.
    {
        auto warmUp = measured(makeTask);
        warmUp = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const qint64 before = statusKiB("VmRSS");
        resetPeak();
        state.ResumeTiming();

        auto [items, stall] = measured(makeTask);

        state.PauseTiming();
        peakMiB = std::max(peakMiB, (statusKiB("VmHWM") - before) / 1024.0);
        worstStall = std::max(worstStall, stall);
        count = items.size();
        // The future's shared state still holds the list and goes with a deferred delete; let
        // it go here, with the list, outside the measured window.
        items = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (mapsRows && count != f.rows)
        state.SkipWithError("wrong number of items");
    state.counters["rows"] = double(count);
    state.counters["peak_MiB"] = peakMiB;
    state.counters["max_ui_stall_ms"] = worstStall;
    state.counters["rows_per_s"] =
        benchmark::Counter(double(f.rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PanelClientFetchVodStreams(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const std::chrono::seconds t(120);
    PanelClient panel(f.http, {}, placeholderEndpoint(), {},
                      PanelClient::Timeouts{t, t, t, t, t, t});
    run(state, f, [&] { return panel.fetchVodStreams(f.account, QStringLiteral("ALL")); });
    // The parser kept for the next answer is resident between calls, so the peak above leaves
    // it out: what it holds is reported on its own.
    malloc_trim(0);
    const qint64 withSpare = statusKiB("VmRSS");
    ParserLease::dropSpare();
    malloc_trim(0);
    state.counters["spare_parser_MiB"] = (withSpare - statusKiB("VmRSS")) / 1024.0;
}

void BM_QJsonDocumentPath(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    run(state, f, [&] { return qjsonPath(f.http, f.account); });
}

// The transfer alone, as a baseline for both paths.
QCoro::Task<QList<ContentItem>> httpOnly(HttpClient &http, PanelAccount account)
{
    const QUrl url =
        PanelClient::buildUrl(account.serverUrl, QStringLiteral("/player_api.php"),
                              {{QStringLiteral("action"), QStringLiteral("get_vod_streams")}});
    const HttpClient::Response response = co_await http.get(url, std::chrono::seconds(120));
    co_return QList<ContentItem>();
}

void BM_TransferOnly(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    run(
        state, f, [&] { return httpOnly(f.http, f.account); }, false);
}

// The references for the transfer: libcurl alone (one easy handle per call, the body kept in
// memory as the client keeps it) and the curl tool writing to /dev/null, on the same answer.
size_t keepBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<std::string *>(user)->append(data, size * count);
    return size * count;
}

QCoro::Task<QList<ContentItem>> libcurlOnly(QByteArray url)
{
    std::string body;
    CURL *easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (code != CURLE_OK)
        std::fprintf(stderr, "libcurl reference: %s\n", curl_easy_strerror(code));
    co_return QList<ContentItem>();
}

QCoro::Task<QList<ContentItem>> curlToolOnly(QString url)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                QStringLiteral("-o"), QStringLiteral("/dev/null"), url});
    if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
        std::fprintf(stderr, "curl tool reference failed\n");
    co_return QList<ContentItem>();
}

QString transferUrl(const Fixture &f)
{
    return f.server.baseUrl() + QStringLiteral("/player_api.php?action=get_vod_streams");
}

void BM_LibcurlReference(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const QByteArray url = transferUrl(f).toUtf8();
    run(
        state, f, [&] { return libcurlOnly(url); }, false);
}

void BM_CurlToolReference(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    run(
        state, f, [&] { return curlToolOnly(transferUrl(f)); }, false);
}

} // namespace

// Every path at the three catalogue sizes, three timed calls each.
void atCatalogueSizes(benchmark::internal::Benchmark *path)
{
    path->Arg(10000)->Arg(100000)->Arg(300000);
    path->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_PanelClientFetchVodStreams)->Apply(atCatalogueSizes);
BENCHMARK(BM_QJsonDocumentPath)->Apply(atCatalogueSizes);
BENCHMARK(BM_TransferOnly)->Apply(atCatalogueSizes);
BENCHMARK(BM_LibcurlReference)->Apply(atCatalogueSizes);
BENCHMARK(BM_CurlToolReference)->Apply(atCatalogueSizes);

int main(int argc, char **argv)
{
    // As the player does at start-up; both paths run under it.
    MemoryPolicy::apply();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
