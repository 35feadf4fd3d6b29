// One keystroke of the search page over a generated catalogue of 20k channels, 300k movies and
// 100k series with Spanish-like titles: the search index's query plus the reset of the results
// model the grid reads (positions into the index, records read per drawn row), against a plain
// scan (title.toLower().contains(query) over the three lists) that fills a list model of records.
// Also: the scan alone, the list of records that opening a result copies once, and building the
// index (which the shell does off the UI thread). The end prints the keystroke figures per query
// with the plain scan's time over the index's. Goal: 5 ms a keystroke at most.
//
// Times are wall-clock: the index shares its work with free threads of the global pool
// ("pool:0" leaves the calling thread alone), and the plain scan's model frees each replaced
// list on one.
//
//   cmake --build --preset ci --target bench_search
//   build/ci/bin/bench_search

#include "GeneratedTitles.h"
#include "screens/shell/ContentListModel.h"
#include "screens/shell/search/SearchIndex.h"
#include "screens/shell/search/SearchResultModel.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

QList<ContentItem> generate(int count, const QString &kind, GeneratedTitles::Kind titleKind,
                            quint32 seed)
{
    GeneratedTitles titles(titleKind, seed);
    QList<ContentItem> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString id = kind + QString::number(i);
        list.append(
            ContentItem(id, titles.next(), QStringLiteral("https://img.example/%1.jpg").arg(id),
                        QStringLiteral("http://panel.example:8080/%1/%2.mp4").arg(kind, id), kind));
    }
    return list;
}

struct Catalogue
{
    QList<ContentItem> lists[3];
};

const Catalogue &catalogue()
{
    static const Catalogue c{
        {generate(20'000, QStringLiteral("live"), GeneratedTitles::Channel, 7),
         generate(300'000, QStringLiteral("movie"), GeneratedTitles::Movie, 11),
         generate(100'000, QStringLiteral("series"), GeneratedTitles::Series, 13)}};
    return c;
}

const std::shared_ptr<const SearchIndex> &index()
{
    static const std::shared_ptr<const SearchIndex> built =
        SearchIndex::build(catalogue().lists[0], catalogue().lists[1], catalogue().lists[2]);
    return built;
}

const QString kQueries[] = {QStringLiteral("la"), QStringLiteral("gol"),
                            QStringLiteral("aventura")};

QList<ContentItem> plainScan(const QString &query)
{
    QList<ContentItem> found;
    if (query.size() < SearchIndex::kMinimumQueryLength)
        return found;
    const QString lowered = query.toLower();
    for (const QList<ContentItem> &list : catalogue().lists)
        for (const ContentItem &item : list)
            if (item.title().toLower().contains(lowered))
                found.append(item);
    return found;
}

void reportQuery(benchmark::State &state, const QString &query, qsizetype found)
{
    state.SetLabel(query.toStdString());
    state.counters["results"] = double(found);
}

// With `pool` 0 the global pool has no thread to spare, so the index works on the calling thread
// alone.
class PoolLimit
{
public:
    explicit PoolLimit(bool shared)
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        if (!shared)
            QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~PoolLimit() { QThreadPool::globalInstance()->setMaxThreadCount(m_threads); }

private:
    int m_threads;
};

// Query and model update, as a keystroke runs them on the UI thread.
void BM_IndexKeystroke(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    index();
    const PoolLimit limit(state.range(1) != 0);
    SearchResultModel model;
    for (auto _ : state)
        model.show(index(), query);
    reportQuery(state, query, model.count());
}

void BM_PlainScanKeystroke(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    catalogue();
    ContentListModel model;
    for (auto _ : state) {
        model.setItems({});
        model.setItems(plainScan(query));
    }
    reportQuery(state, query, model.count());
}

// The scan alone: the positions of the results.
void BM_IndexMatches(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    index();
    const PoolLimit limit(state.range(1) != 0);
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<quint32> positions = index()->matches(query);
        found = positions.size();
        benchmark::DoNotOptimize(positions.data());
    }
    reportQuery(state, query, qsizetype(found));
}

// The results as a list of records: what opening a result copies, once, to hand the player the
// list it was opened from.
void BM_ResultList(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    index();
    SearchResultModel model;
    model.show(index(), query);
    for (auto _ : state) {
        const QList<ContentItem> results = model.items();
        benchmark::DoNotOptimize(results.constData());
    }
    reportQuery(state, query, model.count());
}

void BM_Build(benchmark::State &state)
{
    const Catalogue &c = catalogue();
    for (auto _ : state) {
        auto built = SearchIndex::build(c.lists[0], c.lists[1], c.lists[2]);
        benchmark::DoNotOptimize(built.get());
    }
    state.counters["titles"] = double(c.lists[0].size() + c.lists[1].size() + c.lists[2].size());
}

} // namespace

BENCHMARK(BM_IndexKeystroke)
    ->ArgNames({"query", "pool"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainScanKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexMatches)
    ->ArgNames({"query", "pool"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResultList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The console's table, then the keystroke figures side by side, ready to paste.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter()
        : ConsoleReporter(OO_Tabular)
    {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string &function = run.run_name.function_name;
            Figures &figures = m_byQuery[run.report_label];
            figures.results = run.counters.count("results") ? run.counters.at("results").value : 0;
            const bool shared = run.run_name.args.find("pool:1") != std::string::npos;
            if (function == "BM_IndexKeystroke")
                (shared ? figures.indexShared : figures.indexAlone) = run.GetAdjustedRealTime();
            else if (function == "BM_PlainScanKeystroke")
                figures.plain = run.GetAdjustedRealTime();
            else if (function == "BM_IndexMatches" && shared)
                figures.scan = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\nKeystroke, ms (index: matches + one model reset; plain: toLower().contains() "
            "+ list model update)\n");
        std::printf("%-10s %8s %8s %10s %13s %9s %12s\n", "query", "results", "scan", "index",
                    "index 1 thr", "plain", "plain/index");
        for (const QString &query : kQueries) {
            const auto found = m_byQuery.find(query.toStdString());
            if (found == m_byQuery.end())
                continue;
            const Figures &f = found->second;
            std::printf("%-10s %8.0f %8.2f %10.2f %13.2f %9.1f %12.0f\n",
                        ('"' + found->first + '"').c_str(), f.results, f.scan, f.indexShared,
                        f.indexAlone, f.plain, f.indexShared > 0 ? f.plain / f.indexShared : 0.0);
        }
    }

private:
    struct Figures
    {
        double results = 0;
        double scan = 0;
        double indexShared = 0;
        double indexAlone = 0;
        double plain = 0;
    };
    std::map<std::string, Figures> m_byQuery;
};

} // namespace

int main(int argc, char **argv)
{
    // The model frees replaced lists on the global pool.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
