// One keystroke of the search page over a generated catalogue of 20k channels, 300k movies and
// 100k series with Spanish-like titles: the search index's query plus the update of the list
// model the grid reads, against a plain scan (title.toLower().contains(query) over the three
// lists) with the same model update. Also: the query alone, copying a result into a list of
// records, and building the index (which the shell does off the UI thread).
//
// Times are wall-clock: the index shares its work with free threads of the global pool, and the
// model frees each replaced list on one.
//
//   cmake --build --preset ci --target bench_search
//   build/ci/bin/bench_search --benchmark_counters_tabular=true

#include "screens/browsing/ContentListModel.h"
#include "screens/browsing/SearchIndex.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

// A fixed sequence, so every run searches the same titles.
class Words
{
public:
    explicit Words(quint32 seed)
        : m_state(seed)
    {}

    quint32 next(quint32 bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

    const QString &pick(const QStringList &from) { return from.at(next(quint32(from.size()))); }

private:
    quint32 m_state;
};

const QStringList kArticles = {
    QStringLiteral("El"),  QStringLiteral("La"), QStringLiteral("Los"),
    QStringLiteral("Las"), QStringLiteral("Un"), QStringLiteral("Una"),
};
const QStringList kNouns = {
    QStringLiteral("casa"),      QStringLiteral("noche"),    QStringLiteral("amor"),
    QStringLiteral("guerra"),    QStringLiteral("sombra"),   QStringLiteral("camino"),
    QStringLiteral("río"),       QStringLiteral("ciudad"),   QStringLiteral("corazón"),
    QStringLiteral("montaña"),   QStringLiteral("secreto"),  QStringLiteral("destino"),
    QStringLiteral("fuego"),     QStringLiteral("mar"),      QStringLiteral("tierra"),
    QStringLiteral("sueño"),     QStringLiteral("hermano"),  QStringLiteral("hermana"),
    QStringLiteral("ladrón"),    QStringLiteral("misión"),   QStringLiteral("leyenda"),
    QStringLiteral("jardín"),    QStringLiteral("isla"),     QStringLiteral("estrella"),
    QStringLiteral("campeón"),   QStringLiteral("gol"),      QStringLiteral("golpe"),
    QStringLiteral("aventura"),  QStringLiteral("viaje"),    QStringLiteral("pasión"),
    QStringLiteral("silencio"),  QStringLiteral("verdad"),   QStringLiteral("mentira"),
    QStringLiteral("venganza"),  QStringLiteral("familia"),  QStringLiteral("pueblo"),
    QStringLiteral("rey"),       QStringLiteral("reina"),    QStringLiteral("ángel"),
    QStringLiteral("diablo"),    QStringLiteral("lobo"),     QStringLiteral("águila"),
    QStringLiteral("tigre"),     QStringLiteral("dragón"),   QStringLiteral("niño"),
    QStringLiteral("niña"),      QStringLiteral("señor"),    QStringLiteral("capitán"),
    QStringLiteral("detective"), QStringLiteral("médico"),   QStringLiteral("abogado"),
    QStringLiteral("tormenta"),  QStringLiteral("frontera"), QStringLiteral("bosque"),
};
const QStringList kAdjectives = {
    QStringLiteral("perdido"),   QStringLiteral("oscuro"),  QStringLiteral("último"),
    QStringLiteral("primera"),   QStringLiteral("salvaje"), QStringLiteral("eterno"),
    QStringLiteral("rojo"),      QStringLiteral("negro"),   QStringLiteral("blanco"),
    QStringLiteral("dorado"),    QStringLiteral("secreta"), QStringLiteral("prohibido"),
    QStringLiteral("increíble"), QStringLiteral("pequeño"), QStringLiteral("gran"),
    QStringLiteral("nuevo"),     QStringLiteral("mágico"),  QStringLiteral("peligroso"),
    QStringLiteral("lejano"),    QStringLiteral("feliz"),   QStringLiteral("fantástica"),
};
const QStringList kLinks = {
    QStringLiteral("de"),   QStringLiteral("del"), QStringLiteral("en el"),
    QStringLiteral("bajo"), QStringLiteral("sin"), QStringLiteral("contra"),
    QStringLiteral("para"), QStringLiteral("y"),   QStringLiteral("entre"),
};
const QStringList kPrefixes = {
    QString(),
    QString(),
    QString(),
    QStringLiteral("ES| "),
    QStringLiteral("LAT| "),
    QStringLiteral("4K| "),
};
const QStringList kChannelNames = {
    QStringLiteral("Deportes"), QStringLiteral("Noticias"),     QStringLiteral("Cine"),
    QStringLiteral("Fútbol"),   QStringLiteral("Gol"),          QStringLiteral("Música"),
    QStringLiteral("Infantil"), QStringLiteral("Documentales"), QStringLiteral("Novelas"),
    QStringLiteral("Canal"),    QStringLiteral("Cocina"),       QStringLiteral("Viajes"),
    QStringLiteral("Clásicos"), QStringLiteral("Acción"),       QStringLiteral("Comedia"),
    QStringLiteral("Toros"),    QStringLiteral("Motor"),        QStringLiteral("Historia"),
};
const QStringList kQualities = {
    QString(),
    QStringLiteral(" HD"),
    QStringLiteral(" FHD"),
    QStringLiteral(" SD"),
    QStringLiteral(" 4K"),
};

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString movieTitle(Words &w)
{
    QString title = w.pick(kPrefixes);
    switch (w.next(4)) {
    case 0:
        title += w.pick(kArticles) + u' ' + w.pick(kNouns) + u' ' + w.pick(kAdjectives);
        break;
    case 1:
        title += w.pick(kArticles) + u' ' + w.pick(kNouns) + u' ' + w.pick(kLinks) + u' ' +
                 w.pick(kArticles).toLower() + u' ' + w.pick(kNouns);
        break;
    case 2:
        title += capitalised(w.pick(kNouns)) + u' ' + QString::number(2 + w.next(4));
        break;
    default:
        title += capitalised(w.pick(kNouns)) + u' ' + w.pick(kLinks) + u' ' + w.pick(kNouns);
        break;
    }
    if (w.next(2) == 0)
        title += QStringLiteral(" (%1)").arg(1950 + w.next(75));
    return title;
}

QString seriesTitle(Words &w)
{
    QString title = w.pick(kPrefixes);
    if (w.next(2) == 0)
        title += w.pick(kArticles) + u' ' + w.pick(kNouns) + u' ' + w.pick(kAdjectives);
    else
        title += capitalised(w.pick(kNouns)) + u' ' + w.pick(kLinks) + u' ' + w.pick(kNouns);
    if (w.next(3) == 0)
        title += QStringLiteral(" T%1").arg(1 + w.next(9));
    return title;
}

QString channelTitle(Words &w)
{
    static const QStringList countries = {QStringLiteral("ES"), QStringLiteral("MX"),
                                          QStringLiteral("AR"), QStringLiteral("CO")};
    return w.pick(countries) + QStringLiteral(": ") + w.pick(kChannelNames) + u' ' +
           (w.next(2) == 0 ? capitalised(w.pick(kNouns)) : QString::number(1 + w.next(30))) +
           w.pick(kQualities);
}

QList<ContentItem> generate(int count, const QString &kind, QString (*title)(Words &), quint32 seed)
{
    Words words(seed);
    QList<ContentItem> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString id = kind + QString::number(i);
        list.append(
            ContentItem(id, title(words), QStringLiteral("https://img.example/%1.jpg").arg(id),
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
    static const Catalogue c{{generate(20'000, QStringLiteral("live"), channelTitle, 7),
                              generate(300'000, QStringLiteral("movie"), movieTitle, 11),
                              generate(100'000, QStringLiteral("series"), seriesTitle, 13)}};
    return c;
}

const SearchIndex &index()
{
    static const std::shared_ptr<const SearchIndex> built =
        SearchIndex::build(catalogue().lists[0], catalogue().lists[1], catalogue().lists[2]);
    return *built;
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
    ContentListModel model;
    for (auto _ : state)
        index().showResults(query, model);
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

// The query alone: the list of records, without a model.
void BM_IndexResults(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    index();
    const PoolLimit limit(state.range(1) != 0);
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<ContentItem> results = index().results(query);
        found = results.size();
        benchmark::DoNotOptimize(results.constData());
    }
    reportQuery(state, query, found);
}

// Copying a result's records one by one on one thread (what the index shares with the pool):
// the price of a model that holds records by value.
void BM_CopyRecords(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    const QList<ContentItem> results = index().results(query);
    for (auto _ : state) {
        QList<ContentItem> copy;
        copy.reserve(results.size());
        for (const ContentItem &item : results)
            copy.append(item);
        benchmark::DoNotOptimize(copy.constData());
    }
    reportQuery(state, query, results.size());
}

// The model update alone, given a ready result: what setItems costs, replacing a list of the
// same size.
void BM_ModelUpdate(benchmark::State &state)
{
    const QString &query = kQueries[state.range(0)];
    const QList<ContentItem> results = index().results(query);
    ContentListModel model;
    for (auto _ : state) {
        model.setItems({});
        model.setItems(results);
    }
    reportQuery(state, query, results.size());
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
BENCHMARK(BM_IndexResults)
    ->ArgNames({"query", "pool"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CopyRecords)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelUpdate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The model frees replaced lists on the global pool.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
