// The demo panel's faults: the option text, and what each mode puts on the wire as the player's
// HTTP client receives it.

#include "AwaitTask.h"
#include "DemoFaults.h"
#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace std::chrono_literals;

// Lets these two types be stored in QTest data columns and read back by QFETCH: the fault in
// options, the outcome in faultsOnTheWire.
Q_DECLARE_METATYPE(DemoFaults::Fault)
Q_DECLARE_METATYPE(HttpClient::Response::Outcome)

class TestDemoFaults : public QObject
{
    Q_OBJECT

    QProcess m_panel;
    // Address of the running panel without a trailing slash; the paths in the data rows begin with
    // one and are appended directly.
    QString m_base;
    HttpClient m_http;

private Q_SLOTS:
    // One panel serves all rows of faultsOnTheWire, so each kind of request gets a different fault
    // here. The expected results in faultsOnTheWire_data depend on this list: changing a fault
    // means changing its row.
    void initTestCase()
    {
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The chosen
        // port is known only from the address the panel prints.
        m_panel.start(QStringLiteral(DEMO_PANEL),
                      {"--port", "0", "--fault", "categories=error:503", "--fault",
                       "streams=badjson", "--fault", "account=html", "--fault", "series-info=drop",
                       "--fault", "media=drop", "--fault", "vod-info=slow:2"});
        QVERIFY(m_panel.waitForStarted());
        // Waits for a whole line, since reading earlier could return a part of the address.
        QTRY_VERIFY_WITH_TIMEOUT(m_panel.canReadLine(), 20000);
        m_base = QString::fromUtf8(m_panel.readLine()).trimmed();
        QVERIFY2(m_base.startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(m_base));
    }

    void cleanupTestCase()
    {
        // Asks the process to end and does not kill it, so the exit code checked below is the one
        // the panel itself returns.
        m_panel.terminate();
        // A slow answer still waiting must not hold the panel up.
        QVERIFY(m_panel.waitForFinished(3000));
        QCOMPARE(m_panel.exitCode(), 0);
    }

    // The expected fault lists mode, status and delay together. A part the option does not set
    // keeps its default, 500 or 20 s: "media=slow:3" gives status 500 and 3 s, "streams=error:404"
    // gives status 404 and 20 s.
    void options_data()
    {
        using Mode = DemoFaults::Mode;
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<DemoFaults::Fault>("fault");

        QTest::newRow("slow, default delay")
            << "categories=slow"
            << "categories" << true << DemoFaults::Fault{Mode::Slow, 500, 20s};
        QTest::newRow("slow, seconds") << "media=slow:3"
                                       << "media" << true << DemoFaults::Fault{Mode::Slow, 500, 3s};
        QTest::newRow("error, default status")
            << "account=error"
            << "account" << true << DemoFaults::Fault{Mode::Error, 500, 20s};
        QTest::newRow("error, status")
            << "streams=error:404"
            << "streams" << true << DemoFaults::Fault{Mode::Error, 404, 20s};
        QTest::newRow("badjson") << "series-info=badjson"
                                 << "series-info" << true
                                 << DemoFaults::Fault{Mode::BadJson, 500, 20s};
        QTest::newRow("html") << "vod-info=html"
                              << "vod-info" << true << DemoFaults::Fault{Mode::Html, 500, 20s};
        QTest::newRow("drop") << "images=drop"
                              << "images" << true << DemoFaults::Fault{Mode::Drop, 500, 20s};
        // The fault is looked up under a kind the option did not name, which shows that "all"
        // applies to kinds without a fault of their own.
        QTest::newRow("every request")
            << "all=drop"
            << "vendor" << true << DemoFaults::Fault{Mode::Drop, 500, 20s};

        // Fills the column for refused options; options() does not compare it when accepted is
        // false.
        const DemoFaults::Fault none;
        QTest::newRow("no mode") << "categories"
                                 << "categories" << false << none;
        QTest::newRow("no kind") << "=slow"
                                 << "" << false << none;
        QTest::newRow("unknown kind") << "catalogue=slow"
                                      << "catalogue" << false << none;
        QTest::newRow("empty mode") << "account="
                                    << "account" << false << none;
        QTest::newRow("unknown mode") << "account=crash"
                                      << "account" << false << none;
        QTest::newRow("no delay") << "account=slow:0"
                                  << "account" << false << none;
        // The delay must be a bare number, so "20s" is refused and not read as 20.
        QTest::newRow("delay with a unit") << "account=slow:20s"
                                           << "account" << false << none;
        // With the next row this bounds the status: 200 and 600 are refused, while 404 and 503 are
        // accepted elsewhere in these tests.
        QTest::newRow("success is no error") << "account=error:200"
                                             << "account" << false << none;
        QTest::newRow("no such status") << "account=error:600"
                                        << "account" << false << none;
        QTest::newRow("argument to a plain mode") << "account=badjson:1"
                                                  << "account" << false << none;
    }

    // The error text and the return value must agree: it is empty exactly when the option was
    // accepted. A refused option must also leave nothing behind in the set.
    void options()
    {
        QFETCH(QString, option);
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QFETCH(DemoFaults::Fault, fault);

        DemoFaults faults;
        QString error;
        QCOMPARE(faults.add(option, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(faults.find(kind), std::optional(fault));
        else
            QVERIFY(faults.isEmpty());
    }

    // Order of adding decides only between options for the same kind. A fault for one kind wins
    // over "all" even though "all" was added first.
    void ownFaultBeforeTheOneForAll()
    {
        DemoFaults faults;
        QString error;
        QVERIFY(faults.add("all=error:503", &error));
        QVERIFY(faults.add("account=slow", &error));
        QVERIFY(faults.add("account=html", &error)); // the later one counts
        QCOMPARE(faults.find("account")->mode, DemoFaults::Mode::Html);
        // No fault was added for media, so the lookup falls back to "all=error:503".
        QCOMPARE(faults.find("media")->status, 503);
        // The replaced "account=slow" is gone from the description, so each kind appears once.
        QCOMPARE(faults.describe(), QStringList({"account=html", "all=error:503"}));
        QVERIFY(!DemoFaults().find("account"));
    }

    // Each path leads to one of the kinds given a fault in initTestCase, except the last, which
    // shows that the other kinds still answer normally. Failed rows carry status 0 and json false
    // as fillers, which are not compared.
    void faultsOnTheWire_data()
    {
        using Outcome = HttpClient::Response::Outcome;
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("json");

        const QString api = "/player_api.php?username=demo&password=demo";
        QTest::newRow("error status")
            << api + "&action=get_vod_categories" << 5000 << Outcome::BadStatus << 503 << false;
        // A broken body is still an HTTP success: the client reports Answer with status 200, and
        // the damage shows only when the body is parsed.
        QTest::newRow("JSON cut off")
            << api + "&action=get_vod_streams" << 5000 << Outcome::Answer << 200 << false;
        // Without an action the request asks for the account, whose fault is the web page.
        QTest::newRow("a web page") << api << 5000 << Outcome::Answer << 200 << false;
        QTest::newRow("dropped answer") << api + "&action=get_series_info&series_id=2001" << 5000
                                        << Outcome::Failed << 0 << false;
        QTest::newRow("dropped media")
            << "/movie/demo/demo/1001.mp4" << 5000 << Outcome::Failed << 0 << false;
        // The panel holds this answer back for 2 s. A deadline of 1000 ms expires first and gives
        // Failed; the next row sends the same request with 6000 ms and gets the intact JSON.
        QTest::newRow("too slow for the deadline")
            << api + "&action=get_vod_info&vod_id=1001" << 1000 << Outcome::Failed << 0 << false;
        QTest::newRow("slow but within the deadline")
            << api + "&action=get_vod_info&vod_id=1001" << 6000 << Outcome::Answer << 200 << true;
        QTest::newRow("kinds without a fault answer")
            << "/api/app_bootstrap.php?dns=server1" << 5000 << Outcome::Answer << 200 << true;
    }

    void faultsOnTheWire()
    {
        QFETCH(QString, path);
        QFETCH(int, timeoutMs);
        QFETCH(HttpClient::Response::Outcome, outcome);
        QFETCH(int, status);
        QFETCH(bool, json);

        const HttpClient::Response response =
            awaitTask(m_http.get(QUrl(m_base + path), std::chrono::milliseconds(timeoutMs)));
        QCOMPARE(response.outcome, outcome);
        // A failed request has no status worth comparing, so it is checked only when an answer
        // arrived.
        if (outcome != HttpClient::Response::Outcome::Failed)
            QCOMPARE(response.status, status);
        if (outcome == HttpClient::Response::Outcome::Answer) {
            QJsonParseError error;
            // Only the parse error matters here; the document itself is dropped.
            QJsonDocument::fromJson(response.utf8Body, &error);
            QCOMPARE(error.error == QJsonParseError::NoError, json);
        }
    }
};

QTEST_GUILESS_MAIN(TestDemoFaults)
#include "tst_demofaults.moc"
