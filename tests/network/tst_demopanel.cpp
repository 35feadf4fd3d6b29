// The demo panel's answers read back through the real clients into the records the screens use.

#include "AwaitTask.h"
#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

// Starts real panel processes once and lets the tests read them through the same clients the
// player uses. One panel serves the small hand-sized catalogue, the other two a generated one. The
// tests only read from the panels, so they do not depend on each other's order, but all of them
// need the addresses set by initTestCase.
class TestDemoPanel : public QObject
{
    Q_OBJECT

    QProcess m_panel;
    // Without a trailing slash, because paths are appended to it and it is compared with the
    // server address of a signed-in account.
    QString m_base;
    // Two panels serving the same small generated catalogue.
    QProcess m_scaled[2];
    QString m_scaledBase[2];
    HttpClient m_http;
    // Accounts handed to the save callback, collected over the whole run and not cleared between
    // tests. A test that counts them has to compare with the size it found at its start.
    QList<PanelAccount> m_saved;

    // Gives a client whose save callback records the account in m_saved and answers true. The
    // callback keeps a pointer to this test object, so a client must not outlive it. An empty base
    // means the main panel.
    PanelClient client(const QString &base = QString())
    {
        return PanelClient(
            m_http,
            [this](PanelAccount account) -> QCoro::Task<bool> {
                m_saved.append(account);
                co_return true;
            },
            base.isEmpty() ? m_base : base);
    }

    // Signs in with a slash added to the address, so that each use also exercises its removal. A
    // failed sign-in gives a default PanelAccount and not an error, so a test that relies on the
    // account should check a field such as status.
    PanelAccount signIn(const QString &base = QString())
    {
        const QString server = base.isEmpty() ? m_base : base;
        PanelClient panel = client(server);
        const auto account = awaitTask(panel.loginDirect("demo", server + "/", "demo"));
        return account.value_or(PanelAccount());
    }

    // Starts the panel and gives its address, from the first line it prints.
    static QString start(QProcess &panel, QStringList arguments)
    {
        // Port 0 lets the panels run side by side, each on a free port of its own.
        panel.start(QStringLiteral(DEMO_PANEL),
                    arguments << QStringLiteral("--port") << QStringLiteral("0"));
        if (!panel.waitForStarted())
            return {};
        // Waiting through qWaitFor keeps events running, so the output of the process can arrive.
        // A panel that prints nothing in 20 s gives an empty address, which the prefix checks in
        // initTestCase catch.
        if (!QTest::qWaitFor([&panel] { return panel.canReadLine(); }, 20000))
            return {};
        return QString::fromUtf8(panel.readLine()).trimmed();
    }

    // A panel action's answer as sent.
    QByteArray action(const QString &base, const QString &query)
    {
        // The query is appended unencoded behind "action=", so it can bring further parameters
        // along, as in "get_vod_streams&category_id=1002".
        const auto reply = awaitTask(
            m_http.get(QUrl(base + "/player_api.php?username=demo&password=demo&action=" + query),
                       std::chrono::seconds(20)));
        return reply.utf8Body;
    }

    // The status and first bytes of a media URL (Range asks for a part).
    QPair<int, QByteArray> head(const QString &url, const QByteArray &range = QByteArray())
    {
        // Uses a network manager directly and not HttpClient, because a live stream has no end to
        // wait for: this reads just the beginning and then breaks off.
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(url)};
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        QNetworkReply *reply = manager.get(request);
        QByteArray bytes;
        QEventLoop loop;
        // Collects the data as it comes and stops after 188 * 8 = 1504 bytes, enough for eight
        // transport stream packets. More may be returned, since the last chunk is kept whole.
        QObject::connect(reply, &QIODevice::readyRead, &loop, [&] {
            bytes += reply->readAll();
            if (bytes.size() >= 188 * 8)
                loop.quit();
        });
        // Short answers, such as a range of 100 bytes or an error page, never reach 1504 bytes and
        // end the loop here.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Last way out, for a server that stalls. With the loop as its context, the timer has no
        // effect once the loop is gone.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        // Read before the reply is aborted and deleted.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Ends a transfer that may still be running, such as a live stream. The finished signal
        // this can raise reaches only a loop that has already stopped.
        reply->abort();
        delete reply;
        return {status, bytes};
    }

private Q_SLOTS:
    // Runs before all tests. If a panel does not come up, QVERIFY2 fails here and QTest skips the
    // tests, so they never run with an empty address.
    void initTestCase()
    {
        m_base = start(m_panel, {});
        QVERIFY2(m_base.startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(m_base));
        // 20 channels, 300 movies, 100 series.
        for (int i = 0; i < 2; ++i) {
            // Both get the same arguments, so any difference between their answers beyond the
            // address comes from the generator.
            m_scaledBase[i] = start(m_scaled[i], {QStringLiteral("--scale"), "0.001"});
            QVERIFY2(m_scaledBase[i].startsWith(QLatin1String("http://127.0.0.1:")),
                     qPrintable(m_scaledBase[i]));
        }
    }

    void cleanupTestCase()
    {
        for (QProcess *panel : {&m_panel, &m_scaled[0], &m_scaled[1]}) {
            panel->terminate();
            panel->waitForFinished(5000);
        }
    }

    // Checks that the panel's bootstrap answer sends the player back to that same panel, so a
    // player given just this address finds its catalogue too.
    void bootstrapPointsAtThePanel()
    {
        ApiService api(m_http, m_base);
        const BootstrapConfig config =
            awaitTask(api.fetchBootstrapConfig(ApiService::dnsEntryName));
        QVERIFY(config.dnsFound);
        // The fallback to an empty object turns a missing dns_info into a failed comparison, which
        // also protects the dereference on the next line.
        QCOMPARE(config.dnsInfo.value_or(QJsonObject()).value("server_url").toString(), m_base);
        QVERIFY(!config.dnsInfo->value("announcement").toString().isEmpty());
        QCOMPARE(config.banners.size(), 2);
        QCOMPARE(config.banners.at(0).id, QStringLiteral("ad_12"));
        QCOMPARE(config.banners.at(0).title, QStringLiteral("Patrocinado"));
        QCOMPARE(config.avatars.size(), 4);

        // Asked without a name, the panel finds no entry but still supplies the avatars.
        const BootstrapConfig anonymous = awaitTask(api.fetchBootstrapConfig());
        QVERIFY(!anonymous.dnsFound);
        QCOMPARE(anonymous.avatars.size(), 4);
    }

    // Refused credentials must not reach the save callback, while accepted ones must.
    void signsInOnlyWithTheDemoCredentials()
    {
        PanelClient panel = client();
        // A wrong password stores nothing.
        const qsizetype savedBefore = m_saved.size();
        QVERIFY(!awaitTask(panel.loginDirect("wrong", m_base, "demo")).has_value());
        QCOMPARE(m_saved.size(), savedBefore);
        const PanelAccount account = signIn();
        // signIn passed the address with a slash at the end; the account must hold it without one.
        QCOMPARE(account.serverUrl, m_base);
        QCOMPARE(account.status, QStringLiteral("Active"));
        QVERIFY(account.expDate > QDateTime::currentDateTime().addDays(28));
        QCOMPARE(account.maxCons, 2);
        QVERIFY(!m_saved.isEmpty());

        const auto info = awaitTask(panel.fetchAccountInfo(account, true));
        QVERIFY(info && info->details);
        QVERIFY(!info->expiryWarningDays); // weeks ahead
    }

    // Walks the whole main catalogue through the client. The fixed counts mirror the panel's data,
    // so they have to change together with it.
    void catalogueReadsBack()
    {
        PanelClient panel = client();
        const PanelAccount account = signIn();

        const auto live = awaitTask(panel.fetchLiveCategories(account));
        QCOMPARE(live.size(), 5);
        QCOMPARE(awaitTask(panel.fetchVodCategories(account)).size(), 5);
        QCOMPARE(awaitTask(panel.fetchSeriesCategories(account)).size(), 3);

        const auto channels = awaitTask(panel.fetchLiveStreams(account, "ALL"));
        QCOMPARE(channels.size(), 40);
        for (const ContentItem &channel : channels) {
            QCOMPARE(channel.category(), QStringLiteral("live"));
            QVERIFY(!channel.posterUrl().isEmpty());
            QVERIFY(channel.streamUrl().contains(QLatin1String("/live/demo/demo/")));
        }

        // The events category: every channel name carries a start time.
        auto events = std::find_if(live.cbegin(), live.cend(), [](const Category &c) {
            // Finds the category by its name in lower case, not by a fixed id or position.
            return c.name.toLower().contains(QLatin1String("evento"));
        });
        QVERIFY(events != live.cend());
        const auto eventChannels = awaitTask(panel.fetchLiveStreams(account, events->id));
        QCOMPARE(eventChannels.size(), 8);
        // Accepts one or two digits, a colon or an h, two digits and an optional am or pm, so both
        // "20:30" and "8h15 pm" match.
        static const QRegularExpression time(
            QStringLiteral(R"(\b(\d{1,2})[:hH](\d{2})\s*([aApP][mM])?\b)"));
        for (const ContentItem &channel : eventChannels)
            QVERIFY2(time.match(channel.title()).hasMatch(), qPrintable(channel.title()));

        const auto movies = awaitTask(panel.fetchVodStreams(account, "ALL"));
        QCOMPARE(movies.size(), 60);
        QCOMPARE(movies.first().id(), QStringLiteral("vod_1060")); // newest first
        for (const ContentItem &movie : movies) {
            QVERIFY(!movie.posterUrl().isEmpty());
            QVERIFY(movie.streamUrl().startsWith(m_base + "/movie/demo/demo/"));
        }
        // One movie with a known rating is enough to show that ratings survive the trip; the
        // comparison is fuzzy because they are floating-point values.
        QVERIFY(std::any_of(movies.cbegin(), movies.cend(),
                            [](const ContentItem &m) { return qFuzzyCompare(m.rating(), 8.4); }));

        const auto series = awaitTask(panel.fetchSeries(account, "ALL"));
        QCOMPARE(series.size(), 12);
        for (const ContentItem &show : series) {
            const auto details = awaitTask(panel.fetchSeriesInfo(account, show.id()));
            QVERIFY2(details.has_value(), qPrintable(show.id()));
            QVERIFY(!details->seasons.isEmpty());
            // Each season listed must have episodes behind it, otherwise the lookup gives an empty
            // list and the test fails before first() is used.
            for (int season : details->seasons) {
                const auto episodes = details->episodesBySeason.value(season);
                QVERIFY(!episodes.isEmpty());
                // Starts at 1 to compare each episode with the one before it. Equal numbers are
                // allowed, a drop is not.
                for (qsizetype i = 1; i < episodes.size(); ++i)
                    QVERIFY(episodes.at(i - 1).episodeNum <= episodes.at(i).episodeNum);
                QVERIFY(episodes.first().streamUrl.startsWith(m_base + "/series/demo/demo/"));
            }
        }

        int backdrops = 0;
        // Each lookup adds 1 if it found a backdrop and 0 if not, so the sum is the number of
        // movies that have one.
        for (int id = 1001; id <= 1005; ++id)
            backdrops +=
                awaitTask(panel.fetchVodBackdrop(account, QString::number(id))).has_value();
        QCOMPARE(backdrops, 4); // one of five movies has no wide image
    }

    void mediaPlaysFromTheCatalogueUrls()
    {
        // Both ends of a byte range are included, so 100-199 is 100 bytes, and status 206 shows
        // that the range was honoured.
        const auto movie = head(m_base + "/movie/demo/demo/1001.mp4", "bytes=100-199");
        QCOMPARE(movie.first, 206);
        QCOMPARE(movie.second.size(), 100);

        const auto live = head(m_base + "/live/demo/demo/101.ts");
        QCOMPARE(live.first, 200);
        QVERIFY(live.second.size() >= 188 * 8);
        // Each MPEG-TS packet is 188 bytes long and starts with the sync byte 0x47. Looking at
        // offsets 0, 188 and so on up to 1316 shows that the packets are aligned, not just that
        // bytes arrive.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(live.second.at(i * 188), char(0x47));

        // The credentials are part of the media path, and a wrong one is refused with 403.
        QCOMPARE(head(m_base + "/movie/demo/wrong/1001.mp4").first, 403);
        QCOMPARE(head(m_base + "/api/intro.mp4", "bytes=0-9").first, 206);
    }

    // Three cases: the picture itself is available, only the fallback is, and neither is because
    // both lie outside loopback. The first two answer 200, the last 404.
    void imageProxyFetchesLoopbackOnly()
    {
        // Encoded once here, so that its colon and slashes do not disturb the outer query; it is
        // inserted below as it is.
        const QString fallback = QUrl::toPercentEncoding(m_base + "/seed/x/300/450");
        QCOMPARE(head(m_base + "/?url=" + QUrl::toPercentEncoding(m_base + "/seed/y/10/10") +
                      "&default=" + fallback)
                     .first,
                 200);
        QCOMPARE(head(m_base + "/?url=" + QUrl::toPercentEncoding(m_base + "/broken/a.jpg") +
                      "&default=" + fallback)
                     .first,
                 200);
        QCOMPARE(head(m_base + "/?url=" + QUrl::toPercentEncoding("http://192.0.2.1/a.jpg") +
                      "&default=" + QUrl::toPercentEncoding("http://192.0.2.1/b.jpg"))
                     .first,
                 404);
    }

    // Repeats the main checks on the generated catalogue. The totals belong to the scale of 0.001
    // set in initTestCase.
    void scaledCatalogueReadsBack()
    {
        const QString base = m_scaledBase[0];
        PanelClient panel = client(base);
        const PanelAccount account = signIn(base);
        QCOMPARE(account.status, QStringLiteral("Active"));

        QCOMPARE(awaitTask(panel.fetchLiveCategories(account)).size(), 3);
        QCOMPARE(awaitTask(panel.fetchVodCategories(account)).size(), 3);
        QCOMPARE(awaitTask(panel.fetchSeriesCategories(account)).size(), 3);
        const auto channels = awaitTask(panel.fetchLiveStreams(account, "ALL"));
        const auto movies = awaitTask(panel.fetchVodStreams(account, "ALL"));
        const auto series = awaitTask(panel.fetchSeries(account, "ALL"));
        QCOMPARE(channels.size(), 20);
        QCOMPARE(movies.size(), 300);
        QCOMPARE(series.size(), 100);

        // Titles vary enough for search to have work to do.
        QSet<QString> titles;
        // The set keeps each title once, so its size is the number of different titles: more than
        // 250 of the 300 movies must differ.
        for (const ContentItem &movie : movies)
            titles.insert(movie.title());
        QVERIFY2(titles.size() > 250, qPrintable(QString::number(titles.size())));

        // Artwork the panel draws, and streams that play.
        const auto onPanel = [&base](const ContentItem &item) {
            // Not every poster has to come from the panel. Filtering on its own address keeps the
            // test from fetching pictures from elsewhere.
            return item.posterUrl().startsWith(base + "/seed/");
        };
        for (const auto *list : {&channels, &movies, &series}) {
            const auto drawn = std::find_if(list->cbegin(), list->cend(), onPanel);
            QVERIFY(drawn != list->cend());
            QCOMPARE(head(drawn->posterUrl()).first, 200);
        }
        // The player plays a channel's address as MPEG-TS.
        const auto live = head(QString(channels.last().streamUrl()).replace(".m3u8", ".ts"));
        QCOMPARE(live.first, 200);
        QCOMPARE(live.second.at(0), char(0x47));
        // Tests both ends of the list, so a numbering mistake in the generator that shows only at
        // one end is noticed.
        for (const ContentItem &movie : {movies.first(), movies.last()})
            QCOMPARE(head(movie.streamUrl(), "bytes=0-99").first, 206);
        const auto details = awaitTask(panel.fetchSeriesInfo(account, series.last().id()));
        QVERIFY(details && !details->seasons.isEmpty());
        const auto episodes = details->episodesBySeason.value(details->seasons.last());
        QVERIFY(!episodes.isEmpty());
        QCOMPARE(head(episodes.last().streamUrl, "bytes=0-99").first, 206);
        QVERIFY(awaitTask(panel.fetchVodBackdrop(account, "1000001")).has_value());
    }

    // Each row is an action as action() takes it, with any parameters attached; lists, a single
    // category and single items are all covered.
    void scaledCatalogueIsTheSameEveryRun_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("live categories") << "get_live_categories";
        QTest::newRow("channels") << "get_live_streams";
        QTest::newRow("movies") << "get_vod_streams";
        QTest::newRow("series") << "get_series";
        QTest::newRow("one category") << "get_vod_streams&category_id=1002";
        QTest::newRow("movie") << "get_vod_info&vod_id=1000007";
        QTest::newRow("series info") << "get_series_info&series_id=5000042";
    }

    void scaledCatalogueIsTheSameEveryRun()
    {
        QFETCH(QString, query);
        // Absolute artwork names each panel's own port.
        QByteArray answers[2];
        // The two panels differ in their port, so each one's own address is replaced by the same
        // word before comparing. Without this, answers with absolute artwork addresses would never
        // match.
        for (int i = 0; i < 2; ++i)
            answers[i] = action(m_scaledBase[i], query).replace(m_scaledBase[i].toUtf8(), "BASE");
        // An empty JSON list "[]" is 2 bytes, so this keeps two empty answers from passing as
        // equal.
        QVERIFY(answers[0].size() > 2);
        QVERIFY(answers[0] == answers[1]);
    }

    // The counts are the totals of the generated catalogue, the same that scaledCatalogueReadsBack
    // expects.
    void scaledCategoryHoldsOnlyItsItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("live") << "live" << 20;
        QTest::newRow("vod") << "vod" << 300;
        QTest::newRow("series") << "series" << 100;
    }

    void scaledCategoryHoldsOnlyItsItems()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        // Series break the naming pattern: "live" gives get_live_streams and "vod" gives
        // get_vod_streams, but the series list is plain get_series. The category actions follow
        // one pattern for all three.
        const QString lists = kind == QLatin1String("series") ? QStringLiteral("get_series")
                                                              : "get_" + kind + "_streams";
        const QJsonArray categories =
            QJsonDocument::fromJson(action(m_scaledBase[0], "get_" + kind + "_categories")).array();
        QVERIFY(!categories.isEmpty());
        // Each item in exactly one category: the categories add up to the whole list.
        int total = 0;
        // Ids are read as text. toString() gives an empty string for a JSON number, so the panel
        // has to send category_id as a string in both categories and items.
        for (const QJsonValue &category : categories) {
            const QString id = category["category_id"].toString();
            const QJsonArray items =
                QJsonDocument::fromJson(action(m_scaledBase[0], lists + "&category_id=" + id))
                    .array();
            for (const QJsonValue &item : items)
                QCOMPARE(item["category_id"].toString(), id);
            total += int(items.size());
        }
        // Together with the id check above, the sum catches both mistakes: an item listed under
        // two categories pushes it over the count, and one listed under none leaves it short.
        QCOMPARE(total, count);
        // An unknown category must give an empty list and not fall back to the whole one.
        QCOMPARE(QJsonDocument::fromJson(action(m_scaledBase[0], lists + "&category_id=99999"))
                     .array()
                     .size(),
                 0);
    }
};

// Signals from the panel processes and the network replies need an application object and its
// event loop, but no window.
QTEST_GUILESS_MAIN(TestDemoPanel)
#include "tst_demopanel.moc"
