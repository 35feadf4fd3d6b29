// Maps generated get_vod_streams answers of 10k, 100k and 300k rows (~500 bytes a row) with the
// catalogue mapping and with a QJsonDocument-based reference of the same rules, and reports
// throughput (bytes/s) and the peak resident memory that one mapping adds while its records are
// held, measured in a forked child (VmHWM after resetting it through /proc/self/clear_refs).
//
// Throughput is computed from CPU time, which the other work on a shared machine disturbs least.
//
//   cmake --build build/dev --target bench_catalogue_mapping
//   build/dev/bin/bench_catalogue_mapping --benchmark_counters_tabular=true

#include "VodStreamsBench.h"
#include "catalogue/CatalogueMapping.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const MappingContext context{QStringLiteral("http://panel.example:8080"),
                             QStringLiteral("subscriber"), QStringLiteral("s3cret"),
                             QStringLiteral("https://placeholder.example")};

QList<ContentItem> projectMapVod(const QByteArray &body, const MappingContext &c)
{
    auto result = CatalogueMapping::mapVodStreams(body, c);
    return result.ok() ? std::move(result).value() : QList<ContentItem>();
}

// Peak resident memory (bytes) that one mapping adds, measured in a forked child so that
// earlier runs' freed memory cannot hide it. The result list is kept until the peak is read.
qint64 peakIncrease(QList<ContentItem> (*map)(const QByteArray &, const MappingContext &),
                    const QByteArray &body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // resets VmHWM to the current VmRSS
        clear.close();
        const qint64 before = statusKiB("VmRSS");
        const QList<ContentItem> items = map(body, context);
        const qint64 peak = statusKiB("VmHWM");
        benchmark::DoNotOptimize(items.size());
        const qint64 increase = (peak - before) * 1024;
        [[maybe_unused]] const auto written = write(fds[1], &increase, sizeof increase);
        _exit(0);
    }
    close(fds[1]);
    qint64 increase = -1;
    if (read(fds[0], &increase, sizeof increase) != sizeof increase)
        increase = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return increase;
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

// With `release` 0 the clock covers what a caller waits for, parsing and mapping until the
// records are ready; the records are released with the clock stopped and the heap trimmed, as a
// fresh worker would find it. With `release` 1 the clock also covers releasing the records
// (the full cycle of loading a list and dropping it).
void run(benchmark::State &state,
         QList<ContentItem> (*map)(const QByteArray &, const MappingContext &))
{
    const QByteArray &body = answer(int(state.range(0)));
    const bool timedRelease = state.range(1) != 0;
    qsizetype count = 0;
    for (auto _ : state) {
        QList<ContentItem> items = map(body, context);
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
        const double peak = double(peakIncrease(map, body));
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["peak_x_answer"] = peak / double(body.size());
    }
}

void BM_Project(benchmark::State &state)
{
    run(state, projectMapVod);
}

void BM_QJsonReference(benchmark::State &state)
{
    run(state, mapVodStreamsWithQJson);
}

} // namespace

BENCHMARK(BM_Project)
    ->ArgNames({"rows", "release"})
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonReference)
    ->ArgNames({"rows", "release"})
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
