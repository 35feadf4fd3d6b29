/*
 * Runs MainShell against a fake panel server and stored state, and checks what the screens would
 * show: lists, chips, dialogs, pages and the signals sent to the outside. A test fills the rig's
 * catalogue and its stores first, then makes the shell, since a first load can only show what was
 * there before it. Steps that return a task are awaited with awaitTask(); steps that merely start
 * work, such as selectPage(), are followed by QTRY_ checks that keep the event loop running. The
 * catalogue can be changed after the load to alter later answers, which is how faults and
 * recoveries are played. The last test leaves the shell out and checks how ContentListModel
 * updates its rows.
 */
#include "ShellRig.h"
#include "state/FavoritesService.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reads the model's stored list in order, so a comparison checks both the content and the sorting.
QStringList idsOf(const ContentListModel &model)
{
    QStringList ids;
    for (const ContentItem &item : model.items())
        ids << item.id();
    return ids;
}

// The ids a delegate reads, row by row.
QStringList rowIds(const QAbstractItemModel &model)
{
    // Goes through index() and data(), where idsOf() reads the stored list, so this checks the
    // role that views use and accepts a model of another type.
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row, 0).data(ContentListModel::ItemIdRole).toString();
    return ids;
}

// Slide ids are item ids with a prefix: the movie vod_103 gives mv_vod_103 and the series
// series_207 gives sr_series_207, so they can't be compared with idsOf() directly.
QStringList slideIds(const FeaturedSlideListModel &model)
{
    QStringList ids;
    for (const FeaturedSlide &slide : model.slides())
        ids << slide.id;
    return ids;
}

// Three movies and seven series in the first categories, an events category with one channel
// starting in 10 minutes, and a vendor with an announcement and no banners.
void fillCatalogue(ShellRig &rig)
{
    // A reference, so the assignments below change the rig's own catalogue. Tests that need other
    // answers add to it after this call and before the shell opens.
    auto &c = rig.catalogue;
    c.vodCategories = {ShellRig::category("10", "Estrenos"), ShellRig::category("11", "Drama")};
    c.seriesCategories = {ShellRig::category("20", "Series Top")};
    c.liveCategories = {ShellRig::category("1", "Noticias"),
                        ShellRig::category("3", "EVENTOS PPV")};
    // The panel lists newest first: highest stream id first.
    c.vodStreams["10"] = {ShellRig::movie(103, 5), ShellRig::movie(102, 9),
                          ShellRig::movie(101, 7)};
    // The second argument is the rating, here the remainder by 3: 206 and 203 get 2, 205 and 202
    // get 1, and 207, 204 and 201 get 0. The ties let the top rated list show that equal ratings
    // keep the panel's order.
    for (int id = 207; id >= 201; --id)
        c.series["20"].append(ShellRig::show(id, id % 3));
    // Channel 32 has no time in its name, so it must stay out of the upcoming events although it
    // shares the category with channel 31.
    c.liveStreams["3"] = {ShellRig::channel(31, "Final 20:50"), ShellRig::channel(32, "Sin hora")};
    // Answers the request that names no category, which is what the live page sends.
    c.liveStreams[""] = {ShellRig::channel(31, "Final 20:50"), ShellRig::channel(11, "Noticias 1")};
    // The announcement sits inside dns_info, while banners belong at the top level, where
    // slidesOpenTheirItemOrTheSponsorsMessage() adds them.
    c.bootstrap = QJsonObject{{"status", "success"},
                              {"dns_found", true},
                              {"dns_info", QJsonObject{{"announcement", "Mantenimiento hoy"}}}};
    c.userInfo = QJsonObject{{"username", "U"}, {"status", "Active"}};
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot whose name ends in _data supplies
// the rows for the slot named before the suffix. No state is kept in the class, so the tests don't
// depend on their order.
class TestMainShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks two things at once: the order in which requests leave, and that the watched lists
    // stay untouched until the last answer is in. The second half compares the resulting lists
    // with fillCatalogue().
    void loadsTheCatalogueInOrderAndShowsItInOneUpdate()
    {
        ShellRig rig;
        fillCatalogue(rig);
        rig.saveAccount();
        auto shell = rig.makeShell();

        // Which answers had arrived when the first list changed on screen.
        qsizetype requestsAtFirstChange = -1;
        // Keeps the first change only: -1 means nothing has changed yet, and later calls find a
        // count of zero or more and leave it alone.
        const auto noteChange = [&] {
            if (requestsAtFirstChange < 0)
                requestsAtFirstChange = rig.server.requests().size();
        };
        // Connected before open(), or the first change could be missed. Both resets and insertions
        // are watched because a model may fill itself either way.
        for (QAbstractItemModel *model : std::initializer_list<QAbstractItemModel *>{
                 shell->home()->featuredSlides(), shell->home()->upcomingEvents(),
                 shell->home()->firstMovieCategoryItems(), shell->home()->topRatedSeries(),
                 shell->movieBrowser()->categories(), shell->liveBrowser()->categories()}) {
            connect(model, &QAbstractItemModel::modelReset, this, noteChange);
            connect(model, &QAbstractItemModel::rowsInserted, this, noteChange);
        }
        QSignalSpy catalogueChanged(shell.get(), &MainShell::catalogueChanged);
        QSignalSpy warnings(shell.get(), &MainShell::expiryWarningDue);

        awaitTask(shell->open());

        const QStringList actions = rig.actions();
        // The account request carries no action, so a null string stands for it in the list.
        QCOMPARE(actions.first(), QString()); // the account first
        // The three category requests may arrive in any order, so positions 1 to 3 are compared as
        // a set.
        QCOMPARE(
            QSet<QString>(actions.begin() + 1, actions.begin() + 4),
            (QSet<QString>{"get_vod_categories", "get_series_categories", "get_live_categories"}));
        // Here the order counts: the streams are compared as a list, live first, then movies, then
        // series.
        QCOMPARE(actions.mid(4, 3),
                 (QStringList{"get_live_streams", "get_vod_streams", "get_series"}));
        // Seven are the account, three category lists and three stream lists. Each movie or series
        // slide then costs one request for its details, 15 in all; the catalogue has seven series,
        // but five get a slide.
        QCOMPARE(actions.size(), 7 + 3 + 5); // 3 movie and 5 series slides
        QCOMPARE(rig.server.requestsFor("/api/app_bootstrap.php").size(), 1);
        // Had a watched list changed while requests were still to come, the recorded count would
        // be smaller than the final one; had none changed, it would still be -1.
        QCOMPARE(requestsAtFirstChange, rig.server.requests().size());
        QCOMPARE(catalogueChanged.size(), 1);
        QCOMPARE(warnings.size(), 0);

        QCOMPARE(shell->home()->firstMovieCategoryTitle(), QStringLiteral("Estrenos"));
        QCOMPARE(shell->home()->firstSeriesCategoryTitle(), QStringLiteral("Series Top"));
        QCOMPARE(idsOf(*shell->home()->firstMovieCategoryItems()),
                 (QStringList{"vod_103", "vod_102", "vod_101"}));
        // The movie page starts with the same list as the first row on the home page, without a
        // request of its own.
        QCOMPARE(idsOf(*shell->movieBrowser()->items()),
                 idsOf(*shell->home()->firstMovieCategoryItems()));
        // Sorted by rating, 9, 7, 5, and no longer by stream id.
        QCOMPARE(idsOf(*shell->home()->topRatedMovies()),
                 (QStringList{"vod_102", "vod_101", "vod_103"}));
        // Ratings 2, 2 and 1: the series 206 comes before 203, and 205 before 202, because ties
        // keep the order of the panel's list.
        QCOMPARE(idsOf(*shell->home()->topRatedSeries()).first(3),
                 (QStringList{"series_206", "series_203", "series_205"}));
        QCOMPARE(idsOf(*shell->home()->upcomingEvents()), QStringList{"live_31"});
        // The channels were requested for the events, yet the live grid stays empty until its page
        // is visited.
        QCOMPARE(shell->liveBrowser()->items()->count(), 0);
        QCOMPARE(shell->movieBrowser()->categories()->categories().first(),
                 (Category{QStringLiteral("ALL"), QStringLiteral("Todas")}));
        // The two categories of the panel plus the added "Todas", which comes first.
        QCOMPARE(shell->movieBrowser()->categories()->count(), 3);
        QCOMPARE(shell->liveBrowser()->categories()->categories().first().name,
                 QStringLiteral("Todos"));
        // No banners: three movie slides, then five series slides.
        QCOMPARE(slideIds(*shell->home()->featuredSlides()),
                 (QStringList{"mv_vod_103", "mv_vod_102", "mv_vod_101", "sr_series_207",
                              "sr_series_206", "sr_series_205", "sr_series_204", "sr_series_203"}));
        QCOMPARE(shell->home()->featuredSlides()->slides().first().imageUrl,
                 QStringLiteral("http://img/wide103.jpg"));

        QCOMPARE(rig.messages.text(), QStringLiteral("Mantenimiento hoy"));
        QCOMPARE(rig.messages.variant(), Messages::Announcement);
        // QVERIFY leaves the test when it fails, so the next line reads the details only if there
        // are any.
        QVERIFY(shell->account()->details());
        QCOMPARE(shell->account()->details()->status, QStringLiteral("Active"));
        QVERIFY(!shell->isLoading());
    }

    // Without an account the load has no requests to make, which leaves the progress bar's own
    // steps to be checked alone.
    void barFillsBeforeTheLoadingViewGoes()
    {
        ShellRig rig; // no account: nothing to wait for but the bar
        auto shell = rig.makeShell();
        QSignalSpy progress(shell.get(), &MainShell::loadProgressChanged);
        QList<double> values;
        QList<bool> loadingAtValue;
        // The loading state has to be sampled inside the handler: once open() is done it is false,
        // and nothing would tell whether it had dropped before the bar was full.
        connect(shell.get(), &MainShell::loadProgressChanged, this, [&] {
            values << shell->loadProgress();
            loadingAtValue << shell->isLoading();
        });
        awaitTask(shell->open());
        QVERIFY(!shell->isLoading());
        // One signal for each hundredth, from 0.01 to 1.0.
        QCOMPARE(values.size(), 100);
        QCOMPARE(values.first(), 0.01);
        // QCOMPARE on doubles allows a tiny relative difference, so a sum of hundredths that is
        // off by rounding still passes.
        QCOMPARE(values.last(), 1.0);
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        // Not one value may arrive after the loading view has gone, including the final 1.0.
        QVERIFY(!loadingAtValue.contains(false));
        QCOMPARE(rig.server.requests().size(), 0);
        QCOMPARE(shell->movieBrowser()->categories()->count(), 0);
    }

    // The rows sit on both sides of each limit of the warning, counted in whole days.
    void warnsOfExpiryOncePerLoad_data()
    {
        // The column type must be the one QFETCH names, which is why the rows below cast to
        // qint64.
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<int>("warnedDays"); // -1: no warning

        // 95 hours are 3.96 days, and the fraction is dropped, giving 3; one hour more makes 4 and
        // no warning.
        QTest::newRow("3 days 23 hours") << qint64((3 * 24 + 23) * 3600) << 3;
        QTest::newRow("4 days") << qint64(4 * 24 * 3600) << -1;
        // Dropping the fraction of -0.42 days gives 0, so an account that ran out less than a day
        // ago still warns. Rounding down would give -1 here.
        QTest::newRow("expired 10 hours ago") << qint64(-10 * 3600) << 0;
        QTest::newRow("expired 2 days ago") << qint64(-2 * 24 * 3600) << -1;
    }

    // Runs once for each row: a load must warn at most once, with the expected number of days, and
    // a later visit to the settings page must not ask for the account again.
    void warnsOfExpiryOncePerLoad()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(int, warnedDays);
        ShellRig rig;
        // The expiry is counted from ShellRig::kNow and not from the machine's clock, so the rows
        // mean the same whenever the test runs. The panel sends the seconds as text.
        rig.catalogue.userInfo = QJsonObject{
            {"exp_date", QString::number(ShellRig::kNow.toSecsSinceEpoch() + secondsLeft)}};
        rig.saveAccount();
        auto shell = rig.makeShell();
        QSignalSpy warnings(shell.get(), &MainShell::expiryWarningDue);
        awaitTask(shell->open());
        QCOMPARE(warnings.size(), warnedDays < 0 ? 0 : 1);
        // Without a warning the spy is empty and has no first entry to read.
        if (warnedDays >= 0)
            QCOMPARE(warnings.first().first().toInt(), warnedDays);

        // The settings page fetches the account only while it has none, and never warns.
        shell->selectPage(MainShell::SettingsPage);
        // A request that must not happen can't be waited for, so the event loop runs for a moment
        // to give an unwanted one time to arrive.
        QTest::qWait(50);
        // The single request without an action is the one open() made.
        QCOMPARE(rig.actions().count(QString()), 1);
    }

    // The warning reads the expiry as the settings page shows it, so a date written as ISO text
    // warns as a count of seconds does.
    void warnsOfAnIsoExpiry_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("with a space") << "yyyy-MM-dd HH:mm:ss";
        QTest::newRow("with a T") << "yyyy-MM-ddTHH:mm:ss";
    }
    void warnsOfAnIsoExpiry()
    {
        QFETCH(QString, format);
        ShellRig rig;
        // 49 hours, which count as 2 whole days. The odd hour keeps the result off the limit
        // between 1 and 2.
        const QDateTime expiry = ShellRig::kNow.addSecs((2 * 24 + 1) * 3600);
        rig.catalogue.userInfo = QJsonObject{{"exp_date", expiry.toString(format)}};
        rig.saveAccount();
        auto shell = rig.makeShell();
        QSignalSpy warnings(shell.get(), &MainShell::expiryWarningDue);
        awaitTask(shell->open());
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first().first().toInt(), 2);
        // The third account row shows the same moment as day, month and year, so the warning and
        // the page are seen to agree on the parsed date.
        QCOMPARE(shell->settings()->accountRows().at(2).toMap().value("value").toString(),
                 expiry.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The first load fails to get the account, the settings page then gets it. Such a late fetch
    // fills in the details but must stay silent.
    void settingsPageFetchesAMissingAccountWithoutWarning()
    {
        ShellRig rig;
        rig.catalogue.accountInfoStatus = 500;
        // One hour left is 0 whole days, which would warn during a normal load; the missing
        // warning therefore comes from the way the account was fetched and not from its date.
        rig.catalogue.userInfo =
            QJsonObject{{"exp_date", QString::number(ShellRig::kNow.toSecsSinceEpoch() + 3600)}};
        rig.saveAccount();
        auto shell = rig.makeShell();
        QSignalSpy warnings(shell.get(), &MainShell::expiryWarningDue);
        awaitTask(shell->open());
        QVERIFY(!shell->account()->details());

        rig.catalogue.accountInfoStatus = 200;
        shell->selectPage(MainShell::SettingsPage);
        // selectPage() returns before the answer is in, hence the wait.
        QTRY_VERIFY(shell->account()->details());
        QCOMPARE(shell->selectedPage(), int(MainShell::SettingsPage));
        QCOMPARE(warnings.size(), 0);
    }

    // Selecting Home has two meanings: on the home page it reloads the catalogue, from another
    // page it only goes back.
    void homeOnHomeReloadsAndElsewhereOnlySwitches()
    {
        ShellRig rig;
        fillCatalogue(rig);
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        const qsizetype afterFirstLoad = rig.server.requests().size();

        // The shell starts on the home page, so this selects the page already shown.
        shell->selectPage(MainShell::HomePage);
        // Loading and the reset bar are checked without waiting: both must be in place when
        // selectPage() returns, or the old content would be seen without the loading view.
        QVERIFY(shell->isLoading());
        QCOMPARE(shell->loadProgress(), 0.0);
        QTRY_VERIFY(!shell->isLoading());
        // A total of twice the first load shows that the reload asks for as much again, with
        // nothing taken from memory.
        QCOMPARE(rig.server.requests().size(), 2 * afterFirstLoad);

        // Leaving first turns the next selection of Home into a plain switch, so the request count
        // must stay where it was.
        shell->selectPage(MainShell::MoviesPage);
        shell->selectPage(MainShell::HomePage);
        QVERIFY(!shell->isLoading());
        QCOMPARE(shell->selectedPage(), int(MainShell::HomePage));
        QCOMPARE(rig.server.requests().size(), 2 * afterFirstLoad);
    }

    void liveChannelsLoadEveryChannelOnce()
    {
        ShellRig rig;
        fillCatalogue(rig);
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        // Drops the requests of the load, so the counts below belong to the live page alone.
        rig.server.clearRequests();

        shell->selectPage(MainShell::LivePage);
        QTRY_COMPARE(shell->liveBrowser()->items()->count(), 2);
        const auto requests = rig.server.requestsFor("/player_api.php");
        QCOMPARE(requests.size(), 1);
        // The query has no category_id: one request brings all channels instead of one for each
        // category.
        QCOMPARE(requests.first().query,
                 QByteArray("username=U&password=P&action=get_live_streams"));

        shell->selectPage(MainShell::HomePage);
        shell->selectPage(MainShell::LivePage);
        QTest::qWait(50);
        // Still the single request of the first visit; the second one reuses the list.
        QCOMPARE(rig.server.requests().size(), 1);
    }

    // Builds up one of each kind of stored data, cancels a logout, then confirms one, and reads
    // everything back from the stores. Of these, the account alone may be gone.
    void logoutAsksAndKeepsEverythingButTheAccount()
    {
        ShellRig rig;
        rig.saveAccount();
        awaitTask(rig.profiles.createProfile(QStringLiteral("Ana"), QString()));
        // Works on the rig's store, so the film toggled here is stored where a logout could reach
        // it.
        FavoritesService favorites(*rig.state.store, *rig.state.protector);
        const ContentItem film(QStringLiteral("vod_5"), QStringLiteral("Cinco"), {}, {},
                               QStringLiteral("movie"));
        QVERIFY(awaitTask(favorites.toggleFavorite(film)));
        const Profile active = awaitTask(rig.profiles.getActiveProfile());
        // Progress belongs to a profile, so it is saved under the active one; under another id the
        // film would not appear in the list checked after open().
        QVERIFY(awaitTask(rig.history.saveProgress(film, 600, 6000, active.id)));
        QVERIFY(awaitTask(rig.parental.setParentalPin(QStringLiteral("1234"))).accepted);

        auto shell = rig.makeShell();
        awaitTask(shell->open());
        QCOMPARE(idsOf(*shell->home()->continueWatching()), QStringList{"vod_5"});
        QSignalSpy signedOut(shell.get(), &MainShell::signedOut);

        // "Cancelar" keeps the page and its mark.
        shell->selectPage(MainShell::MoviesPage);
        // LogoutEntry is an entry of the menu and not a page: it opens the question and leaves
        // selectedPage() on the movies.
        shell->selectPage(MainShell::LogoutEntry);
        QVERIFY(shell->logoutConfirmationOpen());
        QCOMPARE(shell->selectedPage(), int(MainShell::MoviesPage));
        shell->answerLogout(false);
        QVERIFY(!shell->logoutConfirmationOpen());
        QCOMPARE(shell->selectedPage(), int(MainShell::MoviesPage));
        // Gives a wrongly started logout time to send its signal before the count is compared.
        QTest::qWait(20);
        QCOMPARE(signedOut.size(), 0);
        QVERIFY(awaitTask(rig.accounts.loadSavedAccount()).has_value());

        shell->selectPage(MainShell::LogoutEntry);
        shell->answerLogout(true);
        // The signal comes after the saved account has been removed, so the next line can look at
        // once.
        QTRY_COMPARE(signedOut.size(), 1);
        QVERIFY(!awaitTask(rig.accounts.loadSavedAccount()).has_value());
        // Two profiles: Ana and the one that existed before her.
        QCOMPARE(awaitTask(rig.profiles.loadProfiles()).size(), 2);
        QVERIFY(awaitTask(favorites.isFavorite(QStringLiteral("vod_5"))).value_or(false));
        QCOMPARE(awaitTask(rig.history.loadHistory(active.id))->size(), 1);
        // A second object reads the PIN state back from the store; asking rig.parental would only
        // show what it still holds in memory.
        ParentalControl reread(*rig.state.store, ParentalControl::DigestCost::minimum());
        awaitTask(reread.loadParentalState());
        QVERIFY(reread.isPinSet());
    }

    // Needs no open() and no waiting: the question, the answer and the signal all happen within
    // the calls. handleBack() returns true to say that it has dealt with the key.
    void backAsksBeforeLeaving()
    {
        ShellRig rig;
        auto shell = rig.makeShell();
        QSignalSpy exit(shell.get(), &MainShell::exitRequested);
        QVERIFY(shell->handleBack());
        QVERIFY(shell->exitConfirmationOpen());
        shell->answerExit(false);
        QVERIFY(!shell->exitConfirmationOpen());
        QCOMPARE(exit.size(), 0);
        QVERIFY(shell->handleBack());
        shell->answerExit(true);
        QCOMPARE(exit.size(), 1);
    }

    // The kind alone doesn't choose the screen: series_7 and ep_70 are both of kind "series", but
    // the episode goes to the player. Without an account a series opens nothing, while a movie
    // still plays.
    void opensEachKindWhereItBelongs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("screen"); // empty: nothing opens

        QTest::newRow("movie") << "vod_7"
                               << "movie" << true << "player";
        QTest::newRow("channel") << "live_7"
                                 << "live" << true << "player";
        QTest::newRow("series") << "series_7"
                                << "series" << true << "series";
        QTest::newRow("episode from history") << "ep_70"
                                              << "series" << true << "player";
        QTest::newRow("series without account") << "series_7"
                                                << "series" << false << "";
        QTest::newRow("movie without account") << "vod_7"
                                               << "movie" << false << "player";
    }

    // Saves a position for the item, opens it and checks what the screen was given. A second item
    // watched meanwhile then has to appear in the list on the home page.
    void opensEachKindWhereItBelongs()
    {
        QFETCH(QString, id);
        QFETCH(QString, kind);
        QFETCH(bool, withAccount);
        QFETCH(QString, screen);
        ShellRig rig;
        if (withAccount)
            rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        const QString profileId = shell->activeProfile().id;
        // Built without a position, so the 300 checked below can only have come from the history.
        const ContentItem item(id, QStringLiteral("Uno"), {}, QStringLiteral("http://s/1.mp4"),
                               kind);
        const ContentItem other(QStringLiteral("vod_1"), QStringLiteral("Otro"), {}, {},
                                QStringLiteral("movie"));
        QVERIFY(awaitTask(rig.history.saveProgress(item, 300, 6000, profileId)));
        // While it is open, another item is watched: the shell must read the history after.
        rig.whileOpen = [&](const ShellRig::Opened &) {
            QVERIFY(awaitTask(rig.history.saveProgress(other, 100, 6000, profileId)));
        };

        // Index 1 is the place of the item in the list passed along, behind the other film.
        awaitTask(shell->openContentItem(item, {other, item}, 1));

        // Nothing was opened, so the callback never ran and the other film isn't in the history;
        // the checks below don't apply.
        if (screen.isEmpty()) {
            QVERIFY(rig.opened.isEmpty());
            return;
        }
        QCOMPARE(rig.opened.size(), 1);
        const ShellRig::Opened &opened = rig.opened.first();
        QCOMPARE(opened.screen, screen);
        QCOMPARE(opened.item.id(), id);
        QCOMPARE(opened.profileId, profileId);
        // The position, the list and the index are checked for the player alone.
        if (screen == u"player") {
            QCOMPARE(opened.item.lastPosition(), 300);
            QCOMPARE(opened.items.size(), 2);
            QCOMPARE(opened.index, 1);
        }
        // The other film was saved last and leads the list, which proves that the history was read
        // again after the screen closed.
        QCOMPARE(idsOf(*shell->home()->continueWatching()), (QStringList{"vod_1", id}));
    }

    // Activates one slide of each sort by its row: a sponsor, a movie and a series.
    void slidesOpenTheirItemOrTheSponsorsMessage()
    {
        ShellRig rig;
        fillCatalogue(rig);
        // Added after fillCatalogue(), which would otherwise replace the whole bootstrap answer,
        // and before the load that reads it.
        rig.catalogue.bootstrap["banners"] =
            QJsonArray{QJsonObject{{"id", 4}, {"title", "Bebida"}, {"image_url", "http://i/4"}}};
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        // 8 featured and 1 sponsor: the sponsor follows the eighth.
        QCOMPARE(shell->home()->featuredSlides()->count(), 9);
        QCOMPARE(shell->home()->featuredSlides()->slides().at(8).id, QStringLiteral("ad_4"));

        // Rows 0 to 7 are the featured slides, so row 8 is the sponsor. It shows a message and
        // opens no screen.
        shell->home()->activateSlide(8);
        QCOMPARE(rig.messages.text(), QStringLiteral("Abriendo patrocinio: Bebida"));
        QVERIFY(rig.opened.isEmpty());

        shell->home()->activateSlide(2); // the third movie
        QTRY_COMPARE(rig.opened.size(), 1);
        QCOMPARE(rig.opened.first().item.id(), QStringLiteral("vod_101"));
        QCOMPARE(rig.opened.first().index, 2);
        // The movie opens within the whole first category, so its row among the slides is also its
        // index in that list.
        QCOMPARE(rig.opened.first().items, shell->home()->firstMovieCategoryItems()->items());

        // Three movie slides come first, so row 4 is entry 1 of the series, series_206.
        shell->home()->activateSlide(4); // the second series
        QTRY_COMPARE(rig.opened.size(), 2);
        QCOMPARE(rig.opened.last().item.id(), QStringLiteral("series_206"));
        QCOMPARE(rig.opened.last().screen, QStringLiteral("series"));
    }

    // The two profiles have different histories, one empty and one with a film, so the list on the
    // home page tells which profile the shell is following.
    void profileChoiceAndDeletionSwitchTheHistory()
    {
        ShellRig rig;
        awaitTask(rig.profiles.createProfile(QStringLiteral("Ana"), QString()));
        const QList<Profile> profiles = awaitTask(rig.profiles.loadProfiles());
        QCOMPARE(profiles.size(), 2);
        const Profile first = profiles.first();
        const Profile ana = profiles.last();
        const ContentItem film(QStringLiteral("vod_9"), QStringLiteral("Nueve"), {}, {},
                               QStringLiteral("movie"));
        QVERIFY(awaitTask(rig.history.saveProgress(film, 600, 6000, ana.id)));

        auto shell = rig.makeShell();
        awaitTask(shell->open());
        QCOMPARE(shell->activeProfile().id, first.id);
        QCOMPARE(shell->home()->continueWatching()->count(), 0);

        shell->selectPage(MainShell::ProfilesPage);
        // The choice is stored first and then given to the shell. Storing it matters for the end
        // of the test, where deleting the active profile makes another one take over.
        awaitTask(rig.profiles.setActiveProfile(ana));
        awaitTask(shell->chooseProfile(ana));
        // Choosing a profile also leads back to the home page.
        QCOMPARE(shell->selectedPage(), int(MainShell::HomePage));
        QCOMPARE(shell->activeProfile().name, QStringLiteral("Ana"));
        QCOMPARE(idsOf(*shell->home()->continueWatching()), QStringList{"vod_9"});

        // The store announces the profile that takes over; the shell follows it.
        awaitTask(rig.profiles.deleteProfile(ana.id));
        // The shell hears of the change through the store and then reads the history, so the
        // profile and the list are each waited for.
        QTRY_COMPARE(shell->activeProfile().id, first.id);
        QTRY_COMPARE(shell->home()->continueWatching()->count(), 0);
    }

    // Follows a chip from the click to its answer: the grid is emptied at once, an overtaken
    // answer is ignored, and an empty category counts as answered.
    void chipsClearTheGridAndKeepOnlyTheLatestAnswer()
    {
        ShellRig rig;
        fillCatalogue(rig);
        rig.catalogue.vodStreams["11"] = {ShellRig::movie(111, 5)};
        // Category 12 isn't among the listed categories; selecting it by its id still sends the
        // request.
        rig.catalogue.vodStreams["12"] = {};
        rig.catalogue.slowCategory = QStringLiteral("12");
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        QVERIFY(shell->movieBrowser()->answered());

        shell->movieBrowser()->select(QStringLiteral("11"));
        // At once: the chip is marked and the grid waits.
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("11"));
        // The old movies go before the new ones arrive, so they are never shown under the newly
        // marked chip.
        QCOMPARE(shell->movieBrowser()->items()->count(), 0);
        QVERIFY(!shell->movieBrowser()->answered());
        QTRY_VERIFY(shell->movieBrowser()->answered());
        QCOMPARE(idsOf(*shell->movieBrowser()->items()), QStringList{"vod_111"});

        // A slow chip, then another: the late answer is dropped.
        shell->movieBrowser()->select(QStringLiteral("12"));
        shell->movieBrowser()->select(QStringLiteral("10"));
        QTRY_VERIFY(shell->movieBrowser()->answered());
        // Has to outlast the slow answer, or the check would pass before that answer had a chance
        // to do harm. It is an empty list: accepted by mistake, it would leave 0 movies instead of
        // 3.
        QTest::qWait(400);
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("10"));
        QCOMPARE(shell->movieBrowser()->items()->count(), 3);

        // An empty category is an answer, not a wait, nor a failure.
        rig.catalogue.slowCategory.clear();
        shell->movieBrowser()->select(QStringLiteral("12"));
        QTRY_VERIFY(shell->movieBrowser()->answered());
        QCOMPARE(shell->movieBrowser()->items()->count(), 0);
        QVERIFY(!shell->movieBrowser()->failed());
    }

    // The mark and the grid must always speak of the same category, after the first load, after
    // "Todas" and after a reload that overtakes a chip.
    void browsersMarkTheCategoryTheyShow()
    {
        ShellRig rig;
        fillCatalogue(rig);
        // Differs from the lists of both categories, so the grid shows which request was answered.
        rig.catalogue.vodStreams[""] = {ShellRig::movie(103, 5), ShellRig::movie(111, 6)};
        rig.catalogue.vodStreams["11"] = {ShellRig::movie(111, 6)};
        rig.catalogue.slowCategory = QStringLiteral("11");
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());

        // The first categories' lists, under their own chips; live channels wait for their page.
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("10"));
        QCOMPARE(shell->seriesBrowser()->selectedCategoryId(), QStringLiteral("20"));
        // "ALL" is marked although nothing has been loaded yet, because that is what the page will
        // ask for.
        QCOMPARE(shell->liveBrowser()->selectedCategoryId(), QStringLiteral("ALL"));
        QCOMPARE(idsOf(*shell->movieBrowser()->items()),
                 (QStringList{"vod_103", "vod_102", "vod_101"}));
        QCOMPARE(shell->seriesBrowser()->items()->count(), 7);

        // "Todas" asks for every movie.
        rig.server.clearRequests();
        shell->movieBrowser()->select(QStringLiteral("ALL"));
        QTRY_VERIFY(shell->movieBrowser()->answered());
        // The panel sent 103 before 111; the grid puts the highest stream id first.
        QCOMPARE(idsOf(*shell->movieBrowser()->items()), (QStringList{"vod_111", "vod_103"}));
        QCOMPARE(rig.server.requests().first().query,
                 QByteArray("username=U&password=P&action=get_vod_streams"));

        // A reload shows the first category again, and a chip's answer that comes after it is
        // not shown under that category's mark.
        shell->movieBrowser()->select(QStringLiteral("11"));
        awaitTask(shell->loadCatalogue());
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("10"));
        QTest::qWait(400);
        QCOMPARE(idsOf(*shell->movieBrowser()->items()),
                 (QStringList{"vod_103", "vod_102", "vod_101"}));
    }

    // Two ways to fail: an HTTP error, and a valid JSON answer that is an object where a list is
    // expected. The second must not pass for an empty category.
    void failedAnswersAreToldFromEmptyOnes_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("status 500") << "status 500";
        QTest::newRow("not a list") << "not a list";
    }

    // Plays the same cycle on the browsers and on the search: a fault, the failed state with an
    // empty list, and a retry that first clears the failure and then brings the items.
    void failedAnswersAreToldFromEmptyOnes()
    {
        QFETCH(QString, failure);
        const FakePanelServer::Reply fault =
            failure == u"not a list" ? FakePanelServer::Reply::json("{\"user_info\":{}}")
                                     : FakePanelServer::Reply::withStatus(500);
        ShellRig rig;
        fillCatalogue(rig);
        rig.catalogue.vodStreams["11"] = {ShellRig::movie(111, 5)};
        rig.catalogue.vodStreams[""] = {ShellRig::movie(111, 5)};
        // Faults are set by action, so the series fail for each category while the movies load
        // normally. open() still finishes.
        rig.catalogue.faults["get_series"] = fault;
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());

        // The first series category failed while the catalogue loaded.
        QVERIFY(shell->seriesBrowser()->answered());
        QVERIFY(shell->seriesBrowser()->failed());
        QVERIFY(!shell->movieBrowser()->failed());
        QCOMPARE(shell->seriesBrowser()->items()->count(), 0);

        // A chip that fails, then its retry once the panel answers.
        rig.catalogue.faults["get_vod_streams"] = fault;
        shell->movieBrowser()->select(QStringLiteral("11"));
        QTRY_VERIFY(shell->movieBrowser()->answered());
        QVERIFY(shell->movieBrowser()->failed());
        QCOMPARE(shell->movieBrowser()->items()->count(), 0);
        // Clears the fault of the series as well, which the retry of the series browser further
        // down relies on.
        rig.catalogue.faults.clear();
        // On a busy machine the answer may be in by the time retry() returns: the grid's waiting
        // state is read from the first change the view sees.
        CategoryBrowser *movies = shell->movieBrowser();
        QList<std::pair<bool, bool>> seen; // answered (or loading), failed
        const QMetaObject::Connection recording =
            connect(movies, &CategoryBrowser::selectionChanged, this, [&] {
                seen.append({movies->answered(), movies->failed()});
            });
        movies->retry();
        QVERIFY(!seen.isEmpty());
        // Neither answered nor failed: the error has to vanish as soon as the retry starts, not
        // when its answer arrives.
        QCOMPARE(seen.first(), std::make_pair(false, false));
        // Only the first change was of interest, and the list is used again for the search, where
        // the pair has another meaning.
        disconnect(recording);
        QTRY_VERIFY(shell->movieBrowser()->answered());
        QVERIFY(!shell->movieBrowser()->failed());
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("11"));
        QCOMPARE(idsOf(*shell->movieBrowser()->items()), QStringList{"vod_111"});
        shell->seriesBrowser()->retry();
        QTRY_COMPARE(shell->seriesBrowser()->items()->count(), 7);
        QVERIFY(!shell->seriesBrowser()->failed());

        // The search needs all three lists: one failing says so instead of finding nothing.
        rig.catalogue.faults["get_live_streams"] = fault;
        shell->selectPage(MainShell::SearchPage);
        QTRY_VERIFY(!shell->search()->loading());
        QVERIFY(shell->search()->failed());
        shell->search()->setQuery(QStringLiteral("Película"));
        // The movies and the series did arrive, and a movie matches, but with one list missing the
        // search shows no partial result.
        QCOMPARE(shell->search()->results()->count(), 0);
        rig.catalogue.faults.clear();
        CatalogueSearch *search = shell->search();
        seen.clear();
        const QMetaObject::Connection searching =
            connect(search, &CatalogueSearch::changed, this, [&] {
                seen.append({search->loading(), search->failed()});
            });
        search->retry();
        QVERIFY(!seen.isEmpty());
        // The first value is the loading flag here, so true and false mean a search that is
        // loading and no longer failed.
        QCOMPARE(seen.first(), std::make_pair(true, false)); // loading, failed
        disconnect(searching);
        QTRY_VERIFY(!shell->search()->loading());
        QVERIFY(!shell->search()->failed());
        // The same query as before the retry: it is kept and applied to the lists once they are
        // complete.
        QCOMPARE(rowIds(*shell->search()->results()), QStringList{"vod_111"});
    }

    // The index to end on is that of the list given to the player: ids start at 1, so index 2 is
    // live_3 and the opening index 1 is live_2.
    void playerClosedOnTheItemItEndedOn_data()
    {
        QTest::addColumn<int>("endsOn"); // -1: where it opened
        QTest::addColumn<QString>("focused");

        QTest::newRow("zapped forward") << 2 << "live_3";
        QTest::newRow("stayed") << -1 << "live_2";
    }

    // Opens the middle channel of three and checks that closing the player names the item to
    // focus, which may differ from the one opened.
    void playerClosedOnTheItemItEndedOn()
    {
        QFETCH(int, endsOn);
        QFETCH(QString, focused);
        ShellRig rig;
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        QList<ContentItem> channels;
        for (int id : {1, 2, 3})
            channels << ContentItem(QStringLiteral("live_%1").arg(id), QStringLiteral("Canal"), {},
                                    QStringLiteral("http://s/%1").arg(id), QStringLiteral("live"));
        // Must be set before the item is opened, as the rig uses it when its player closes.
        rig.playerEndsOn = endsOn;
        QSignalSpy closedOn(shell.get(), &MainShell::playerClosedOn);

        awaitTask(shell->openContentItem(channels.at(1), channels, 1));

        QCOMPARE(closedOn.size(), 1);
        QCOMPARE(closedOn.first().first().toString(), focused);
    }

    // Progress is the position divided by the duration, a share from 0 to 1.
    void continueWatchingCarriesHowFarEachItemWasWatched()
    {
        ShellRig rig;
        auto shell = rig.makeShell();
        const QString profileId = shell->activeProfile().id;
        const auto film = [](int id) {
            return ContentItem(QStringLiteral("vod_%1").arg(id), QStringLiteral("P"), {}, {},
                               QStringLiteral("movie"));
        };
        // Oldest first: the history lists the last one first.
        QVERIFY(awaitTask(rig.history.saveProgress(film(1), 600, 6000, profileId)));
        QVERIFY(awaitTask(rig.history.saveProgress(film(2), 1500, 2000, profileId)));
        // A duration of 0 must give a progress of 0.0 and not a division by zero.
        QVERIFY(awaitTask(rig.history.saveProgress(film(3), 600, 0, profileId))); // no duration
        awaitTask(shell->open());

        const ContentListModel &watching = *shell->home()->continueWatching();
        QCOMPARE(idsOf(watching), (QStringList{"vod_3", "vod_2", "vod_1"}));
        QList<double> progress;
        for (int row = 0; row < watching.count(); ++row)
            progress << watching.index(row).data(ContentListModel::ProgressRole).toDouble();
        // In the order of the list, newest first: no duration gives 0.0, 1500 of 2000 gives 0.75,
        // and 600 of 6000 gives 0.1.
        QCOMPARE(progress, (QList<double>{0.0, 0.75, 0.1}));
    }

    // A category is locked when it is on the blocked list and a PIN is set; both are stored before
    // the shell is made.
    void blockedChipsAskForThePin()
    {
        ShellRig rig;
        fillCatalogue(rig);
        rig.catalogue.vodStreams["11"] = {ShellRig::movie(111, 5)};
        rig.saveAccount();
        QVERIFY(awaitTask(rig.parental.setParentalPin(QStringLiteral("1234"))).accepted);
        awaitTask(rig.parental.saveBlockedCategories({QStringLiteral("11")}));
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        QVERIFY(shell->movieBrowser()->needsPin(QStringLiteral("11")));
        QVERIFY(!shell->movieBrowser()->needsPin(QStringLiteral("10")));
        // "Todas" needs no PIN even though one of the categories is blocked.
        QVERIFY(!shell->movieBrowser()->needsPin(QStringLiteral("ALL")));

        // A wrong PIN: the message, and the previous chip and items stay.
        awaitTask(
            shell->movieBrowser()->selectWithPinTask(QStringLiteral("11"), QStringLiteral("9999")));
        // The grid isn't emptied as select() would do: the PIN is checked before the selection
        // changes.
        QCOMPARE(rig.messages.text(), QStringLiteral("PIN Incorrecto"));
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("10"));
        QCOMPARE(shell->movieBrowser()->items()->count(), 3);

        awaitTask(
            shell->movieBrowser()->selectWithPinTask(QStringLiteral("11"), QStringLiteral("1234")));
        QCOMPARE(shell->movieBrowser()->selectedCategoryId(), QStringLiteral("11"));
        QCOMPARE(idsOf(*shell->movieBrowser()->items()), QStringList{"vod_111"});

        // Without a PIN nothing is blocked.
        awaitTask(rig.parental.clearParentalControl());
        // The browser asks the parental state each time, so clearing it unlocks the chip without a
        // reload.
        QVERIFY(!shell->movieBrowser()->needsPin(QStringLiteral("11")));
    }

    // Favorites change from several places, so the page is checked after a visit, after a change
    // of profile, after the player closes and after a change made while it is shown.
    void favoritesPageReadsTheStoreOnEveryVisit()
    {
        ShellRig rig;
        const auto film = [](int id) {
            return ContentItem(QStringLiteral("vod_%1").arg(id), QStringLiteral("P %1").arg(id), {},
                               {}, QStringLiteral("movie"));
        };
        for (int id : {1, 2, 3})
            QVERIFY(awaitTask(rig.favorites.toggleFavorite(film(id))));
        // Off and on again: to the end.
        QVERIFY(awaitTask(rig.favorites.toggleFavorite(film(1))));
        QVERIFY(awaitTask(rig.favorites.toggleFavorite(film(1))));
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        // Loading the catalogue doesn't touch the favorites; they are read when their page is
        // first selected.
        QCOMPARE(shell->favorites()->state(), FavoritesShelf::Loading);

        shell->selectPage(MainShell::FavoritesPage);
        QTRY_COMPARE(shell->favorites()->state(), FavoritesShelf::Loaded);
        QCOMPARE(idsOf(*shell->favorites()->items()), (QStringList{"vod_2", "vod_3", "vod_1"}));

        // Another profile sees the same list.
        awaitTask(shell->chooseProfile(Profile{QStringLiteral("p2"), QStringLiteral("Ana"), {}}));
        shell->selectPage(MainShell::FavoritesPage);
        QTest::qWait(20);
        QCOMPARE(shell->favorites()->items()->count(), 3);

        // The heart toggled in the player shows as soon as it closes.
        rig.whileOpen = [&](const ShellRig::Opened &opened) {
            QVERIFY(awaitTask(rig.favorites.toggleFavorite(opened.item)));
        };
        // Row 2 holds vod_1. The callback toggles it off while the player is up, leaving the other
        // two.
        shell->favorites()->open(2);
        QTRY_COMPARE(idsOf(*shell->favorites()->items()), (QStringList{"vod_2", "vod_3"}));

        // A change announced while the page is shown shows at once.
        QVERIFY(awaitTask(rig.favorites.toggleFavorite(film(4))));
        QTRY_COMPARE(idsOf(*shell->favorites()->items()), (QStringList{"vod_2", "vod_3", "vod_4"}));
    }

    // Stored text that isn't a list must give a state of its own, so that the page doesn't look
    // like one without favorites.
    void unreadableFavoritesSaySo()
    {
        ShellRig rig;
        rig.state.put(QStringLiteral("velmora_favorites"), QStringLiteral("no es una lista"));
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        shell->selectPage(MainShell::FavoritesPage);
        QTRY_COMPARE(shell->favorites()->state(), FavoritesShelf::Unreadable);
    }

    // The search loads its own three complete lists on the first visit and keeps them as long as
    // they contain movies. The test follows a query to an opened result, then checks both sides of
    // that rule.
    void searchLoadsTheCatalogueOnceWhileItHoldsMovies()
    {
        ShellRig rig;
        fillCatalogue(rig);
        rig.catalogue.vodStreams[""] = {ShellRig::movie(7, 5, QStringLiteral("Gol de Oro"))};
        rig.catalogue.series[""] = {ShellRig::show(8, 6)};
        rig.catalogue.liveStreams[""] = {ShellRig::channel(9, QStringLiteral("Canal GOL"))};
        rig.saveAccount();
        auto shell = rig.makeShell();
        awaitTask(shell->open());
        rig.server.clearRequests();

        // The first change shows the page loading, even when the answers are in by the time the
        // call returns.
        CatalogueSearch *search = shell->search();
        QList<bool> loading;
        // Recorded from the signal because the flag may already be false again when selectPage()
        // returns.
        const QMetaObject::Connection recording = connect(
            search, &CatalogueSearch::changed, this, [&] { loading.append(search->loading()); });
        shell->selectPage(MainShell::SearchPage);
        QVERIFY(!loading.isEmpty());
        QVERIFY(loading.first());
        disconnect(recording);
        QTRY_VERIFY(!shell->search()->loading());
        const QStringList actions = rig.actions();
        QCOMPARE(QSet<QString>(actions.begin(), actions.end()),
                 (QSet<QString>{"get_vod_streams", "get_series", "get_live_streams"}));
        // The set above hides duplicates, so the number of requests is checked as well.
        QCOMPARE(actions.size(), 3);
        for (const FakePanelServer::Request &r : rig.server.requests())
            QVERIFY(!r.query.contains("category_id"));

        // Channels first, then movies; the query as typed, in any case.
        shell->search()->setQuery(QStringLiteral("gOL"));
        // "gOL" finds "Canal GOL" and "Gol de Oro" regardless of case; the series has no match.
        QCOMPARE(rowIds(*shell->search()->results()), (QStringList{"live_9", "vod_7"}));

        // A result opens among all the results, at its row.
        shell->search()->open(1);
        QTRY_COMPARE(rig.opened.size(), 1);
        QCOMPARE(rig.opened.first().screen, QStringLiteral("player"));
        QCOMPARE(rig.opened.first().item.id(), QStringLiteral("vod_7"));
        QCOMPARE(rig.opened.first().item.title(), QStringLiteral("Gol de Oro"));
        QCOMPARE(rig.opened.first().index, 1);
        // The list handed to the player is the result list itself, where the channel is row 0 and
        // the movie row 1.
        QCOMPARE(rig.opened.first().items, shell->search()->results()->items());
        QCOMPARE(rig.opened.first().items.size(), 2);

        // Both titles contain a "g", yet a single letter finds nothing: the query is too short to
        // search.
        shell->search()->setQuery(QStringLiteral("g"));
        QCOMPARE(shell->search()->results()->count(), 0);

        // A second visit asks nothing; "Inicio" does not refresh the search lists.
        shell->selectPage(MainShell::HomePage);
        shell->selectPage(MainShell::SearchPage);
        QTest::qWait(50);
        // Home is selected from the search page, so it only switches and the count stays at the
        // three requests of the first visit.
        QCOMPARE(rig.actions().size(), 3);
        QCOMPARE(shell->search()->query(), QStringLiteral("g"));

        // A panel without movies is asked again on every visit.
        ShellRig empty;
        empty.saveAccount();
        auto other = empty.makeShell();
        awaitTask(other->open());
        empty.server.clearRequests();
        // Calls what a visit needs directly. With no movies in the answer neither call is
        // satisfied by the one before, so two calls make 2 x 3 = 6 requests.
        awaitTask(other->search()->ensureCatalogue());
        awaitTask(other->search()->ensureCatalogue());
        QCOMPARE(empty.actions().size(), 6);
    }

    // A row survives when the same id is at the same position in both lists. With one id put in
    // front, a, b and c all move by one, so none of them is kept.
    void listModelKeepsRowsWhoseIdAndPositionStay_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("kept"); // rows of `before` whose delegate survives

        QTest::newRow("same list")
            << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << QList<int>{0, 1, 2};
        QTest::newRow("middle replaced")
            << QStringList{"a", "b", "c"} << QStringList{"a", "x", "c"} << QList<int>{0, 2};
        QTest::newRow("grown") << QStringList{"a", "b"} << QStringList{"a", "b", "c"}
                               << QList<int>{0, 1};
        QTest::newRow("shrunk") << QStringList{"a", "b", "c"} << QStringList{"a"} << QList<int>{0};
        QTest::newRow("shifted by one")
            << QStringList{"a", "b", "c"} << QStringList{"x", "a", "b", "c"} << QList<int>{};
        QTest::newRow("emptied") << QStringList{"a"} << QStringList{} << QList<int>{};
    }

    // setItems() must leave unchanged rows alone, so their delegates aren't built again.
    // Persistent indexes show this without a view, since they become invalid when their row is
    // removed or the model is reset.
    void listModelKeepsRowsWhoseIdAndPositionStay()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, kept);
        const auto items = [](const QStringList &ids) {
            QList<ContentItem> out;
            for (const QString &id : ids)
                out << ContentItem(id, id.toUpper(), {}, {}, QStringLiteral("movie"));
            return out;
        };
        ContentListModel model;
        // Follows the model's signals during the updates and fails the test if rows and signals
        // disagree. It has to be attached before the first setItems() to see both updates.
        QAbstractItemModelTester tester(&model);
        model.setItems(items(before));
        // Taken between the two updates, so each index stands for a row of the old list.
        QList<QPersistentModelIndex> rows;
        for (int row = 0; row < model.count(); ++row)
            rows << QPersistentModelIndex(model.index(row));

        model.setItems(items(after));

        QCOMPARE(idsOf(model), after);
        QList<int> survived;
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).isValid()) {
                // Being valid isn't enough: an index that moved along with its row would be valid
                // too, but at another position.
                QCOMPARE(rows.at(row).row(), row);
                survived << row;
            }
        }
        QCOMPARE(survived, kept);
    }
};

// Supplies a main() with a core application but no GUI, which is enough for the event loop that
// the waits need. The moc output is included below because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestMainShell)
#include "tst_mainshell.moc"
