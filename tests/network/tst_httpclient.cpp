/*
 * Runs an HTTP client against local servers over real sockets and checks what it hands back:
 * bodies as UTF-8, a reason for a failure, and bounds on time, memory and open connections. The
 * table-driven tests come in pairs: a function ending in _data fills named columns, and the slot
 * of the same name runs once per row and fetches those columns, so names and types must match in
 * both. A typical slot sets up Reply values on a FakePanelServer, sends a GET through the shared
 * m_client and waits in awaitTask until the coroutine has settled. Tests that need their own
 * memory cap, or that destroy the client, build a separate one.
 */
#include "AwaitTask.h"
#include "FakePanelServer.h"
#include "platform/HttpClient.h"
#include "platform/MemoryPolicy.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Outcome = HttpClient::Response::Outcome;
using Reply = FakePanelServer::Reply;

// Lets a test row carry a whole prepared server answer: QTest keeps row values as QVariant, and
// QFETCH takes the Reply out again by this type.
Q_DECLARE_METATYPE(FakePanelServer::Reply)

class TestHttpClient : public QObject
{
    Q_OBJECT

    HttpClient::Response get(const QString &url, std::chrono::milliseconds timeout = 5s)
    {
        // Runs the coroutine to its end, so callers work with a plain Response. Tests about
        // deadlines pass their own timeout; the 5 s default is there for those that expect a
        // prompt result.
        return awaitTask(m_client.get(QUrl(url), timeout));
    }

    // Peak resident memory of this process, in bytes (VmHWM), after the peak is reset to now.
    static qint64 residentPeakAfterReset()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        return residentPeak();
    }

    // Reads the highest resident size the kernel has recorded for this process. It gives 0 when
    // the status file can't be opened or has no such line.
    static qint64 residentPeak()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        // The text is read in one go because files under /proc report a size of 0, which makes
        // atEnd() true at once; a loop on it would read nothing.
        for (const QByteArray &line : status.readAll().split('\n')) {
            // For a line such as "VmHWM:   51200 kB", mid(6) drops the label, trimmed() the
            // padding, and the first word is 51200. The kernel counts in units of 1024 bytes, so
            // the result is 52428800.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
        return 0;
    }

    // One client serves most of the slots, so connections it keeps open and any state it holds
    // carry over from one test to the next.
    HttpClient m_client;

private Q_SLOTS:
    // QTest calls this once, before the first test, so the memory measurement further down runs
    // with the policy in place.
    void initTestCase()
    {
        // As the player does at start-up.
        MemoryPolicy::apply();
    }

    // The rule in the rows: a charset named in the Content-Type wins; without one, JSON is read as
    // UTF-8 and other types as ISO-8859-1. The bytes tell the two apart, since é is C3 A9 in UTF-8
    // but the single byte E9 in ISO-8859-1.
    void decodesByCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        QTest::newRow("json without charset is UTF-8")
            << QByteArray("application/json") << QByteArray("[\"\xc3\xa9\"]")
            << QStringLiteral("[\"é\"]");
        // Mixed case, a space before the semicolon and a parameter that is not a charset must all
        // still lead to the JSON default.
        QTest::newRow("json media type is case-insensitive")
            << QByteArray("Application/JSON ; foo=bar") << QByteArray("\xc3\xb1")
            << QStringLiteral("ñ");
        QTest::newRow("other types without charset are ISO-8859-1")
            << QByteArray("text/html") << QByteArray("\xe9") << QStringLiteral("é");
        QTest::newRow("no Content-Type at all is ISO-8859-1")
            << QByteArray() << QByteArray("\xf1") << QStringLiteral("ñ");
        // A lone E9 is not valid UTF-8, so this row passes only if the named charset overrides the
        // JSON default.
        QTest::newRow("json with a Latin-1 charset")
            << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("\xe9")
            << QStringLiteral("é");
        QTest::newRow("quoted charset") << QByteArray("text/plain; charset=\"utf-8\"")
                                        << QByteArray("\xc3\xa9") << QStringLiteral("é");
        // Byte 80 separates two charsets that agree on most letters: it is the euro sign in
        // windows-1252 and a control character in ISO-8859-1.
        QTest::newRow("windows-1252") << QByteArray("text/plain;charset=windows-1252")
                                      << QByteArray("\x80") << QStringLiteral("€");
        // The length of 4 is given because the text contains zero bytes; without it the array
        // would end after "[". The bytes 5B 00 5D 00 are two little-endian units, "[" and "]".
        QTest::newRow("UTF-16LE") << QByteArray("application/json; charset=utf-16le")
                                  << QByteArray("[\0]\0", 4) << QStringLiteral("[]");
    }

    void decodesByCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QString error;
        // The conversion is called directly here, with no request behind it. It yields bytes in
        // UTF-8, or no value plus a text in error, which is shown if the check fails.
        const auto utf8 = HttpClient::toUtf8(body, contentType, &error);
        QVERIFY2(utf8.has_value(), qPrintable(error));
        QCOMPARE(QString::fromUtf8(*utf8), expected);
    }

    void utf8BodyIsNotCopied()
    {
        const QByteArray body(1 << 20, 'x');
        const auto utf8 = HttpClient::toUtf8(body, "application/json", nullptr);
        QVERIFY(utf8.has_value());
        QCOMPARE(utf8->constData(), body.constData());
    }

    void unknownCharsetFails()
    {
        QString error;
        QVERIFY(!HttpClient::toUtf8("{}", "application/json; charset=x-no-such", &error));
        // Failing is not enough: the text has to name the charset that was refused, so that a log
        // line tells what the server had sent.
        QVERIFY(error.contains(QLatin1String("x-no-such")));
    }

    // Takes the same decoding rules through a complete exchange, which also shows that the
    // Content-Type of the response reaches the decoder.
    void answersThroughRealSockets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // In these literals a hex escape runs on through any hex digit that follows. Here it ends
        // because "n" is not one; before a letter from a to f the literal would have to be split.
        QTest::newRow("json, no charset")
            << QByteArray("application/json") << QByteArray("{\"t\":\"Canci\xc3\xb3n\"}")
            << QStringLiteral("{\"t\":\"Canción\"}");
        QTest::newRow("html, no charset")
            << QByteArray("text/html") << QByteArray("{\"t\":\"Canci\xf3n\"}")
            << QStringLiteral("{\"t\":\"Canción\"}");
        QTest::newRow("no Content-Type")
            << QByteArray() << QByteArray("{\"t\":\"\xf3\"}") << QStringLiteral("{\"t\":\"ó\"}");
        // An empty body with status 200 still counts as an answer. A null and an empty QString
        // compare equal, so it does not matter which of them the conversion gives.
        QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << QString();
    }

    void answersThroughRealSockets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FakePanelServer server;
        Reply reply = Reply::json(body);
        // Set after json() has built the reply, so that the row's type replaces the one chosen
        // there.
        reply.contentType = contentType;
        server.serve("/a", reply);

        const auto response = get(server.baseUrl() + "/a");
        QCOMPARE(response.outcome, Outcome::Answer);
        QCOMPARE(response.status, 200);
        QCOMPARE(QString::fromUtf8(response.utf8Body), expected);
    }

    void largeBodyArrivesWhole()
    {
        FakePanelServer server;
        QByteArray body(8 * 1024 * 1024, 'a');
        // In a body of equal bytes a mix-up in the order of its pieces would go unseen. One
        // different byte at the very end makes the comparison sensitive to order as well as to
        // length.
        body[body.size() - 1] = 'z';
        server.serve("/big", Reply::json(body));
        auto response = get(server.baseUrl() + "/big");
        QCOMPARE(response.outcome, Outcome::Answer);
        QCOMPARE(response.utf8Body, body);
        // The parser reads the body in place when this room is there.
        QVERIFY(response.utf8Body.data_ptr().freeSpaceAtEnd() >= HttpClient::kBodyPadding);
    }

    // A request that gives up closes its connection: after more stuck requests than a client
    // keeps connections to one server, the next one still goes out and is answered.
    void stuckRequestsLeaveNoConnectionOpen_data()
    {
        QTest::addColumn<Reply>("stuck");
        // The three replies hang at different stages: the first starts a body and keeps sending,
        // the second holds back its answer for 30 s, the third declares 100 bytes but has one to
        // send. The client has to let go of the connection in each case.
        Reply endless = Reply::json("[");
        endless.endless = true;
        Reply slowStart = Reply::json("[]");
        slowStart.delay = 30s;
        Reply neverSent = Reply::json("[");
        neverSent.declaredLength = 100;
        QTest::newRow("body never ends") << endless;
        QTest::newRow("headers never come") << slowStart;
        QTest::newRow("declared body never sent") << neverSent;
    }

    void stuckRequestsLeaveNoConnectionOpen()
    {
        QFETCH(Reply, stuck);
        FakePanelServer server;
        server.serve("/stuck", stuck);
        server.serve("/ok", Reply::json("[1]"));

        std::vector<QCoro::Task<HttpClient::Response>> tasks;
        // QCoro tasks start running when they are created, so all eight requests are under way
        // before the first is awaited. Awaiting each inside this loop would run them one after
        // another and never fill up the client's connections.
        for (int i = 0; i < 8; ++i)
            tasks.push_back(m_client.get(QUrl(server.baseUrl() + "/stuck"), 300ms));
        for (auto &task : tasks) {
            const auto response = awaitTask(std::move(task));
            QCOMPARE(response.outcome, Outcome::Failed);
            // The limit named in the text shows that the deadline ended the request and not some
            // other failure.
            QVERIFY2(response.error.contains(QLatin1String("300 ms")), qPrintable(response.error));
        }
        // The server learns of a closed connection through the event loop, so the count is polled
        // until it reaches 0 instead of being read once.
        QTRY_COMPARE(server.openConnections(), 0);

        // Sent through the same client as the stuck requests. With a connection still held by one
        // of them, this one could wait in a queue until its 2 s were over.
        const auto response = get(server.baseUrl() + "/ok", 2s);
        QVERIFY2(response.isAnswer(), qPrintable(response.error));
        QCOMPARE(response.utf8Body, QByteArray("[1]"));
    }

    // However much a server sends or claims, what the client holds stays near its cap, also with
    // several refused answers at once, and each refused answer's connection is closed.
    void refusedAnswersStayWithinTheCap_data()
    {
        QTest::addColumn<Reply>("huge");
        QTest::addColumn<int>("requests");
        // The reply has no body at all, so the refusal has to rest on the declared length alone.
        Reply declared = Reply::json("");
        // The cast comes before the shift because 3 << 30 is 3221225472, more than an int can
        // hold.
        declared.declaredLength = qint64(3) << 30;
        // No length is declared here, so the client can find out that the answer is too large only
        // by counting what arrives.
        Reply flood = Reply::json("[");
        flood.endless = true;
        flood.flood = true;
        QTest::newRow("3 GiB declared") << declared << 1;
        QTest::newRow("3 GiB declared, four at once") << declared << 4;
        QTest::newRow("no length, sent without end, four at once") << flood << 4;
    }

    void refusedAnswersStayWithinTheCap()
    {
        QFETCH(Reply, huge);
        QFETCH(int, requests);
        constexpr qint64 cap = 64 << 20;
        FakePanelServer server;
        server.serve("/huge", huge);
        // A client of its own, because the cap is set at construction and m_client was built with
        // the default one.
        HttpClient client(cap);
        const qint64 before = residentPeakAfterReset();

        std::vector<QCoro::Task<HttpClient::Response>> tasks;
        for (int i = 0; i < requests; ++i)
            tasks.push_back(client.get(QUrl(server.baseUrl() + "/huge"), 20s));
        for (auto &task : tasks) {
            // The wait is 30 s against the request's 20 s, so a request that hangs ends with the
            // client's own error text, which the checks below can show.
            const auto response = awaitTask(std::move(task), 30000);
            QCOMPARE(response.outcome, Outcome::Failed);
            QVERIFY2(response.error.contains(QLatin1String("larger than")),
                     qPrintable(response.error));
        }
#ifndef VELMORA_SANITIZED
        // (The sanitizer's allocator keeps freed memory in quarantine.)
        const qint64 grown = residentPeak() - before;
        // The bound is 64 + 16 = 80 MiB for all requests together, not for each: four bodies held
        // up to the cap would come to 256 MiB.
        QVERIFY2(grown < cap + (16 << 20), qPrintable(QString::number(grown)));
#else
        Q_UNUSED(before);
#endif
        QTRY_COMPARE(server.openConnections(), 0);
    }

    void failuresSayWhy_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("expected");
        // The time-out row's own deadline; the others end long before theirs, which only keeps a
        // busy machine (a sanitized build, other tests) from turning them into time-outs.
        QTest::addColumn<int>("deadlineMs");
        // Declares 1000 bytes and has 4 to send before it hangs up. The length matters: without
        // one, a closed connection can be the regular end of an HTTP body and the cut would not
        // show.
        Reply dropped = Reply::json("[1,2");
        dropped.declaredLength = 1000;
        dropped.hangUp = true;
        Reply endless = Reply::json("[");
        endless.endless = true;
        // The target /r is the path this reply is itself served under, so each redirect leads back
        // to the same redirect.
        Reply loop = Reply::withStatus(302);
        loop.headers = {{"Location", "/r"}};
        QTest::newRow("dropped mid-answer")
            << dropped << QStringLiteral("closed by the server") << 10000;
        QTest::newRow("time-out") << endless << QStringLiteral("within 300 ms") << 300;
        QTest::newRow("redirect loop") << loop << QStringLiteral("too many redirects") << 10000;
    }

    void failuresSayWhy()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, expected);
        QFETCH(int, deadlineMs);
        FakePanelServer server;
        server.serve("/r", reply);
        const auto response = get(server.baseUrl() + "/r", std::chrono::milliseconds(deadlineMs));
        QCOMPARE(response.outcome, Outcome::Failed);
        // Looks for a part of the text, so the rest of the message is free to change.
        QVERIFY2(response.error.contains(expected), qPrintable(response.error));
    }

    void onlyStatus200IsAnAnswer_data()
    {
        QTest::addColumn<int>("status");
        // The list includes other success codes, 201 and 204, as well as 304, to show that the
        // check is for exactly 200 and not for a range. addRow names each row after its code.
        for (int status : {201, 204, 304, 401, 404, 500, 503})
            QTest::addRow("%d", status) << status;
    }

    void onlyStatus200IsAnAnswer()
    {
        QFETCH(int, status);
        FakePanelServer server;
        server.serve("/s", Reply::json("[]", status));
        const auto response = get(server.baseUrl() + "/s");
        // BadStatus is kept apart from Failed: the server did answer, so the response still
        // carries the code, but no body is handed on.
        QCOMPARE(response.outcome, Outcome::BadStatus);
        QCOMPARE(response.status, status);
        QVERIFY(response.utf8Body.isEmpty());
    }

    // Follows a chain of two hops: /relative sends the client to /start on the same server, and
    // /start sends it to /final?x=1 on a second server with a port of its own. It covers a
    // relative target, an absolute one, and the statuses 301 and 302.
    void followsRedirectsWithinHttp()
    {
        FakePanelServer server;
        FakePanelServer other;
        other.serve("/final", Reply::json("[1]"));
        Reply hop = Reply::withStatus(302);
        hop.headers = {{"Location", (other.baseUrl() + "/final?x=1").toUtf8()}};
        server.serve("/start", hop);
        Reply relative = Reply::withStatus(301);
        relative.headers = {{"Location", "/start"}};
        server.serve("/relative", relative);

        const auto response = get(server.baseUrl() + "/relative");
        QVERIFY2(response.outcome == Outcome::Answer, qPrintable(response.error));
        QCOMPARE(response.utf8Body, QByteArray("[1]"));
        QCOMPARE(other.requestsFor("/final").size(), 1);
        // The query given in the Location header has to reach the second server unchanged.
        QCOMPARE(other.requestsFor("/final").first().query, QByteArray("x=1"));
    }

    // The targets are chosen so that following them could give content: the file exists on a usual
    // Linux system and the data URL holds valid JSON. A client that followed either would fail the
    // test visibly.
    void refusesRedirectsOutsideHttp_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::newRow("file") << QByteArray("file:///etc/passwd");
        QTest::newRow("ftp") << QByteArray("ftp://127.0.0.1/x");
        QTest::newRow("data") << QByteArray("data:application/json,[1]");
    }

    void refusesRedirectsOutsideHttp()
    {
        QFETCH(QByteArray, location);
        FakePanelServer server;
        Reply hop = Reply::withStatus(302);
        hop.headers = {{"Location", location}};
        server.serve("/start", hop);
        const auto response = get(server.baseUrl() + "/start");
        QCOMPARE(response.outcome, Outcome::Failed);
        // The text must mention the redirect, so that the refusal is not mistaken for a network
        // failure.
        QVERIFY2(response.error.contains(QLatin1String("redirect")), qPrintable(response.error));
        QVERIFY(response.utf8Body.isEmpty());
    }

    // The same limit on schemes, now for the address the caller passes in. The last two rows have
    // no scheme at all.
    void refusesOtherSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("data") << QStringLiteral("data:application/json,[1]");
        QTest::newRow("not a URL") << QStringLiteral("no es una direccion");
        QTest::newRow("empty") << QString();
    }

    void refusesOtherSchemes()
    {
        QFETCH(QString, url);
        // No server is started: these addresses have to settle as failures with a text, without
        // leaving the caller waiting.
        const auto response = get(url);
        QCOMPARE(response.outcome, Outcome::Failed);
        QVERIFY(!response.error.isEmpty());
    }

    // The deadline covers the whole answer: a server that keeps sending forever must not keep
    // the request alive, although it is never silent.
    void deadlineCoversTheWholeBody()
    {
        FakePanelServer server;
        Reply endless = Reply::json("[");
        endless.endless = true;
        server.serve("/endless", endless);

        QElapsedTimer clock;
        clock.start();
        const auto response = get(server.baseUrl() + "/endless", 300ms);
        QCOMPARE(response.outcome, Outcome::Failed);
        QVERIFY2(response.error.contains(QLatin1String("300 ms")), qPrintable(response.error));
        // The bound is far above 300 ms to leave room for a busy machine. It shows that the
        // request ended, not how exactly the deadline was met.
        QVERIFY(clock.elapsed() < 5000);
    }

    // The counterpart to the endless body: the answer is held back for 10 s, so the 200 ms run out
    // before the first byte of it.
    void deadlineCoversASlowStart()
    {
        FakePanelServer server;
        Reply slow = Reply::json("[]");
        slow.delay = 10s;
        server.serve("/slow", slow);
        const auto response = get(server.baseUrl() + "/slow", 200ms);
        QCOMPARE(response.outcome, Outcome::Failed);
    }

    // A client that goes away mid-request still settles its caller.
    void destroyingTheClientSettlesRequestsInFlight()
    {
        FakePanelServer server;
        Reply endless = Reply::json("[");
        endless.endless = true;
        server.serve("/endless", endless);
        // Held by pointer so that the test can destroy it at a chosen moment while the task lives
        // on.
        auto client = std::make_unique<HttpClient>();
        auto task = client->get(QUrl(server.baseUrl() + "/endless"), 10s);
        // Waits until the server has seen the request. Without this the client could be destroyed
        // before anything was sent, and the test would not cover a request in flight.
        QTRY_VERIFY(!server.requests().isEmpty());
        client.reset();
        // The task outlives its client and must still finish with Failed; a coroutine left
        // suspended would never return to the code that awaits it.
        const auto response = awaitTask(std::move(task));
        QCOMPARE(response.outcome, Outcome::Failed);
    }

    // A certificate the system does not trust fails the request; nothing is ignored.
    void tlsErrorsAreNeverIgnored()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            QSKIP("openssl is needed to make a self-signed certificate");
        QTemporaryDir dir;
        QProcess make;
        // Makes a self-signed certificate, valid for one day, in a directory that is removed with
        // dir. The option -nodes leaves the key without a passphrase, so QSslKey can read it as it
        // is.
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                             "/CN=127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                             dir.filePath("cert.pem")});
        // The exit code has a meaning only after the process has finished, hence the order of the
        // two conditions.
        QVERIFY(make.waitForFinished(30000) && make.exitCode() == 0);
        QFile certFile(dir.filePath("cert.pem"));
        QFile keyFile(dir.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));

        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer server;
        server.setSslConfiguration(tls);
        bool requestRead = false;
        // QSslServer queues a connection, and so emits this signal, once the handshake is done. A
        // client that rejects the certificate may therefore never get this far.
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QIODevice::readyRead, socket, [&requestRead, socket] {
                requestRead = true;
                // A complete and valid answer: a client that ignored the certificate error would
                // return it as a success and fail the outcome check.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]");
            });
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));

        const auto response = get(QStringLiteral("https://127.0.0.1:%1/player_api.php?password=x")
                                      .arg(server.serverPort()));
        QCOMPARE(response.outcome, Outcome::Failed);
        QVERIFY2(response.error.contains(QLatin1String("TLS")), qPrintable(response.error));
        QVERIFY(!response.error.contains(QLatin1String("password")));
        // The request itself must not leave the client, because its address carries the password
        // in the query.
        QVERIFY(!requestRead);
    }

    void sendsNoHeadersOfItsOwnAndNoCookies()
    {
        FakePanelServer server;
        Reply withCookie = Reply::json("{}");
        withCookie.headers = {{"Set-Cookie", "session=abc; Path=/"}};
        server.serve("/c", withCookie);

        QCOMPARE(get(server.baseUrl() + "/c").outcome, Outcome::Answer);
        // The second request is the one that matters for cookies: the first goes out before the
        // server has set any, so a stored cookie could show up only here.
        QCOMPARE(get(server.baseUrl() + "/c").outcome, Outcome::Answer);

        // What a browser sends with a plain request; nothing else may appear.
        const QList<QByteArray> allowed = {"host", "connection", "accept-encoding",
                                           "accept-language", "user-agent"};
        const auto requests = server.requests();
        QCOMPARE(requests.size(), 2);
        for (const auto &request : requests) {
            QCOMPARE(request.method, QByteArray("GET"));
            // Names are compared exactly with a lower-case list, so a header that is not in it
            // fails the test under its own name.
            for (const auto &[name, value] : request.headers)
                QVERIFY2(allowed.contains(name), name.constData());
        }
        QVERIFY(!requests.at(1).hasHeader("cookie"));
    }

    void errorsNeverCarryTheQueryOrCredentials_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind"); // 0 refused, 1 time-out, 2 status, 3 bad charset
        QTest::newRow("refused") << QString() << 0;
        QTest::newRow("time-out") << QStringLiteral("/endless") << 1;
        // Nothing is served under this path, so the row rests on the fake server giving an unknown
        // path a status other than 200.
        QTest::newRow("status") << QStringLiteral("/missing") << 2;
        QTest::newRow("charset") << QStringLiteral("/charset") << 3;
    }

    void errorsNeverCarryTheQueryOrCredentials()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        FakePanelServer server;
        Reply endless = Reply::json("[");
        endless.endless = true;
        server.serve("/endless/player_api.php", endless);
        Reply badCharset = Reply::json("{}");
        badCharset.contentType = "application/json; charset=x-unknown";
        server.serve("/charset/player_api.php", badCharset);

        QString base = server.baseUrl();
        if (kind == 0) {
            // Listening for a moment yields a port number that was free; once the listener is
            // closed, a connection to it is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
            closed.close();
        }
        // Done after the base has been chosen, so the refused row gets credentials in its address
        // too. They then appear twice, here and in the query, and since both begin with "secret"
        // one search finds either.
        base.replace(QLatin1String("http://"), QLatin1String("http://secretuser:secretpass@"));
        const auto response =
            get(base + path + "/player_api.php?username=secretuser&password=secretpass", 300ms);
        QVERIFY(response.outcome != Outcome::Answer);
        QVERIFY(!response.error.isEmpty());
        QVERIFY2(!response.error.contains(QLatin1String("secret")), qPrintable(response.error));
        // The path has to stay in the text, so that the message still says which request failed.
        QVERIFY2(response.error.contains(QLatin1String("player_api.php")),
                 qPrintable(response.error));
    }

    // The fake server is a fair peer on a busy machine: a client held up between opening its
    // connection and sending the request (or between two requests on one connection) is still
    // answered. No client may retry a fresh connection the server closed unanswered, and on a
    // loaded machine such closes failed whole test runs.
    void fakeServerWaitsForARequestLateOnItsConnection()
    {
        FakePanelServer server;
        server.serve("/ok", Reply::json("[1]"));
        // A bare socket stands in for the client, so the test decides when the bytes are sent.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket.waitForConnected(5000));
        // The first round waits between connecting and sending, the second between two requests on
        // the same connection.
        for (int request = 0; request < 2; ++request) {
            // The hold-up itself, not a wait for something to happen.
            QTest::qWait(300);
            QVERIFY2(socket.state() == QAbstractSocket::ConnectedState,
                     "the server closed the connection before the request came");
            socket.write("GET /ok HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QByteArray answer;
            // The connection stays open after an answer, so its end can't be told by a close. The
            // loop stops at the known body, or when 5 s pass without data.
            while (!answer.endsWith("[1]") && socket.waitForReadyRead(5000))
                answer += socket.readAll();
            QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
            QVERIFY2(answer.endsWith("[1]"), answer.constData());
        }
    }
};

// Runs the tests under a QCoreApplication, which has the event loop that sockets need but asks for
// no display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
