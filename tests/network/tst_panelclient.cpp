/*
 * Runs the calls of a panel client against a fake panel and checks the requests it sends, how it
 * maps the JSON answers, and which failures leave a log line. An Op value names a call, and run()
 * makes that call and reduces its result to yes or no, so one test body can serve rows about
 * different calls. The client() helpers build a PanelClient on the fixture's HTTP client, clock
 * and save callback, so an account saved by a login ends up in m_saved. init() resets the save
 * state before each row.
 */
#include "AwaitTask.h"
#include "FakePanelServer.h"
#include "LogCapture.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

using Reply = FakePanelServer::Reply;

namespace {

// A value added here needs a case in run(). Without one, run() returns false, which is just what
// the failure rows expect, so they would pass without making a call.
enum class Op
{
    LiveCategories,
    VodCategories,
    SeriesCategories,
    LiveStreams,
    VodStreams,
    Series,
    SeriesInfo,
    VodBackdrop,
    AccountInfo,
    Login,
};

// Fills the six fields with one value, so that a test can then change a single field through a
// TimeoutField.
PanelClient::Timeouts allTimeouts(std::chrono::milliseconds t)
{
    return {t, t, t, t, t, t};
}

using TimeoutField = std::chrono::milliseconds PanelClient::Timeouts::*;

} // namespace

// Both serve as column types. A TimeoutField is a pointer to a member, so a row can name one field
// of Timeouts and the test can set it with timeouts.*field.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(TimeoutField)

class TestPanelClient : public QObject
{
    Q_OBJECT

    HttpClient m_http;
    // The accounts handed to the save callback, in order; a save that is made to fail adds
    // nothing.
    QList<PanelAccount> m_saved;
    // What the save callback reports back. A test sets it to false to play a store that can't be
    // written.
    bool m_saveSucceeds = true;
    // The client's clock, fixed in local time so that the days left until an expiry do not depend
    // on when the test runs.
    QDateTime m_now = QDateTime(QDate(2025, 3, 1), QTime(12, 0));

    // One limit for all calls, for tests in which it doesn't matter which time-out applies.
    PanelClient client(std::chrono::milliseconds timeout = std::chrono::seconds(3))
    {
        return client(allTimeouts(timeout));
    }

    PanelClient client(PanelClient::Timeouts timeouts)
    {
        // The client gets callbacks that point back to this fixture, so it must not outlive it;
        // the tests keep it as a local variable. The save callback is a coroutine just for its
        // return type: it has nothing to wait for and finishes in one go.
        return PanelClient(
            m_http,
            [this](PanelAccount account) -> QCoro::Task<bool> {
                if (m_saveSucceeds)
                    m_saved.append(account);
                co_return m_saveSucceeds;
            },
            QStringLiteral("http://img.test"), [this] { return m_now; }, timeouts);
    }

    // The short defaults U and P come back in the expected queries and in stream addresses such as
    // /movie/U/P/120.mp4.
    static PanelAccount account(const QString &base, const QString &user = QStringLiteral("U"),
                                const QString &password = QStringLiteral("P"))
    {
        PanelAccount a;
        a.serverUrl = base;
        a.username = user;
        a.password = password;
        return a;
    }

    // Runs one operation and reports whether it gave a non-empty result.
    bool run(PanelClient &panel, Op op, const PanelAccount &a, const QString &arg = QString())
    {
        // The switch has no default, so a compiler can warn about an Op without a case. The
        // argument is a category or an id, depending on the call, and is ignored by calls that
        // take neither.
        switch (op) {
        case Op::LiveCategories:
            return !awaitTask(panel.fetchLiveCategories(a)).isEmpty();
        case Op::VodCategories:
            return !awaitTask(panel.fetchVodCategories(a)).isEmpty();
        case Op::SeriesCategories:
            return !awaitTask(panel.fetchSeriesCategories(a)).isEmpty();
        case Op::LiveStreams:
            return !awaitTask(panel.fetchLiveStreams(a, arg)).isEmpty();
        case Op::VodStreams:
            return !awaitTask(panel.fetchVodStreams(a, arg)).isEmpty();
        case Op::Series:
            return !awaitTask(panel.fetchSeries(a, arg)).isEmpty();
        case Op::SeriesInfo:
            return awaitTask(panel.fetchSeriesInfo(a, arg)).has_value();
        case Op::VodBackdrop:
            return awaitTask(panel.fetchVodBackdrop(a, arg)).has_value();
        case Op::AccountInfo:
            // Asks for the expiry check as well, so the failure rows also cover that part.
            return awaitTask(panel.fetchAccountInfo(a, true)).has_value();
        case Op::Login:
            // The password comes first, then the address, then the user. All three are texts, so a
            // swapped pair would still compile.
            return awaitTask(panel.loginDirect(a.password, a.serverUrl, a.username)).has_value();
        }
        return false;
    }

private Q_SLOTS:
    // QTest calls this before each test and each row, so an account saved in one row, or a save
    // made to fail, does not affect the next. The clock needs no reset because no test changes it.
    void init()
    {
        m_saved.clear();
        m_saveSucceeds = true;
    }

    // Each row gives a call, its argument and the complete query it must send. The query is
    // compared as one text, so the order of the parameters counts too.
    void sendsTheRequestTable_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QByteArray>("query");

        const QByteArray c = "username=U&password=P&action=";
        QTest::newRow("live categories")
            << Op::LiveCategories << QString() << c + "get_live_categories";
        QTest::newRow("vod categories")
            << Op::VodCategories << QString() << c + "get_vod_categories";
        QTest::newRow("series categories")
            << Op::SeriesCategories << QString() << c + "get_series_categories";
        // Both "ALL" and an empty category stand for the whole list, for which category_id is left
        // out instead of being sent empty.
        QTest::newRow("vod ALL") << Op::VodStreams << QStringLiteral("ALL")
                                 << c + "get_vod_streams";
        QTest::newRow("vod empty category") << Op::VodStreams << QString() << c + "get_vod_streams";
        QTest::newRow("vod category 12")
            << Op::VodStreams << QStringLiteral("12") << c + "get_vod_streams&category_id=12";
        QTest::newRow("live category")
            << Op::LiveStreams << QStringLiteral("3") << c + "get_live_streams&category_id=3";
        QTest::newRow("series ALL") << Op::Series << QStringLiteral("ALL") << c + "get_series";
        // Series ids carry the prefix "series_" inside the application. The panel must get the
        // bare number, so "series_45" and "45" lead to the same query.
        QTest::newRow("series info with prefix")
            << Op::SeriesInfo << QStringLiteral("series_45") << c + "get_series_info&series_id=45";
        QTest::newRow("series info bare id")
            << Op::SeriesInfo << QStringLiteral("45") << c + "get_series_info&series_id=45";
        QTest::newRow("vod info") << Op::VodBackdrop << QStringLiteral("77")
                                  << c + "get_vod_info&vod_id=77";
        // Account info and login send the same query, with the credentials and no action.
        QTest::newRow("account info")
            << Op::AccountInfo << QString() << QByteArray("username=U&password=P");
        QTest::newRow("login") << Op::Login << QString() << QByteArray("username=U&password=P");
    }

    void sendsTheRequestTable()
    {
        QFETCH(Op, op);
        QFETCH(QString, arg);
        QFETCH(QByteArray, query);
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("[]"));
        PanelClient panel = client();
        // The result is ignored on purpose: "[]" is not a useful answer to some of the calls, but
        // by then the request has been recorded, and that is what is checked.
        run(panel, op, account(server.baseUrl()), arg);

        const auto requests = server.requests();
        // Exactly one request: a call may neither retry nor send a second request of its own.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().path, QByteArray("/player_api.php"));
        QCOMPARE(requests.first().query, query);
    }

    void formEncodesValues_data()
    {
        // Form encoding writes a space as "+", so a real plus sign has to become %2B to stay
        // distinct. Letters, digits and "-._~" stay as they are, and other characters are escaped
        // byte by byte in UTF-8: € is E2 82 AC and gives %E2%82%AC.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("space and ampersand") << QStringLiteral("a b&c") << QByteArray("a+b%26c");
        QTest::newRow("unreserved kept") << QStringLiteral("Az09-._~") << QByteArray("Az09-._~");
        QTest::newRow("plus, equals, slash")
            << QStringLiteral("+=/?#%") << QByteArray("%2B%3D%2F%3F%23%25");
        QTest::newRow("UTF-8 bytes")
            << QStringLiteral("ñé€") << QByteArray("%C3%B1%C3%A9%E2%82%AC");
    }

    void formEncodesValues()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        QCOMPARE(PanelClient::formEncode(value), encoded);

        // And it reaches the panel as written.
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("[]"));
        PanelClient panel = client();
        awaitTask(panel.fetchVodCategories(account(server.baseUrl(), QStringLiteral("u"), value)));
        // Shows that the value is encoded once on its way out. A second pass would turn the %26 of
        // "a+b%26c" into %2526, and the panel would read a different password.
        QCOMPARE(server.requests().first().query,
                 "username=u&password=" + encoded + "&action=get_vod_categories");
    }

    void baseWithAPathKeepsIt()
    {
        FakePanelServer server;
        server.serve("/panel/player_api.php", Reply::json("[]"));
        PanelClient panel = client();
        // The file name is added to the path of the base. Resolving it against the root of the
        // server would lose "/panel" and miss the reply.
        awaitTask(panel.fetchLiveCategories(account(server.baseUrl() + "/panel")));
        QCOMPARE(server.requests().first().path, QByteArray("/panel/player_api.php"));
    }

    // Newest first means by falling number. The ids 99 and 120 are chosen because a comparison as
    // text would put "99" ahead of "120".
    void mapsListsNewestFirst()
    {
        FakePanelServer server;
        server.serve(
            "/player_api.php",
            Reply::json(
                "[{\"stream_id\":99,\"name\":\"Vieja\"},{\"stream_id\":120,\"name\":\"Nueva\"},"
                "{\"stream_id\":\"abc\",\"name\":\"Sin número\"}]"));
        PanelClient panel = client();
        const auto items = awaitTask(panel.fetchVodStreams(account(server.baseUrl()), "ALL"));
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).id(), QStringLiteral("vod_120"));
        QCOMPARE(items.at(1).id(), QStringLiteral("vod_99"));
        // An id that is not a number is kept, and sorted after those that are.
        QCOMPARE(items.at(2).id(), QStringLiteral("vod_abc"));
        // The answer names no file type for the movie, and the address then ends in .mp4.
        QCOMPARE(items.at(0).streamUrl(), server.baseUrl() + "/movie/U/P/120.mp4");
        QCOMPARE(items.at(0).category(), QStringLiteral("movie"));
    }

    // Checks that the charset rules of the HTTP client hold up to the parsed names: the same word,
    // "Acción", arrives in different bytes and must come out alike.
    void decodesTheAnswerCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("json without charset is UTF-8")
            << QByteArray("application/json")
            << QByteArray("[{\"category_id\":\"1\",\"category_name\":\"Acci\xc3\xb3n\"}]");
        QTest::newRow("html without charset is Latin-1")
            << QByteArray("text/html")
            << QByteArray("[{\"category_id\":\"1\",\"category_name\":\"Acci\xf3n\"}]");
        QTest::newRow("declared Latin-1")
            << QByteArray("application/json; charset=ISO-8859-1")
            << QByteArray("[{\"category_id\":\"1\",\"category_name\":\"Acci\xf3n\"}]");
        // The byte-order mark stands before the first bracket, where JSON does not allow it, so it
        // has to be dropped before parsing.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("text/html; charset=UTF-8")
            << QByteArray(
                   "\xEF\xBB\xBF[{\"category_id\":\"1\",\"category_name\":\"Acci\xc3\xb3n\"}]");
    }

    void decodesTheAnswerCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        FakePanelServer server;
        Reply reply = Reply::json(body);
        reply.contentType = contentType;
        server.serve("/player_api.php", reply);
        PanelClient panel = client();
        const auto categories = awaitTask(panel.fetchVodCategories(account(server.baseUrl())));
        QCOMPARE(categories.size(), 1);
        QCOMPARE(categories.first().name, QStringLiteral("Acción"));
    }

    // The failure table: which failures leave a line, with which prefix; none carries a
    // credential.
    void failuresGiveEmptyResultsAndTheirLogLines_data()
    {
        QTest::addColumn<Op>("op");
        // A value that starts with "#" is an instruction to the test below, which builds the
        // matching reply or server state from it.
        QTest::addColumn<QByteArray>("answer"); // "#404", "#endless", "#refused" or a JSON body
        QTest::addColumn<QString>("logPrefix"); // empty: no line expected

        // The prefix is the fixed part of the line and differs from call to call; the reason that
        // follows it is not compared.
        const QString vod = QStringLiteral("Error obteniendo VOD de XUI.ONE: ");
        // An empty list is a proper answer, and a status other than 200 is dropped without a line
        // as well. Unreadable text, a time-out and a refused connection are logged for this call.
        QTest::newRow("vod: 200 empty array") << Op::VodStreams << QByteArray("[]") << QString();
        QTest::newRow("vod: 404") << Op::VodStreams << QByteArray("#404") << QString();
        QTest::newRow("vod: HTML page")
            << Op::VodStreams << QByteArray("<html>Not here</html>") << vod;
        QTest::newRow("vod: object answer")
            << Op::VodStreams << QByteArray("{\"a\":1}") << QString();
        // One bad element costs the whole list: the first entry is well formed, but the result
        // must still be empty.
        QTest::newRow("vod: element not an object")
            << Op::VodStreams << QByteArray("[{\"stream_id\":1},7]") << vod;
        QTest::newRow("vod: time-out") << Op::VodStreams << QByteArray("#endless") << vod;
        QTest::newRow("vod: refused") << Op::VodStreams << QByteArray("#refused") << vod;
        QTest::newRow("live: malformed") << Op::LiveStreams << QByteArray("[{")
                                         << QStringLiteral("Error obteniendo Canales Live: ");
        QTest::newRow("series: malformed")
            << Op::Series << QByteArray("nope") << QStringLiteral("Error obteniendo Series: ");
        // For categories the line also names the action, since the three category calls share the
        // rest of the text.
        QTest::newRow("categories: malformed")
            << Op::LiveCategories << QByteArray("[1]")
            << QStringLiteral("Error obteniendo categorias get_live_categories: ");
        QTest::newRow("categories: 500") << Op::SeriesCategories << QByteArray("#500") << QString();
        // An array where an object belongs is silent for series info but logged for the backdrop
        // and for a login, so the calls can't share one rule for it.
        QTest::newRow("series info: array answer")
            << Op::SeriesInfo << QByteArray("[]") << QString();
        QTest::newRow("series info: info is a text")
            << Op::SeriesInfo << QByteArray("{\"info\":\"x\",\"episodes\":{}}")
            << QStringLiteral("Error obteniendo detalle de serie: ");
        QTest::newRow("vod backdrop: array answer")
            << Op::VodBackdrop << QByteArray("[]")
            << QStringLiteral("Error obteniendo VOD Backdrop: ");
        QTest::newRow("vod backdrop: no info") << Op::VodBackdrop << QByteArray("{}") << QString();
        QTest::newRow("vod backdrop: no image")
            << Op::VodBackdrop << QByteArray("{\"info\":{}}") << QString();
        // Account info leaves no line in any of its rows, whatever goes wrong.
        QTest::newRow("account: time-out is silent")
            << Op::AccountInfo << QByteArray("#endless") << QString();
        QTest::newRow("account: malformed is silent")
            << Op::AccountInfo << QByteArray("{") << QString();
        QTest::newRow("account: user_info not an object")
            << Op::AccountInfo << QByteArray("{\"user_info\":\"x\"}") << QString();
        QTest::newRow("login: array answer")
            << Op::Login << QByteArray("[]") << QStringLiteral("Error en login directo Xtream: ");
        QTest::newRow("login: refused") << Op::Login << QByteArray("#refused")
                                        << QStringLiteral("Error en login directo Xtream: ");
        QTest::newRow("login: 403") << Op::Login << QByteArray("#403") << QString();
        QTest::newRow("login: no user_info") << Op::Login << QByteArray("{}") << QString();
        // Refused because neither condition holds: auth is 0 and the status is not "Active". The
        // panel has answered properly, so nothing is logged.
        QTest::newRow("login: auth 0")
            << Op::Login << QByteArray("{\"user_info\":{\"auth\":0,\"status\":\"Expired\"}}")
            << QString();
        QTest::newRow("login: connection dropped mid-answer")
            << Op::Login << QByteArray("#dropped")
            << QStringLiteral("Error en login directo Xtream: ");
        // A valid object without series data: it must give no result instead of a series with
        // empty fields.
        QTest::newRow("series info: a refused account is no series")
            << Op::SeriesInfo << QByteArray("{\"user_info\":{\"auth\":0}}") << QString();
        // Here info is an empty array instead of an object, which is taken as no data and not as
        // an error.
        QTest::newRow("vod backdrop: unknown movie")
            << Op::VodBackdrop << QByteArray("{\"info\":[]}") << QString();
        // A parser that calls itself once per level could use up the stack on this text. The call
        // has to come back with no result, and the test process has to survive it.
        QTest::newRow("account: user_info nested 50,000 deep")
            << Op::AccountInfo
            << "{\"user_info\":{\"auth\":1,\"x\":" + QByteArray(50000, '[') +
                   QByteArray(50000, ']') + "}}"
            << QString();
        // The text "1" does not count as the number 1. The status is "Banned", so the login can't
        // succeed through the other condition either.
        QTest::newRow("login: auth as text")
            << Op::Login << QByteArray("{\"user_info\":{\"auth\":\"1\",\"status\":\"Banned\"}}")
            << QString();
    }

    void failuresGiveEmptyResultsAndTheirLogLines()
    {
        QFETCH(Op, op);
        QFETCH(QByteArray, answer);
        QFETCH(QString, logPrefix);

        FakePanelServer server;
        QString base = server.baseUrl();
        Reply reply = Reply::json(answer);
        if (answer == "#endless") {
            reply = Reply::json("[");
            reply.endless = true;
        } else if (answer == "#dropped") {
            // Sends the start of an object, declares 1000 bytes and hangs up, so the answer is cut
            // in the middle.
            reply = Reply::json("{\"user_info\":{");
            reply.declaredLength = 1000;
            reply.hangUp = true;
        } else if (answer.startsWith('#') && answer != "#refused") {
            // The digits after "#" are the status: "#404" gives 404. The named instructions have
            // to be sorted out first, as they also begin with "#".
            reply = Reply::withStatus(answer.mid(1).toInt());
        } else if (answer == "#refused") {
            // The listener lives until the end of this block. Its port is read while it is open
            // and is closed again before the panel is called, so the connection is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        }
        server.serve("/player_api.php", reply);

        // Created before the call, so that the lines the call writes are caught.
        LogCapture log;
        // Short because the rows with an endless answer wait for the whole of it.
        PanelClient panel = client(std::chrono::milliseconds(300));
        QElapsedTimer clock;
        clock.start();
        // Both credentials begin with "secret", so the one search at the end finds either of them
        // in a log line.
        const bool gotResult = run(
            panel, op, account(base, QStringLiteral("secretuser"), QStringLiteral("secretpass")),
            QStringLiteral("5"));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!gotResult);
        // No failure may store an account, whichever call it was.
        QVERIFY(m_saved.isEmpty());

        const QStringList lines = log.lines();
        if (logPrefix.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            // Exactly one line, so a failure is not reported a second time at another level.
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().contains(logPrefix), qPrintable(lines.first()));
        }
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
    }

    // Each call is bounded by its own time-out and no other: with only its own short, a panel
    // that never finishes its answer fails it at that time-out; with only its own long, a slow
    // answer that outlasts every other time-out still arrives.
    void eachCallHasItsOwnTimeout_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<TimeoutField>("field");
        QTest::addColumn<QByteArray>("answer"); // a good answer to the call

        using T = PanelClient::Timeouts;
        const QByteArray categories = "[{\"category_id\":\"1\",\"category_name\":\"A\"}]";
        // The entry has both a stream_id and a series_id, so the same text is a good answer for
        // the stream lists and for the series list.
        const QByteArray list = "[{\"stream_id\":1,\"series_id\":1,\"name\":\"A\"}]";
        const QByteArray user = "{\"user_info\":{\"auth\":1}}";
        // The three category calls share one field and the three lists another; the remaining
        // calls have a field each.
        QTest::newRow("live categories") << Op::LiveCategories << &T::categories << categories;
        QTest::newRow("vod categories") << Op::VodCategories << &T::categories << categories;
        QTest::newRow("series categories") << Op::SeriesCategories << &T::categories << categories;
        QTest::newRow("live streams") << Op::LiveStreams << &T::streams << list;
        QTest::newRow("vod streams") << Op::VodStreams << &T::streams << list;
        QTest::newRow("series") << Op::Series << &T::streams << list;
        QTest::newRow("series info") << Op::SeriesInfo << &T::seriesInfo
                                     << QByteArray("{\"info\":{\"name\":\"A\"},\"episodes\":{}}");
        QTest::newRow("vod backdrop") << Op::VodBackdrop << &T::vodInfo
                                      << QByteArray("{\"info\":{\"backdrop_path\":[\"/b.jpg\"]}}");
        QTest::newRow("account info") << Op::AccountInfo << &T::accountInfo << user;
        QTest::newRow("login") << Op::Login << &T::login << user;
    }

    void eachCallHasItsOwnTimeout()
    {
        QFETCH(Op, op);
        QFETCH(TimeoutField, field);
        QFETCH(QByteArray, answer);
        using namespace std::chrono_literals;
        // The three times have to keep this order: the slow answer, at 600 ms, must outlast the
        // short limit of 200 ms and stay well within the long one of 10 s.
        const auto shortTimeout = 200ms;
        // Below awaitTask's limit, so a call cut by the wrong time-out fails here, not there.
        const auto longTimeout = 10s;
        const auto slowAnswer = 600ms;

        LogCapture log;
        FakePanelServer server;
        const PanelAccount a = account(server.baseUrl());
        {
            // The headers and a first byte, then nothing: only a deadline ends the call.
            Reply stalled = Reply::json(answer.left(1));
            // The length is that of the full answer while a single byte is sent, so the client has
            // a reason to go on waiting.
            stalled.declaredLength = answer.size();
            server.serve("/player_api.php", stalled);
            PanelClient::Timeouts timeouts = allTimeouts(longTimeout);
            // Only the field under test is short. If the call used any other, it would run for 10
            // s and break the upper bound below.
            timeouts.*field = shortTimeout;
            PanelClient panel = client(timeouts);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!run(panel, op, a, QStringLiteral("5")));
            // Shows that the call did wait and did not fail at once for another reason. The bound
            // lies a little under 200 ms to allow for a timer that fires early.
            QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
            QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        }
        {
            Reply slow = Reply::json(answer);
            slow.delay = slowAnswer;
            server.serve("/player_api.php", slow);
            // The roles are swapped: all fields but the one under test would now cut the answer
            // off at 200 ms, before it is sent at 600 ms.
            PanelClient::Timeouts timeouts = allTimeouts(shortTimeout);
            timeouts.*field = longTimeout;
            PanelClient panel = client(timeouts);
            QVERIFY(run(panel, op, a, QStringLiteral("5")));
        }
    }

    // Either condition is enough for a login: auth equal to 1 or the status "Active". The first
    // two rows fulfil one each and fail the other.
    void loginAcceptsAuthOrActiveAndSavesTheAccount_data()
    {
        QTest::addColumn<QByteArray>("userInfo");
        QTest::addColumn<QString>("status");
        QTest::newRow("auth 1, status other than Active")
            << QByteArray("{\"auth\":1,\"status\":\"Expired\"}") << QStringLiteral("Expired");
        QTest::newRow("auth 0, status Active")
            << QByteArray("{\"auth\":0,\"status\":\"Active\"}") << QStringLiteral("Active");
        // An account without a status is saved as "Active".
        QTest::newRow("auth 1, no status")
            << QByteArray("{\"auth\":1}") << QStringLiteral("Active");
    }

    void loginAcceptsAuthOrActiveAndSavesTheAccount()
    {
        QFETCH(QByteArray, userInfo);
        QFETCH(QString, status);
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("{\"user_info\":" + userInfo + "}"));
        PanelClient panel = client();
        const auto account = awaitTask(panel.loginDirect("P", server.baseUrl(), "U"));
        QVERIFY(account.has_value());
        QCOMPARE(account->status, status);
        QCOMPARE(account->serverUrl, server.baseUrl());
        QCOMPARE(m_saved.size(), 1);
        // The account returned and the one saved must be equal, so that a later start with the
        // stored account sees the same data.
        QCOMPARE(m_saved.first(), *account);
    }

    // The address is requested and saved without one trailing "/"; of "//" one stays (the
    // request path is "/player_api.php" all the same: repeated "/" are folded).
    // A panel that starts its answers with a byte-order mark can be signed in to.
    void loginAcceptsAByteOrderMark()
    {
        FakePanelServer server;
        server.serve("/player_api.php",
                     Reply::json("\xEF\xBB\xBF{\"user_info\":{\"auth\":1,\"status\":\"Active\"}}"));
        PanelClient panel = client();
        // Without removing the three bytes EF BB BF the parser would reject the text, and a
        // correct login would look like a broken answer.
        QVERIFY(awaitTask(panel.loginDirect("P", server.baseUrl(), "U")).has_value());
    }

    // The suffix is added to the address the user gives; the second column is what may remain of
    // it in the saved account.
    void loginTrimsOneTrailingSlash_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("savedSuffix");
        QTest::newRow("one slash") << QStringLiteral("/") << QString();
        QTest::newRow("two slashes") << QStringLiteral("//") << QStringLiteral("/");
    }

    void loginTrimsOneTrailingSlash()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, savedSuffix);
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("{\"user_info\":{\"auth\":1}}"));
        PanelClient panel = client();
        const auto account = awaitTask(panel.loginDirect("P", server.baseUrl() + suffix, "U"));
        QCOMPARE(server.requests().size(), 1);
        // With "//" the saved address still ends in "/", and adding "/player_api.php" gives two
        // slashes in a row. The panel must nevertheless see a path with one.
        QCOMPARE(server.requests().first().path, QByteArray("/player_api.php"));
        QVERIFY(account.has_value());
        QCOMPARE(account->serverUrl, server.baseUrl() + savedSuffix);
        QCOMPARE(m_saved.first().serverUrl, server.baseUrl() + savedSuffix);
    }

    void loginFailsWhenTheAccountCannotBeStored()
    {
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("{\"user_info\":{\"auth\":1}}"));
        // The panel accepts the login but the save callback reports failure. An account that could
        // not be stored must not be returned as a success, and the reason goes to the log.
        m_saveSucceeds = false;
        LogCapture log;
        PanelClient panel = client();
        QVERIFY(!awaitTask(panel.loginDirect("P", server.baseUrl(), "U")).has_value());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(QLatin1String("Error en login directo Xtream: ")));
    }

    void accountInfoChecksTheExpiry_data()
    {
        QTest::addColumn<QByteArray>("userInfo");
        QTest::addColumn<bool>("checkExpiry");
        QTest::addColumn<int>("days"); // -1: no warning

        // m_now is 2025-03-01 12:00 local time.
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
        // Gives a moment relative to that clock as the text of its Unix time in seconds, the form
        // used in the answers.
        auto at = [&](qint64 seconds) {
            return QByteArray::number(now.toSecsSinceEpoch() + seconds);
        };
        const qint64 hour = 3600, day = 24 * hour;
        // Days are counted whole and rounded down: 71 hours are 2 days, not 3.
        QTest::newRow("2 days 23 hours ahead")
            << "{\"exp_date\":\"" + at(2 * day + 23 * hour) + "\"}" << true << 2;
        // Too far ahead for a warning, whereas 3 days and 1 hour, further down, still gives 3.
        QTest::newRow("4 days ahead") << "{\"exp_date\":\"" + at(4 * day) + "\"}" << true << -1;
        // Just expired: 6 hours are less than a whole day, so the count is 0 and the warning
        // stays. After 2 days there is none any more.
        QTest::newRow("6 hours ago") << "{\"exp_date\":\"" + at(-6 * hour) + "\"}" << true << 0;
        QTest::newRow("2 days ago") << "{\"exp_date\":\"" + at(-2 * day) + "\"}" << true << -1;
        // Adding "000" turns seconds into milliseconds. The client has to notice this from the
        // number; read as seconds, the date would lie tens of thousands of years ahead and give no
        // warning.
        QTest::newRow("milliseconds")
            << "{\"exp_date\":\"" + at(day + hour) + "000\"}" << true << 1;
        QTest::newRow("number, not text")
            << "{\"exp_date\":" + at(3 * day + hour) + "}" << true << 3;
        // Some values come as the word "null" in quotes. It has to count as absent, so that the
        // expiration field is used instead.
        QTest::newRow("text null uses expiration")
            << "{\"exp_date\":\"null\",\"expiration\":\"" + at(day) + "\"}" << true << 1;
        QTest::newRow("absent uses expiration")
            << "{\"expiration\":\"" + at(day) + "\"}" << true << 1;
        // This date would give a warning of 1 day; it is left out because the caller did not ask
        // for the check.
        QTest::newRow("not asked for") << "{\"exp_date\":\"" + at(day) + "\"}" << false << -1;
    }

    void accountInfoChecksTheExpiry()
    {
        QFETCH(QByteArray, userInfo);
        QFETCH(bool, checkExpiry);
        QFETCH(int, days);
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("{\"user_info\":" + userInfo + "}"));
        PanelClient panel = client();
        const auto info = awaitTask(panel.fetchAccountInfo(account(server.baseUrl()), checkExpiry));
        QVERIFY(info.has_value());
        QVERIFY(info->details.has_value());
        // The rows write -1 for no warning. A real count of 0 has to stay distinct from it, as it
        // means expired within the last day.
        QCOMPARE(info->expiryWarningDays.value_or(-1), days);
    }

    void accountInfoWithoutUserInfoIsAnAnswer()
    {
        FakePanelServer server;
        server.serve("/player_api.php", Reply::json("{\"server_info\":{}}"));
        PanelClient panel = client();
        const auto info = awaitTask(panel.fetchAccountInfo(account(server.baseUrl()), true));
        QVERIFY(info.has_value());
        // An object without user_info still counts as an answer, just without details. This
        // differs from a user_info of the wrong type, for which the failure table expects no
        // result at all.
        QVERIFY(!info->details.has_value());
        QVERIFY(!info->expiryWarningDays.has_value());
    }

    void seriesInfoAndBackdropAreMapped()
    {
        FakePanelServer server;
        // Both calls use the same path, so the reply is chosen by the action in the query.
        server.serve("/player_api.php", [](const FakePanelServer::Request &request) {
            if (request.query.contains("get_series_info"))
                return Reply::json(
                    "{\"info\":{\"name\":\"Mareas\"},\"episodes\":{\"2\":[{\"id\":\"7\",\"episode_"
                    "num\":1}],"
                    "\"1\":[{\"id\":\"5\",\"episode_num\":2},{\"id\":\"4\",\"episode_num\":1}]}}");
            return Reply::json("{\"info\":{\"backdrop_path\":[\" /img/b.jpg \"]}}");
        });
        PanelClient panel = client();
        const PanelAccount a = account(server.baseUrl());
        const auto details = awaitTask(panel.fetchSeriesInfo(a, "series_9"));
        QVERIFY(details.has_value());
        QCOMPARE(details->name, QStringLiteral("Mareas"));
        // The answer lists season 2 first; the seasons must come out in rising order.
        QCOMPARE(details->seasons, (QList<int>{1, 2}));
        // Episodes are sorted by their number and not by their place in the answer: id 4 has
        // number 1 and comes before id 5, which has number 2.
        QCOMPARE(details->episodesBySeason.value(1).first().id, QStringLiteral("4"));
        QCOMPARE(details->episodesBySeason.value(1).first().streamUrl,
                 server.baseUrl() + "/series/U/P/4.mp4");

        const auto backdrop = awaitTask(panel.fetchVodBackdrop(a, "9"));
        QCOMPARE(backdrop.value_or(QString()), server.baseUrl() + "/img/b.jpg");
    }

    void invalidBaseFailsLikeANetworkError()
    {
        LogCapture log;
        // No server is involved: an address that can't be requested must take the same way as a
        // failed connection, with an empty list and one line in the log.
        PanelClient panel = client();
        const auto items =
            awaitTask(panel.fetchSeries(account(QStringLiteral("no es una url")), "ALL"));
        QVERIFY(items.isEmpty());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(QLatin1String("Error obteniendo Series: ")));
    }

    // Callers run several calls at once (the shell's opening load); they share nothing.
    void callsInFlightTogether()
    {
        FakePanelServer server;
        server.serve("/player_api.php", [](const FakePanelServer::Request &request) {
            Reply reply = Reply::json(request.query.contains("get_vod_categories")
                                          ? "[{\"category_id\":\"1\",\"category_name\":\"A\"}]"
                                          : "[{\"category_id\":\"2\",\"category_name\":\"B\"}]");
            // The delay keeps the first request open while the second is sent, so that the two
            // really overlap.
            reply.delay = std::chrono::milliseconds(50);
            return reply;
        });
        PanelClient panel = client();
        const PanelAccount a = account(server.baseUrl());
        // The coroutine refers to the client and the account by reference. Both outlive it,
        // because awaitTask returns only after it has finished.
        auto both = [&]() -> QCoro::Task<QPair<QList<Category>, QList<Category>>> {
            // Both calls are started before either is awaited; awaiting the first right away would
            // run them one after the other.
            auto vod = panel.fetchVodCategories(a);
            auto live = panel.fetchLiveCategories(a);
            // Awaited in the opposite order of their start, so a result that went to the wrong
            // caller would show up in the names compared below.
            auto liveResult = co_await std::move(live);
            auto vodResult = co_await std::move(vod);
            co_return qMakePair(vodResult, liveResult);
        };
        const auto [vod, live] = awaitTask(both());
        QCOMPARE(vod.first().name, QStringLiteral("A"));
        QCOMPARE(live.first().name, QStringLiteral("B"));
    }
};

QTEST_GUILESS_MAIN(TestPanelClient)
#include "tst_panelclient.moc"
