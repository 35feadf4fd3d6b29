// The local state's hot paths with a full store: 1,000 favorites and a 30-entry history.
//   - saveProgress and toggleFavorite, from the call until the new state is on disk (real time,
//     fsync included), with "ui_us": how long the call holds the calling thread before it waits
//     for the disk (the rest runs on the store's disk worker);
//   - loadFavorites of 1,000 entries (memory only; protected stream URLs opened).
// The store lives in a folder beside the program (a real disk, not tmpfs).
//
//   cmake --build build/dev --target bench_state
//   build/dev/bin/bench_state --benchmark_counters_tabular=true

#include "platform/SodiumDataProtector.h"
#include "state/FavoritesService.h"
#include "state/HistoryService.h"
#include "state/PreferencesStore.h"
#include "state/StoredItemCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kProfile = QStringLiteral("1700000000000");

ContentItem movie(int n)
{
    return ContentItem(
        QStringLiteral("vod_%1").arg(n),
        QStringLiteral("Una película bastante larga número %1").arg(n),
        QStringLiteral("http://panel.example:8080/images/poster_%1.jpg").arg(n),
        QStringLiteral("http://panel.example:8080/movie/subscriber/s3cret/%1.mkv").arg(n),
        QStringLiteral("movie"),
        QStringLiteral("http://panel.example:8080/images/backdrop_%1.jpg").arg(n), 7.3);
}

template<typename T> T run(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> {
        T value = co_await std::move(task);
        result.emplace(std::move(value));
        loop.quit();
    };
    auto running = runner();
    if (!result)
        loop.exec();
    return std::move(*result);
}

// One store with 1,000 favorites and a full history, shared by the benchmarks.
struct Fixture
{
    QString folder;
    std::unique_ptr<SodiumDataProtector> protector;
    std::unique_ptr<PreferencesStore> store;
    std::unique_ptr<FavoritesService> favorites;
    std::unique_ptr<HistoryService> history;

    Fixture()
    {
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-state-store");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile id(folder + QStringLiteral("/machine-id"));
        id.open(QIODevice::WriteOnly);
        id.write("00112233445566778899aabbccddeeff\n");
        id.close();
        protector = std::make_unique<SodiumDataProtector>(
            SodiumDataProtector::Options{{folder + QStringLiteral("/machine-id")}, "1000", {}});
        store = std::make_unique<PreferencesStore>(folder + QStringLiteral("/preferences.json"));
        favorites = std::make_unique<FavoritesService>(*store, *protector);
        history = std::make_unique<HistoryService>(*store, *protector);
        run(store->open());

        StoredItemCodec codec(*protector);
        QStringList list;
        for (int i = 0; i < 1000; ++i)
            list.append(QString::fromUtf8(codec.withProtectedStream(movie(i))->toCatalogueJson()));
        run(store->writeTextList(QStringLiteral("velmora_favorites"), list));
        for (int i = 0; i < 30; ++i)
            run(history->saveProgress(movie(2000 + i), 600, 6000, kProfile));
    }
    ~Fixture()
    {
        history.reset();
        favorites.reset();
        store.reset();
        QDir(folder).removeRecursively();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Measures the synchronous part of a call, then waits for it to be on disk.
void persistedCall(benchmark::State &state, const std::function<QCoro::Task<bool>(int)> &call)
{
    double uiNanoseconds = 0;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QCoro::Task<bool> task = call(i++);
        uiNanoseconds += double(clock.nsecsElapsed());
        if (!run(std::move(task)))
            state.SkipWithError("write failed");
    }
    state.counters["ui_us"] = benchmark::Counter(uiNanoseconds / 1000.0 / double(i));
}

void BM_SaveProgress(benchmark::State &state)
{
    Fixture &f = fixture();
    persistedCall(state, [&](int i) {
        // A different item every time: it goes to the front and pushes the oldest out.
        return f.history->saveProgress(movie(3000 + i), 600 + i % 60, 6000, kProfile);
    });
}

void BM_ToggleFavorite(benchmark::State &state)
{
    Fixture &f = fixture();
    // Adds one item after the 1,000 and removes it again: the list is searched to its end.
    persistedCall(state, [&](int) { return f.favorites->toggleFavorite(movie(5000)); });
}

void BM_LoadFavorites(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const auto items = run(f.favorites->loadFavorites());
        if (!items || items->size() < 1000)
            state.SkipWithError("favorites missing");
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_SaveProgress)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleFavorite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFavorites)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
