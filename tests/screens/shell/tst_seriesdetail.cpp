/*
 * Drives SeriesDetailScreen against a fake panel: a test files an answer under "7", the number in
 * the item id "series_7", builds a Page, awaits open() and reads the screen's state. The answer
 * and any fault must be in place before open() or retry() asks for it. Pages made from one
 * ShellRig share its favorites and history, so what one saves another can see. What the screen
 * hands to the player is recorded in the Page instead of being played.
 */
#include "ShellRig.h"
#include "screens/shell/series/SeriesDetailScreen.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QJsonObject episode(int id, int season, int number, const QString &image = QString())
{
    return {{"id", QString::number(id)},
            {"episode_num", number},
            {"season", season},
            {"title", QStringLiteral("Episodio %1").arg(number)},
            {"container_extension", "mp4"},
            {"info", QJsonObject{{"plot", "Trama"}, {"movie_image", image}}}};
}

// Seasons as the panel lists them: season number → how many episodes (ids season * 100 + n).
QJsonObject seriesInfo(const QList<std::pair<int, int>> &seasons)
{
    // QJsonObject keeps its keys sorted, so the order of the argument is lost: {{3, 2}, {2, 4}}
    // lists season 2 before season 3.
    QJsonObject episodes;
    for (const auto &[season, count] : seasons) {
        QJsonArray list;
        // Episode 3 of season 2 gets id 203, a scheme that stays unique up to 99 episodes a
        // season. The third episode has no picture, which lets a test see the series poster used
        // in its place.
        for (int n = 1; n <= count; ++n)
            list.append(episode(season * 100 + n, season, n,
                                n == 3 ? QString() : QStringLiteral("http://img/ep%1.jpg").arg(n)));
        episodes[QString::number(season)] = list;
    }
    return {{"info", QJsonObject{{"name", "Serie"},
                                 {"cover", "http://img/serie.jpg"},
                                 {"plot", "Una familia."},
                                 {"genre", "Drama"},
                                 {"releaseDate", "2021-03-04"},
                                 {"rating", "7.5"}}},
            {"episodes", episodes}};
}

ContentItem seriesItem()
{
    return ContentItem(QStringLiteral("series_7"), QStringLiteral("Serie"),
                       QStringLiteral("http://img/poster7.jpg"), QString(),
                       QStringLiteral("series"));
}

// A screen wired to the rig's services, with a list in place of the player. The lambda keeps this,
// so a Page has to stay where it was built. opened is declared before screen so that it exists
// first and is destroyed last.
struct Page
{
    explicit Page(ShellRig &rig, const QString &profileId = QStringLiteral("p1"))
        : screen(seriesItem(), rig.account(), profileId,
                 SeriesDetailScreen::Services{
                     rig.panel, rig.favorites, rig.history,
                     [this](ContentItem item, QString profile, QList<ContentItem> items,
                            int index) -> QCoro::Task<> {
                         opened.append(ShellRig::Opened{QStringLiteral("player"), std::move(item),
                                                        std::move(profile), std::move(items),
                                                        index});
                         co_return;
                     }})
    {}

    QList<ShellRig::Opened> opened;
    SeriesDetailScreen screen;
};

QList<int> episodeNumbers(SeriesDetailScreen &screen)
{
    QList<int> numbers;
    for (const Episode &e : screen.episodes()->episodes())
        numbers << e.episodeNum;
    return numbers;
}

} // namespace

class TestSeriesDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAtTheFirstSeasonListed_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<int>>("seasons");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("episodes");

        QTest::newRow("no seasons: season 1, no episodes")
            << QJsonObject{{"info", QJsonObject{{"name", "Serie"}}}} << QList<int>{1} << 1 << 0;
        QTest::newRow("seasons 2 and 3: season 2")
            << seriesInfo({{3, 2}, {2, 4}}) << QList<int>{2, 3} << 2 << 4;
        // The null under "5" holds no list of episodes, yet the season is still offered and
        // selected, with a count of 0.
        QTest::newRow("a season listed without episodes")
            << QJsonObject{{"info", QJsonObject{{"name", "Serie"}}},
                           {"episodes", QJsonObject{{"5", QJsonValue()}}}}
            << QList<int>{5} << 5 << 0;
    }
    void opensAtTheFirstSeasonListed()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QList<int>, seasons);
        QFETCH(int, selected);
        QFETCH(int, episodes);
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = answer;
        Page page(rig);
        // A page counts as loading from construction on, before open() is called. Missing details
        // therefore mean failure only once loading has ended, which is how the error view is told
        // apart.
        QVERIFY(page.screen.isLoadingDetails());
        // The back keys wait for the details.
        QVERIFY(page.screen.handleBack());

        awaitTask(page.screen.open());
        QVERIFY(!page.screen.isLoadingDetails());
        QVERIFY(page.screen.hasDetails());
        QCOMPARE(page.screen.seasons(), seasons);
        QCOMPARE(page.screen.selectedSeason(), selected);
        QCOMPARE(page.screen.episodes()->count(), episodes);
        QVERIFY(!page.screen.handleBack());
    }

    void switchesSeasons()
    {
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = seriesInfo({{1, 3}, {2, 5}});
        Page page(rig);
        awaitTask(page.screen.open());
        QCOMPARE(episodeNumbers(page.screen), (QList<int>{1, 2, 3}));
        // Created after open(), so the season chosen there is not counted: the two signals
        // expected at the end belong to seasons 2 and 9.
        QSignalSpy changed(&page.screen, &SeriesDetailScreen::selectedSeasonChanged);

        page.screen.selectSeason(2);
        QCOMPARE(page.screen.selectedSeason(), 2);
        QCOMPARE(episodeNumbers(page.screen), (QList<int>{1, 2, 3, 4, 5}));
        // A season the answer has no entry for lists nothing.
        page.screen.selectSeason(9);
        QCOMPARE(page.screen.episodes()->count(), 0);
        QCOMPARE(changed.count(), 2);
    }

    void failedAnswersShowTheErrorView_data()
    {
        QTest::addColumn<QJsonValue>("answer");
        // Both answers arrive as valid JSON with no fault set, so it is their content that makes
        // the load fail: an array in place of an object, then an object with neither info nor
        // episodes.
        QTest::newRow("empty list (unknown series)") << QJsonValue(QJsonArray());
        QTest::newRow("not a series") << QJsonValue(QJsonObject{{"user_info", QJsonObject()}});
    }
    void failedAnswersShowTheErrorView()
    {
        QFETCH(QJsonValue, answer);
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = answer;
        Page page(rig);
        awaitTask(page.screen.open());
        QVERIFY(!page.screen.isLoadingDetails());
        QVERIFY(!page.screen.hasDetails());
        // Only the error view's arrow closes it.
        QVERIFY(page.screen.handleBack());
        QSignalSpy closing(&page.screen, &Screen::closeRequested);
        page.screen.goBack();
        QCOMPARE(closing.count(), 1);
    }

    void aFailedAnswerIsAskedAgain()
    {
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = seriesInfo({{1, 2}});
        // The good answer is stored too, but the fault makes the panel reply 503 to this action.
        // Clearing the faults is then enough for the retry to succeed.
        rig.catalogue.faults["get_series_info"] = FakePanelServer::Reply::withStatus(503);
        Page page(rig);
        awaitTask(page.screen.open());
        QVERIFY(!page.screen.hasDetails());

        rig.catalogue.faults.clear();
        QSignalSpy changed(&page.screen, &SeriesDetailScreen::detailsChanged);
        // retry() starts the request and returns with the loading flag already set. The answer
        // needs the event loop, which QTRY_VERIFY keeps running until the details are there or its
        // time is up.
        page.screen.retry();
        QVERIFY(page.screen.isLoadingDetails());
        QTRY_VERIFY(page.screen.hasDetails());
        QVERIFY(!page.screen.isLoadingDetails());
        QCOMPARE(episodeNumbers(page.screen), (QList<int>{1, 2}));
        // Shown details are not asked again.
        page.screen.retry();
        QVERIFY(!page.screen.isLoadingDetails());
        QCOMPARE(changed.count(), 2);
    }

    void anAnswerAfterClosingIsDropped()
    {
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = seriesInfo({{1, 2}});
        Page page(rig);
        QSignalSpy changed(&page.screen, &SeriesDetailScreen::detailsChanged);
        // A QCoro task starts running when it is called, so the load has begun before close().
        // Awaiting the task afterwards lets it run to its end before the checks; it is moved
        // because a task cannot be copied.
        QCoro::Task<> opening = page.screen.open();
        page.screen.close();
        awaitTask(std::move(opening));
        QCOMPARE(changed.count(), 0);
        QVERIFY(page.screen.isLoadingDetails());
    }

    void playsAnEpisodeWithItsSeasonFromWhereTheProfileLeftIt()
    {
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = seriesInfo({{1, 2}, {2, 5}});
        Page page(rig);
        awaitTask(page.screen.open());
        page.screen.selectSeason(2);
        // handOffItem() builds the item that the player would get, so the progress is saved under
        // the same id, ep_203, that playEpisodeTask(2) resumes from. Both places count episodes
        // from zero, which makes index 2 the third one.
        const ContentItem third = SeriesDetailScreen::handOffItem(
            page.screen.series(), page.screen.details(), page.screen.episodes()->episodes().at(2));
        QVERIFY(awaitTask(rig.history.saveProgress(third, 600, 2400, QStringLiteral("p1"))));

        awaitTask(page.screen.playEpisodeTask(2));
        QCOMPARE(page.opened.size(), 1);
        const ShellRig::Opened &opened = page.opened.first();
        QCOMPARE(opened.profileId, QStringLiteral("p1"));
        QCOMPARE(opened.index, 2);
        QCOMPARE(opened.items.size(), 5);
        QCOMPARE(opened.item.id(), QStringLiteral("ep_203"));
        QCOMPARE(opened.item.lastPosition(), 600);
        QCOMPARE(opened.item.title(), QStringLiteral("Serie - T2xE3 Episodio 3"));
        QCOMPARE(opened.item.category(), QStringLiteral("series"));
        // The series info says 7.5, but the episode is handed over without that rating.
        QCOMPARE(opened.item.rating(), 0.0);
        // The third episode has no picture of its own: the series poster stands in.
        QCOMPARE(opened.item.posterUrl(), QStringLiteral("http://img/poster7.jpg"));
        QCOMPARE(opened.items.at(0).posterUrl(), QStringLiteral("http://img/ep1.jpg"));
        QCOMPARE(opened.item.backdropUrl(), QStringLiteral("http://img/serie.jpg"));
        // The address ends in the panel's own episode number and its container_extension, not in
        // the "ep_" id used for history.
        QVERIFY(opened.item.streamUrl().endsWith(QStringLiteral("/series/U/P/203.mp4")));
        // The list holds the rest of the season from the start.
        QCOMPARE(opened.items.at(4).id(), QStringLiteral("ep_205"));
        QCOMPARE(opened.items.at(4).lastPosition(), 0);

        // Another profile starts from the beginning.
        Page other(rig, QStringLiteral("p2"));
        awaitTask(other.screen.open());
        other.screen.selectSeason(2);
        awaitTask(other.screen.playEpisodeTask(2));
        QCOMPARE(other.opened.first().item.lastPosition(), 0);
    }

    void theHeartShowsOnTheFavoritesPage()
    {
        ShellRig rig;
        rig.catalogue.seriesInfo[QStringLiteral("7")] = seriesInfo({{1, 2}});
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        // The shelf has to be loaded and empty before the toggle. The later count of 1 then shows
        // that the shell took up the change, not that a first load happened to find it.
        shell->selectPage(MainShell::FavoritesPage);
        QTRY_COMPARE(shell->favorites()->state(), FavoritesShelf::Loaded);
        QCOMPARE(shell->favorites()->items()->count(), 0);

        bool favoriteAfterToggle = false;
        // Runs while the shell has the series open, in place of the real page. A check that fails
        // in here leaves only the lambda, so the outcome travels out through favoriteAfterToggle,
        // which stays false if an early check stops the run.
        rig.whileOpen = [&](const ShellRig::Opened &opened) {
            QCOMPARE(opened.screen, QStringLiteral("series"));
            Page page(rig, opened.profileId);
            awaitTask(page.screen.open());
            QVERIFY(!page.screen.isFavoriteSeries());
            awaitTask(page.screen.toggleFavoriteTask());
            favoriteAfterToggle = page.screen.isFavoriteSeries();
        };
        awaitTask(shell->openContentItem(seriesItem(), {seriesItem()}, 0));
        QVERIFY(favoriteAfterToggle);
        QCOMPARE(shell->favorites()->items()->count(), 1);
        QCOMPARE(shell->favorites()->items()->items().first().id(), QStringLiteral("series_7"));

        // Opened again, the page knows it as a favorite; a second toggle removes it.
        Page again(rig);
        awaitTask(again.screen.open());
        QVERIFY(again.screen.isFavoriteSeries());
        awaitTask(again.screen.toggleFavoriteTask());
        QVERIFY(!again.screen.isFavoriteSeries());
    }
};

// Awaited tasks and QTRY checks need an event loop, which the QCoreApplication set up here
// provides without a display.
QTEST_GUILESS_MAIN(TestSeriesDetail)
#include "tst_seriesdetail.moc"
