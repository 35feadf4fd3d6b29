// Maps generated get_vod_streams answers of 10k, 100k and 300k rows (~500 bytes a row) with the
// catalogue mapping and with a QJsonDocument-based reference of the same rules, and reports
// throughput (bytes/s) and the peak resident memory that one mapping adds while its records are
// held (VmHWM after resetting it through /proc/self/clear_refs).
//
// Each mapping runs on a thread of the global pool, as the panel client runs it. The catalogue
// mapping shares long answers with pool threads that are free: `pool:1` lets it (the machine's
// other cores), `pool:0` keeps the pool busy so that the calling thread maps alone. Throughput
// is computed from wall-clock time, so that work on other threads counts.
//
//   cmake --build build/dev --target bench_catalogue_mapping
//   build/dev/bin/bench_catalogue_mapping --benchmark_counters_tabular=true

#include "VodStreamsBench.h"
#include "catalogue/CatalogueMapping.h"

#include <QFile>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <future>
#include <malloc.h>

namespace {

const MappingContext context{QStringLiteral("http://panel.example:8080"),
                             QStringLiteral("subscriber"), QStringLiteral("s3cret"),
                             QStringLiteral("https://placeholder.example")};

QList<ContentItem> projectMapVod(const QByteArray &body, const MappingContext &c)
{
    auto result = CatalogueMapping::mapVodStreams(body, c);
    return result.ok() ? std::move(result).value() : QList<ContentItem>();
}

const QByteArray &answer(int rows)
{
    static QMap<int, QByteArray> cache;
    auto found = cache.find(rows);
    if (found == cache.end()) {
        QByteArray body = vodStreamsAnswer(rows);
        // As the panel client hands it over: with simdjson's padding reserved.
        body.reserve(body.size() + CatalogueMapping::bodyPadding);
        found = cache.insert(rows, body);
    }
    return *found;
}

using Map = QList<ContentItem> (*)(const QByteArray &, const MappingContext &);

// Runs `map` on a thread of the global pool and waits for it; with `alone`, the pool has room for
// that thread only.
QList<ContentItem> onPoolThread(Map map, const QByteArray &body, bool alone)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    if (alone)
        pool->setMaxThreadCount(1);
    std::promise<QList<ContentItem>> done;
    pool->start([&] { done.set_value(map(body, context)); });
    QList<ContentItem> items = done.get_future().get();
    pool->setMaxThreadCount(threads);
    return items;
}

// Peak resident memory (bytes) that one mapping adds while its records are held, after the heap
// was trimmed so that earlier runs' freed memory cannot hide it.
qint64 peakIncrease(Map map, const QByteArray &body, bool alone)
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // resets VmHWM to the current VmRSS
    clear.close();
    const qint64 before = statusKiB("VmRSS");
    const QList<ContentItem> items = onPoolThread(map, body, alone);
    const qint64 peak = statusKiB("VmHWM");
    benchmark::DoNotOptimize(items.size());
    return (peak - before) * 1024;
}

// With `release` 0 the clock covers what a caller waits for, parsing and mapping until the
// records are ready; the records are released with the clock stopped and the heap trimmed, as a
// fresh worker would find it. With `release` 1 the clock also covers releasing the records
// (the full cycle of loading a list and dropping it).
void run(benchmark::State &state, Map map, bool alone)
{
    const QByteArray &body = answer(int(state.range(0)));
    const bool timedRelease = state.range(1) != 0;
    qsizetype count = 0;
    for (auto _ : state) {
        QList<ContentItem> items = onPoolThread(map, body, alone);
        count = items.size();
        benchmark::DoNotOptimize(items.constData());
        if (!timedRelease) {
            state.PauseTiming();
            items = {};
            malloc_trim(0);
            state.ResumeTiming();
        }
    }
    if (count != state.range(0))
        state.SkipWithError("wrong number of records");
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["answer_MB"] = double(body.size()) / 1e6;
    if (!timedRelease) {
        const double peak = double(peakIncrease(map, body, alone));
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["peak_x_answer"] = peak / double(body.size());
    }
}

void BM_Project(benchmark::State &state)
{
    run(state, projectMapVod, state.range(2) == 0);
}

void BM_QJsonReference(benchmark::State &state)
{
    run(state, mapVodStreamsWithQJson, true);
}

} // namespace

BENCHMARK(BM_Project)
    ->ArgNames({"rows", "release", "pool"})
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_QJsonReference)
    ->ArgNames({"rows", "release"})
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
