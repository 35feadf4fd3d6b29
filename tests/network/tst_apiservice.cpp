/*
 * Checks which request ApiService sends for the bootstrap configuration and what it makes of the
 * answer. The tests that go over the network put one scripted answer on a local FakePanelServer,
 * point a new ApiService at its address and wait for the fetch with awaitTask. Server and service
 * belong to a single test, so recorded requests do not mix, while the HttpClient is shared by the
 * whole class. Where logging matters, a LogCapture has to exist before the fetch starts. The list
 * helpers at the end are static and need no server.
 */
#include "AwaitTask.h"
#include "FakePanelServer.h"
#include "LogCapture.h"
#include "catalogue/ApiService.h"
#include "platform/HttpClient.h"

#include <QCoroTask>
#include <QTest>

using Reply = FakePanelServer::Reply;

class TestApiService : public QObject
{
    Q_OBJECT

    HttpClient m_http;

    // The caller owns the server, so it can still read the recorded requests after the fetch is
    // over. The service lives just for this call, which is enough because awaitTask returns with
    // the finished configuration.
    BootstrapConfig fetch(FakePanelServer &server, const QByteArray &answer,
                          const QString &dns = QString())
    {
        // The answer has to be in place before the fetch, since the request goes out while
        // awaitTask is waiting.
        server.serve("/api/app_bootstrap.php", Reply::json(answer));
        ApiService api(m_http, server.baseUrl(), std::chrono::seconds(2));
        return awaitTask(api.fetchBootstrapConfig(dns));
    }

private Q_SLOTS:
    void sendsTheRequestWithoutCredentials_data()
    {
        QTest::addColumn<QString>("dns");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("server1") << QStringLiteral("server1")
                                 << QByteArray("dns=server1&country=ALL&city=ALL");
        // A null name still sends the dns key, with nothing after the equals sign, so the query
        // keeps the same three parameters in the same order.
        QTest::newRow("no name") << QString() << QByteArray("dns=&country=ALL&city=ALL");
    }

    void sendsTheRequestWithoutCredentials()
    {
        QFETCH(QString, dns);
        QFETCH(QByteArray, query);
        FakePanelServer server;
        fetch(server, "{\"status\":\"success\"}", dns);
        const auto requests = server.requests();
        // QCOMPARE leaves the test when it fails, so the calls to first() below are reached only
        // with exactly one recorded request.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path, QByteArray("/api/app_bootstrap.php"));
        QCOMPARE(requests.first().query, query);
        QVERIFY(!requests.first().hasHeader("authorization"));
        QVERIFY(!requests.first().hasHeader("cookie"));
    }

    // An ApiService without a base address must give the default configuration quietly: having no
    // endpoint is a normal state here, not a failure worth a log line.
    void noVendorEndpointRequestsNothing()
    {
        LogCapture log;
        ApiService api(m_http, QString());
        QCOMPARE(awaitTask(api.fetchBootstrapConfig(ApiService::dnsEntryName)), BootstrapConfig());
        QVERIFY(log.lines().isEmpty());
    }

    // One answer covers the tolerant side of the reader: ids as number or text, a missing title, a
    // null image and a missing target are all accepted, and none of them drops its banner.
    void readsASuccessAnswer()
    {
        FakePanelServer server;
        const BootstrapConfig config = fetch(
            server,
            "{\"status\":\"success\",\"dns_found\":true,"
            "\"dns_info\":{\"server_url\":\"http://panel.test:80\",\"announcement\":\"Hola\"},"
            "\"banners\":[{\"id\":3,\"title\":\"Tres\",\"image_url\":\"http://i/"
            "3.jpg\",\"target_url\":\"x\"},"
            "{\"id\":12,\"image_url\":\"http://i/"
            "12.jpg\"},{\"id\":\"7\",\"title\":\"Siete\",\"image_url\":null}],"
            "\"avatars\":[\"http://a/1.png\",\"http://a/2.png\"]}");
        QVERIFY(config.dnsFound);
        QVERIFY(config.dnsInfo.has_value());
        QCOMPARE(config.dnsInfo->value("server_url").toString(),
                 QStringLiteral("http://panel.test:80"));
        QCOMPARE(config.banners.size(), 3);
        // Banners come out by id as a number, highest first: 3, 12 and "7" arrive in that order
        // and leave as ad_12, ad_7, ad_3. Sorting the ids as text would put 12 last.
        QCOMPARE(config.banners.at(0).id, QStringLiteral("ad_12"));
        // Banner 12 was sent without a title and gets this default one.
        QCOMPARE(config.banners.at(0).title, QStringLiteral("Patrocinado"));
        QCOMPARE(config.banners.at(1).id, QStringLiteral("ad_7"));
        QCOMPARE(config.banners.at(2).id, QStringLiteral("ad_3"));
        QCOMPARE(config.banners.at(2).imageUrl, QStringLiteral("http://i/3.jpg"));
        // Banners share the slide type with catalogue content, so each one must be marked as a
        // sponsor and carry no content id and no rating.
        for (const FeaturedSlide &slide : config.banners) {
            QVERIFY(slide.isSponsor);
            QVERIFY(slide.contentId.isEmpty());
            QCOMPARE(slide.rating, 0.0);
        }
        QCOMPARE(config.avatars, (QStringList{"http://a/1.png", "http://a/2.png"}));
    }

    // Answers that give the empty configuration, and whether they leave the one log line.
    void emptyConfigurations_data()
    {
        QTest::addColumn<QByteArray>("answer"); // "#404" / "#endless" or a body
        QTest::addColumn<bool>("logged");
        // The status is looked at before the rest. The numeric title in this answer would be
        // logged as an error under a success status, as a later row shows, but here it goes
        // unnoticed.
        QTest::newRow("status not success, whatever else")
            << QByteArray("{\"status\":\"error\",\"dns_found\":true,\"banners\":[{\"title\":5}]}")
            << false;
        QTest::newRow("no status") << QByteArray("{\"dns_found\":true}") << false;
        QTest::newRow("404") << QByteArray("#404") << false;
        QTest::newRow("not JSON") << QByteArray("<html></html>") << true;
        QTest::newRow("array answer") << QByteArray("[]") << true;
        QTest::newRow("time-out") << QByteArray("#endless") << true;
        // One bad entry discards the whole answer: the valid banner with id 1 is not kept either,
        // because the expected result is the empty configuration.
        QTest::newRow("banner not an object")
            << QByteArray("{\"status\":\"success\",\"banners\":[{\"id\":1},\"x\"]}") << true;
        QTest::newRow("banner title a number")
            << QByteArray("{\"status\":\"success\",\"banners\":[{\"id\":1,\"title\":5}]}") << true;
        QTest::newRow("banner target an object")
            << QByteArray("{\"status\":\"success\",\"banners\":[{\"id\":1,\"target_url\":{}}]}")
            << true;
        QTest::newRow("banners not an array")
            << QByteArray("{\"status\":\"success\",\"banners\":{}}") << true;
        // Text in dns_info is an error, whereas null counts as absent, as
        // successWithoutOptionalKeys shows.
        QTest::newRow("dns_info not an object")
            << QByteArray("{\"status\":\"success\",\"dns_found\":true,\"dns_info\":\"x\"}") << true;
    }

    // Every row must end in the default configuration; the rows differ only in whether the failure
    // leaves a trace in the log.
    void emptyConfigurations()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, logged);
        FakePanelServer server;
        Reply reply = Reply::json(answer);
        if (answer == "#404") {
            reply = Reply::withStatus(404);
        } else if (answer == "#endless") {
            // Opens a JSON object and never completes the answer, so the fetch can end only
            // through the service's time limit, which is cut to 300 ms below to keep this row
            // quick.
            reply = Reply::json("{");
            reply.endless = true;
        }
        server.serve("/api/app_bootstrap.php", reply);
        // Created after the server is set up and just before the fetch. Its constructor empties
        // the shared store, so lines from earlier rows are not counted.
        LogCapture log;
        ApiService api(m_http, server.baseUrl(), std::chrono::milliseconds(300));
        QCOMPARE(awaitTask(api.fetchBootstrapConfig(ApiService::dnsEntryName)), BootstrapConfig());
        const QStringList lines = log.lines();
        // Checks for exactly one line, not at least one, so a failure reported twice fails too. It
        // also guards the first() below against an empty list.
        QCOMPARE(lines.size(), logged ? 1 : 0);
        if (logged)
            QVERIFY2(
                lines.first().contains(QLatin1String("Error en ApiService.fetchBootstrapConfig: ")),
                qPrintable(lines.first()));
    }

    // Keys that are missing or null are no error: a success answer with nothing else in it still
    // gives a usable configuration with empty lists.
    void successWithoutOptionalKeys()
    {
        FakePanelServer server;
        const BootstrapConfig config =
            fetch(server, "{\"status\":\"success\",\"dns_found\":\"true\",\"dns_info\":null}");
        QVERIFY(!config.dnsFound); // only the JSON value true counts
        QVERIFY(!config.dnsInfo.has_value());
        QVERIFY(config.banners.isEmpty());
        QVERIFY(config.avatars.isEmpty());
    }

    void addressesToTry_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral("http://198.51.100.4:80");
        const QString b = QStringLiteral("http://panel.test:80");
        QTest::newRow("no proposal") << QString() << QStringList{a, b};
        QTest::newRow("proposal first")
            << QStringLiteral("http://other:8080") << QStringList{"http://other:8080", a, b};
        // A proposal that is already built in is not tried twice: proposing a gives a, b and not
        // a, a, b.
        QTest::newRow("proposal equal to a built-in") << a << QStringList{a, b};
        // Addresses are compared as plain text, so a trailing slash makes a different one and all
        // three stay in the list.
        QTest::newRow("exact text comparison") << a + "/" << QStringList{a + "/", a, b};
    }

    void addressesToTry()
    {
        QFETCH(QString, proposed);
        QFETCH(QStringList, expected);
        const QStringList builtIn{QStringLiteral("http://198.51.100.4:80"),
                                  QStringLiteral("http://panel.test:80")};
        QCOMPARE(ApiService::addressesToTry(proposed, builtIn), expected);
    }

    // The avatar addresses are built from the image base alone, with the seeds av1 to av4 in a
    // fixed order and a size of 200 by 200.
    void builtInAvatars()
    {
        QCOMPARE(ApiService::builtInAvatars("http://img"),
                 (QStringList{"http://img/seed/av1/200/200", "http://img/seed/av2/200/200",
                              "http://img/seed/av3/200/200", "http://img/seed/av4/200/200"}));
    }
};

// Runs with a QCoreApplication, which supplies the event handling the network code needs without
// requiring a display.
QTEST_GUILESS_MAIN(TestApiService)
#include "tst_apiservice.moc"
