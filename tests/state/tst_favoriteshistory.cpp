/*
 * Checks how favorites and watch history are kept in the key-value store: what is saved, in which
 * order, and what happens to entries that cannot be read. init() gives each test, and each data
 * row, a new fixture with a store and a protector, and build() puts both services on top of it.
 * Tests act through the services, then look at the raw stored strings through the fixture, because
 * much of the contract is about exact text. Awaited calls report failure as false or nullopt,
 * which differs from an empty list.
 */
#include "StateFixture.h"
#include "platform/DiagnosticLog.h"
#include "state/FavoritesService.h"
#include "state/HistoryService.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kProfile = QStringLiteral("1700000000000");
// The history key ends in the profile id, so this must change together with kProfile.
const QString kHistoryKey = QStringLiteral("velmora_history_1700000000000");
const QString kFavoritesKey = QStringLiteral("velmora_favorites");
// Milliseconds since the epoch. The last three digits are not zero, so a timestamp cut to whole
// seconds would fail the comparison.
constexpr qint64 kNow = 1735689600123;

// Builds a distinct item for each n. The stream URL holds "pw" and n, which lets a test search the
// stored text for a leaked password, and the accent in the title exercises UTF-8.
ContentItem movie(int n, double rating = 7.5)
{
    return ContentItem(QStringLiteral("vod_%1").arg(n), QStringLiteral("Película %1").arg(n),
                       QStringLiteral("http://img/p%1.jpg").arg(n),
                       QStringLiteral("http://panel:8080/movie/ana/pw%1/%1.mkv").arg(n),
                       QStringLiteral("movie"), QString(), rating);
}

// Keeps the list order, so comparing ids also checks the order of the entries.
QStringList ids(const QList<ContentItem> &items)
{
    QStringList out;
    for (const ContentItem &item : items)
        out.append(item.id());
    return out;
}

// Text that is not a JSON object gives an empty object, so later lookups in it yield default
// values.
QJsonObject object(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Log lines caught during the current test; init() empties it.
QStringList g_log;
void captureLog(const QString &line)
{
    g_log.append(line);
}

} // namespace

class TestFavoritesHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<StateFixture> f;
    std::unique_ptr<FavoritesService> favorites;
    std::unique_ptr<HistoryService> history;

    // Has to be called again after f->reopen(), so that the services work on the reopened store.
    void build()
    {
        favorites = std::make_unique<FavoritesService>(*f->store, *f->protector);
        // The clock is fixed, so the timestamp in a stored entry can be compared exactly.
        history = std::make_unique<HistoryService>(
            *f->store, *f->protector, [] { return QDateTime::fromMSecsSinceEpoch(kNow); });
    }

    // A failed load looks like an empty history here. Tests that must tell the two apart call
    // loadHistory() themselves.
    QList<ContentItem> historyItems()
    {
        const auto items = awaitTask(history->loadHistory(kProfile));
        return items.value_or(QList<ContentItem>());
    }

private Q_SLOTS:
    void initTestCase() { DiagnosticLog::install(); }

    void init()
    {
        f = std::make_unique<StateFixture>();
        build();
        g_log.clear();
        // The sink is set after the services are built and the log is cleared, so the log holds
        // only what the test itself causes.
        DiagnosticLog::setSink(captureLog);
    }

    void cleanup()
    {
        DiagnosticLog::setSink(nullptr);
        // The services were built on the fixture's store and protector, so they go before it.
        favorites.reset();
        history.reset();
        f.reset();
    }

    void progressRules_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<qint64>("kept"); // -1: the item leaves the history

        // Two separate rules end an item. At 900 of 1200 s only 75% is watched but 300 s remain,
        // so it leaves; at 840 s, with 360 s left, it stays. The 3-hour movie at 10320 s has 480 s
        // left but is 95.6% through, so it leaves; at 10200 s, 94.4% with 600 s left, it stays.
        QTest::newRow("100-minute movie at 96 min") << 5760.0 << 6000.0 << qint64(-1);
        QTest::newRow("20-minute episode at 14 min") << 840.0 << 1200.0 << qint64(840);
        QTest::newRow("20-minute episode at 15 min") << 900.0 << 1200.0 << qint64(-1);
        QTest::newRow("3-hour movie at 2 h 52 min") << 10320.0 << 10800.0 << qint64(-1);
        QTest::newRow("3-hour movie at 2 h 50 min") << 10200.0 << 10800.0 << qint64(10200);
        QTest::newRow("at 10 s") << 10.0 << 6000.0 << qint64(-1);
        // The position is cut to whole seconds before it is compared: 10.9 becomes 10, which is
        // still too early to keep, while 11 is enough.
        QTest::newRow("at 10.9 s") << 10.9 << 6000.0 << qint64(-1);
        QTest::newRow("at 11 s") << 11.0 << 6000.0 << qint64(11);
        // Without a duration there is no end to measure against, so only the start rule applies.
        QTest::newRow("no duration, 30 min") << 1800.0 << 0.0 << qint64(1800);
        QTest::newRow("fractions dropped") << 840.9 << 1200.7 << qint64(840);
        QTest::newRow("negative position") << -5.0 << 1200.0 << qint64(-1);
    }

    void progressRules()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(qint64, kept);
        // An older entry of the same item, behind another item.
        QVERIFY(awaitTask(history->saveProgress(movie(1), 500, 6000, kProfile)));
        QVERIFY(awaitTask(history->saveProgress(movie(2), 600, 6000, kProfile)));

        // The list is now vod_2, vod_1. A kept save must bring vod_1 to the front with its new
        // position; a dropped one must also take away the older entry at 500 s, leaving vod_2
        // alone.
        QVERIFY(awaitTask(history->saveProgress(movie(1), position, duration, kProfile)));
        const QList<ContentItem> items = historyItems();
        if (kept < 0) {
            QCOMPARE(ids(items), QStringList{QStringLiteral("vod_2")});
            return;
        }
        QCOMPARE(ids(items), QStringList({QStringLiteral("vod_1"), QStringLiteral("vod_2")}));
        QCOMPARE(items.first().lastPosition(), kept);
        const QJsonObject stored = object(f->storedList(kHistoryKey).first());
        QCOMPARE(stored.value(QLatin1String("positionSeconds")).toInteger(), kept);
        // The cast drops the fraction just as the stored value must: 1200.7 becomes 1200.
        QCOMPARE(stored.value(QLatin1String("durationSeconds")).toInteger(), qint64(duration));
        QCOMPARE(stored.value(QLatin1String("timestamp")).toInteger(), kNow);
    }

    void storedEntryFormAndProtectedStream()
    {
        QVERIFY(awaitTask(history->saveProgress(movie(7, 9.0), 840, 1200, kProfile)));
        const QString stored = f->storedList(kHistoryKey).first();
        const QString stream = object(stored).value(QLatin1String("streamUrl")).toString();
        // Compared as text because the key order and the form "9.0" are part of the stored format.
        // Parsing into a QJsonObject would lose both: it sorts its keys, and Qt writes that number
        // as 9.
        QVERIFY(stored.startsWith(QStringLiteral("{\"id\":\"vod_7\",\"title\":\"Película 7\",")));
        QVERIFY(stored.endsWith(
            QStringLiteral(",\"rating\":9.0,\"positionSeconds\":840,"
                           "\"durationSeconds\":1200,\"timestamp\":1735689600123}")));
        // The stream URL carries the account's password: it is never on disk in the clear.
        QVERIFY(!stored.contains(QStringLiteral("pw7")));
        QVERIFY(DataProtector::isProtected(stream));
        const ContentItem read = historyItems().first();
        QCOMPARE(read.streamUrl(), movie(7).streamUrl());
        // movie() sets no backdrop of its own, and the item read back uses the poster in its
        // place.
        QCOMPARE(read.backdropUrl(), movie(7).posterUrl());
        QCOMPARE(read.rating(), 9.0);
    }

    void listHoldsThirtyMostRecentFirst()
    {
        for (int i = 1; i <= 31; ++i)
            QVERIFY(awaitTask(history->saveProgress(movie(i), 100, 6000, kProfile)));
        QList<ContentItem> items = historyItems();
        // 31 saves into 30 places: vod_1, the oldest, has dropped off, so vod_2 is last.
        QCOMPARE(items.size(), 30);
        QCOMPARE(items.first().id(), QStringLiteral("vod_31"));
        QCOMPARE(items.last().id(), QStringLiteral("vod_2"));
        // Watching an item already there moves it to the front without growing the list.
        QVERIFY(awaitTask(history->saveProgress(movie(15), 200, 6000, kProfile)));
        items = historyItems();
        QCOMPARE(items.size(), 30);
        QCOMPARE(items.first().id(), QStringLiteral("vod_15"));
        QCOMPARE(items.first().lastPosition(), 200);
        QCOMPARE(ids(items).count(QStringLiteral("vod_15")), 1);
    }

    void historyIsPerProfileFavoritesAreShared()
    {
        QVERIFY(awaitTask(history->saveProgress(movie(1), 100, 6000, kProfile)));
        // A profile that has saved nothing gets an empty list, not a failure.
        QVERIFY(awaitTask(history->loadHistory(QStringLiteral("other")))->isEmpty());
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(1))));
        // The favorites have no profile: the same list answers whichever profile is active.
        f->reopen();
        build();
        QCOMPARE(ids(*awaitTask(favorites->loadFavorites())), QStringList{QStringLiteral("vod_1")});
    }

    void unreadableHistoryEntriesAreSkippedAndKept()
    {
        // Three kinds of old entry: valid JSON that is not an object, an object whose position is
        // text, and a readable one with a null backdrop, a plain stream URL and no rating,
        // duration or timestamp.
        const QString notObject = QStringLiteral("[1,2]");
        const QString wrongType = QStringLiteral(
            "{\"id\":\"vod_3\",\"title\":\"t\",\"posterUrl\":\"p\",\"streamUrl\":\"s\","
            "\"category\":\"movie\",\"positionSeconds\":\"12\"}");
        const QString plainOld = QStringLiteral(
            "{\"id\":\"vod_4\",\"title\":\"t\",\"posterUrl\":\"p\",\"backdropUrl\":null,"
            "\"streamUrl\":\"http://h/movie/u/p/"
            "4.mp4\",\"category\":\"movie\",\"positionSeconds\":95}");
        f->put(kHistoryKey, QStringList{notObject, wrongType, plainOld});

        const QList<ContentItem> items = historyItems();
        QCOMPARE(ids(items), QStringList{QStringLiteral("vod_4")});
        QCOMPARE(items.first().streamUrl(), QStringLiteral("http://h/movie/u/p/4.mp4"));
        QCOMPARE(items.first().backdropUrl(), QStringLiteral("p"));
        // Two entries were skipped, but one load writes a single log line for them.
        QCOMPARE(g_log.filter(QStringLiteral("unreadable")).size(), 1);

        // Opening an item still finds its resume position.
        const ContentItem four(QStringLiteral("vod_4"), {}, {}, {}, QStringLiteral("movie"));
        QCOMPARE(awaitTask(history->resumePositionFor(four, kProfile)).lastPosition(), 95);

        // A save keeps what it cannot read, exactly as stored, behind the new entry.
        QVERIFY(awaitTask(history->saveProgress(movie(5), 300, 6000, kProfile)));
        const QStringList stored = f->storedList(kHistoryKey);
        QCOMPARE(stored.size(), 4);
        // The readable plainOld is unchanged too: a save touches the entry of the saved item and
        // copies the others as text, without decoding and encoding them again.
        QCOMPARE(stored.mid(1), QStringList({notObject, wrongType, plainOld}));
        // An unreadable object with the item's id is the item's old entry: it is replaced.
        QVERIFY(awaitTask(history->saveProgress(movie(3), 300, 6000, kProfile)));
        // The count stays at 4 because the new vod_3 entry takes the place of wrongType; its id
        // could be read although its position could not.
        QCOMPARE(f->storedList(kHistoryKey).size(), 4);
        QVERIFY(!f->storedList(kHistoryKey).contains(wrongType));
    }

    void resumePosition()
    {
        QVERIFY(awaitTask(history->saveProgress(movie(1), 600, 6000, kProfile)));
        ContentItem item = movie(1).withLastPosition(42);
        // The stored 600 replaces the 42 the item came with.
        QCOMPARE(awaitTask(history->resumePositionFor(item, kProfile)).lastPosition(), 600);
        QCOMPARE(awaitTask(history->resumePositionFor(movie(2), kProfile)).lastPosition(), 0);
        // With no entry in the profile the position becomes 0; the item's own 42 is not kept.
        QCOMPARE(awaitTask(history->resumePositionFor(item, QStringLiteral("x"))).lastPosition(),
                 0);
        // A history that cannot be read at all still lets the item open, from the start.
        f->put(kHistoryKey, QStringLiteral("not a list"));
        QCOMPARE(awaitTask(history->loadHistory(kProfile)), std::nullopt);
        QCOMPARE(awaitTask(history->resumePositionFor(item, kProfile)).lastPosition(), 0);
        // Saving must fail here and leave the text alone. Treating it as an empty list would
        // overwrite data the service could not understand.
        QVERIFY(!awaitTask(history->saveProgress(movie(1), 600, 6000, kProfile)));
        QCOMPARE(f->store->readText(kHistoryKey), QStringLiteral("not a list"));
    }

    void resetRemovesEveryHistoryAndNothingElse()
    {
        QVERIFY(awaitTask(history->saveProgress(movie(1), 100, 6000, kProfile)));
        // A history goes even if its profile no longer exists, so the reset has to find keys by
        // their name and not by a list of profiles.
        QVERIFY(awaitTask(history->saveProgress(movie(1), 100, 6000, QStringLiteral("deleted"))));
        // The different letter case and the value that is no list must not save this key from the
        // reset.
        f->put(QStringLiteral("Velmora_HISTORY_legacy"), QStringLiteral("x"));
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(1))));
        f->put(QStringLiteral("velmora_profiles_v1"), QStringList{QStringLiteral("{}")});
        f->put(QStringLiteral("terms_accepted"), true);

        QVERIFY(awaitTask(history->resetAllHistory()));
        f->reopen();
        // No service is used after the reopen, so the test opens the store itself before reading
        // its keys.
        QVERIFY(awaitTask(f->store->open()));
        QStringList keys = f->store->allKeys();
        // Sorted so that the test does not depend on the order in which the store lists its keys.
        keys.sort();
        QCOMPARE(keys, QStringList({QStringLiteral("terms_accepted"), kFavoritesKey,
                                    QStringLiteral("velmora_profiles_v1")}));
    }

    void toggleAddsRemovesAndMovesToTheEnd()
    {
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(1))));
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(2))));
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(3).withLastPosition(77))));
        QCOMPARE(*awaitTask(favorites->isFavorite(QStringLiteral("vod_2"))), true);
        QCOMPARE(*awaitTask(favorites->isFavorite(QStringLiteral("vod_9"))), false);
        // Twice: the same favorites, the item now last.
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(2))));
        QCOMPARE(*awaitTask(favorites->isFavorite(QStringLiteral("vod_2"))), false);
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(2))));
        const QList<ContentItem> items = *awaitTask(favorites->loadFavorites());
        // The list went from 1, 2, 3 to 1, 3 and then to 1, 3, 2: an item added again does not get
        // its old place back.
        QCOMPARE(ids(items), QStringList({QStringLiteral("vod_1"), QStringLiteral("vod_3"),
                                          QStringLiteral("vod_2")}));
        // vod_3 was added with position 77. A favorite does not carry a playback position, so it
        // reads back as 0.
        QCOMPARE(items[1].lastPosition(), 0);
        QCOMPARE(items[1].streamUrl(), movie(3).streamUrl());
        QCOMPARE(items[1].rating(), 7.5);
        // Seven keys, stream URL protected.
        const QJsonObject stored = object(f->storedList(kFavoritesKey).first());
        QCOMPARE(stored.keys().size(), 7);
        QVERIFY(DataProtector::isProtected(stored.value(QLatin1String("streamUrl")).toString()));
    }

    void favoriteDecoding_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("category"); // empty: the entry cannot be read
        // A missing category is read as movie, and a null title is accepted. A field of the wrong
        // type, or a stream URL that cannot be opened, makes the whole entry unreadable.
        QTest::newRow("no category")
            << QStringLiteral("{\"id\":\"vod_8\"}") << QStringLiteral("movie");
        QTest::newRow("nulls") << QStringLiteral(
                                      "{\"id\":\"live_1\",\"title\":null,\"category\":\"live\"}")
                               << QStringLiteral("live");
        QTest::newRow("integer rating")
            << QStringLiteral("{\"id\":\"series_2\",\"rating\":7,\"category\":\"series\"}")
            << QStringLiteral("series");
        QTest::newRow("text rating")
            << QStringLiteral("{\"id\":\"vod_8\",\"rating\":\"7\"}") << QString();
        QTest::newRow("not JSON") << QStringLiteral("vod_8") << QString();
        QTest::newRow("array") << QStringLiteral("[\"vod_8\"]") << QString();
        QTest::newRow("sealed by another key")
            << QStringLiteral("{\"id\":\"vod_8\",\"streamUrl\":\"enc1:sodium-ss:AAAA\"}")
            << QString();
    }

    void favoriteDecoding()
    {
        QFETCH(QString, stored);
        QFETCH(QString, category);
        // toCatalogueJson() leaves the stream URL in plain form, so this entry also stands for one
        // that was written without protection.
        const QString good = QString::fromUtf8(movie(1).toCatalogueJson());
        f->put(kFavoritesKey, QStringList{stored, good});
        const QList<ContentItem> items = *awaitTask(favorites->loadFavorites());
        if (category.isEmpty()) {
            // One bad entry hides nothing else, and the toggle still works ...
            QCOMPARE(ids(items), QStringList{QStringLiteral("vod_1")});
            QCOMPARE(g_log.filter(QStringLiteral("unreadable")).size(), 1);
            QVERIFY(awaitTask(favorites->toggleFavorite(movie(2))));
            QVERIFY(awaitTask(favorites->toggleFavorite(movie(1))));
            // ... while the bad entry is written back exactly as it was.
            const QStringList now = f->storedList(kFavoritesKey);
            // Adding vod_2 and removing vod_1 leaves two entries, with the unreadable one still
            // first.
            QCOMPARE(now.size(), 2);
            QCOMPARE(now.first(), stored);
            return;
        }
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.first().category(), category);
        QCOMPARE(items[1].streamUrl(), movie(1).streamUrl()); // stored plain, read as is
    }

    void escapedIdIsFoundByToggle()
    {
        // Another writer may escape any character; the id still matches.
        f->put(kFavoritesKey, QStringList{QStringLiteral("{\"id\":\"vod_\\u0031\"}"),
                                          QString::fromUtf8(movie(2).toCatalogueJson())});
        QCOMPARE(*awaitTask(favorites->isFavorite(QStringLiteral("vod_1"))), true);
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(1))));
        QCOMPARE(ids(*awaitTask(favorites->loadFavorites())), QStringList{QStringLiteral("vod_2")});
    }

    void undecodableEntryIsFoundByItsId_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("isEntry"); // the stored entries are vod_1's
        QTest::newRow("wrong-typed field")
            << QStringList{QStringLiteral("{\"id\":\"vod_1\",\"rating\":\"7\"}")} << true;
        QTest::newRow("wrong-typed field, escaped id")
            << QStringList{QStringLiteral("{\"id\":\"vod_\\u0031\",\"title\":5}")} << true;
        QTest::newRow("stream sealed under another key")
            << QStringList{QStringLiteral(
                   "{\"id\":\"vod_1\",\"streamUrl\":\"enc1:sodium-ss:AAAA\"}")}
            << true;
        // What toggling did before ids were matched on the stored text: both go at once.
        QTest::newRow("already doubled")
            << QStringList{QStringLiteral("{\"id\":\"vod_1\",\"rating\":\"7\"}"),
                           QString::fromUtf8(movie(1).toCatalogueJson())}
            << true;
        // The reverse trap: vod_1 does occur in the text, but as the title, while the id is a
        // number. It must not count as a match.
        QTest::newRow("id not text")
            << QStringList{QStringLiteral("{\"id\":1,\"title\":\"vod_1\"}")} << false;
    }

    void undecodableEntryIsFoundByItsId()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, isEntry);
        const QString other = QString::fromUtf8(movie(2).toCatalogueJson());
        f->put(kFavoritesKey, stored + QStringList{other});

        // isFavorite() must see an entry that loadFavorites() would skip. Otherwise the next
        // toggle would add a second entry with the same id.
        QCOMPARE(*awaitTask(favorites->isFavorite(QStringLiteral("vod_1"))), isEntry);
        QVERIFY(awaitTask(favorites->toggleFavorite(movie(1))));
        QCOMPARE(*awaitTask(favorites->isFavorite(QStringLiteral("vod_1"))), !isEntry);
        const QStringList now = f->storedList(kFavoritesKey);
        if (isEntry) {
            // Removed, never joined by a second entry with the same id.
            QCOMPARE(now, QStringList{other});
        } else {
            // The unrelated entry and vod_2 keep their places, and the new vod_1 goes behind them.
            // loadFavorites() then skips the unreadable one and returns vod_2, vod_1.
            QCOMPARE(now.mid(0, stored.size() + 1), stored + QStringList{other});
            QCOMPARE(ids(*awaitTask(favorites->loadFavorites())),
                     QStringList({QStringLiteral("vod_2"), QStringLiteral("vod_1")}));
        }
    }

    void withoutProtectionNothingIsWritten()
    {
        // A protector without a key, on the same store. Both services must then refuse an item
        // that has a stream URL, and they must not create the key at all.
        auto unprotected = f->makeProtector(false);
        FavoritesService favs(*f->store, *unprotected);
        HistoryService hist(*f->store, *unprotected);
        QVERIFY(!awaitTask(favs.toggleFavorite(movie(1))));
        QVERIFY(!awaitTask(hist.saveProgress(movie(1), 100, 6000, kProfile)));
        QVERIFY(!f->store->contains(kFavoritesKey));
        QVERIFY(!f->store->contains(kHistoryKey));
        // A series has no stream URL, so it needs no protection.
        const ContentItem series(QStringLiteral("series_5"), QStringLiteral("S"), {}, {},
                                 QStringLiteral("series"));
        QVERIFY(awaitTask(favs.toggleFavorite(series)));
    }

    void storeFailuresAreReported()
    {
        // The store file's name is taken by a folder: the store cannot be opened.
        QVERIFY(QDir().mkpath(f->storePath()));
        // init() made a new fixture and nothing has been saved yet, so the path was still free for
        // the folder.
        f->reopen();
        build();
        // A store that cannot be opened gives nullopt, so a caller can tell it from a user who has
        // no favorites.
        QCOMPARE(awaitTask(favorites->loadFavorites()), std::nullopt);
        QCOMPARE(awaitTask(favorites->isFavorite(QStringLiteral("vod_1"))), std::nullopt);
        QVERIFY(!awaitTask(favorites->toggleFavorite(movie(1))));
        QCOMPARE(awaitTask(history->loadHistory(kProfile)), std::nullopt);
        QVERIFY(!awaitTask(history->saveProgress(movie(1), 100, 6000, kProfile)));
        QVERIFY(!awaitTask(history->resetAllHistory()));
        // Resuming is the exception: it reports no error and gives the item back at position 0, so
        // playback can still start.
        QCOMPARE(awaitTask(history->resumePositionFor(movie(1), kProfile)).lastPosition(), 0);
    }

    void operationsOnOneKeyStartedTogetherKeepEveryChange()
    {
        // A QCoro task starts running when it is called, so all eleven are under way before the
        // first is awaited. Each one reads a list, changes it and writes it back; if two on the
        // same key overlapped, the later write would lose the earlier change.
        std::vector<QCoro::Task<bool>> running;
        for (int i = 1; i <= 5; ++i) {
            running.push_back(favorites->toggleFavorite(movie(i)));
            running.push_back(history->saveProgress(movie(i), 100 + i, 6000, kProfile));
        }
        running.push_back(favorites->toggleFavorite(movie(3))); // removes it again
        for (auto &task : running)
            QVERIFY(awaitTask(std::move(task)));
        // Changes to one key take effect in the order they were started: 1 to 5 are added and then
        // 3 is removed. The history has the newest first, so it runs from 5 down to 1.
        QCOMPARE(ids(*awaitTask(favorites->loadFavorites())),
                 QStringList({QStringLiteral("vod_1"), QStringLiteral("vod_2"),
                              QStringLiteral("vod_4"), QStringLiteral("vod_5")}));
        QCOMPARE(ids(historyItems()), QStringList({QStringLiteral("vod_5"), QStringLiteral("vod_4"),
                                                   QStringLiteral("vod_3"), QStringLiteral("vod_2"),
                                                   QStringLiteral("vod_1")}));
        f->reopen();
        build();
        // The reopened store still has all five, so the changes were written out and not just held
        // in memory.
        QCOMPARE(historyItems().size(), 5);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestFavoritesHistory)
#include "tst_favoriteshistory.moc"
