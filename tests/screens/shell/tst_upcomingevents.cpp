/*
 * Checks how start times are read from channel titles, which of those events are near enough to
 * show, and which category they are fetched from. The first test feeds a title and a clock reading
 * to parseEventTime() and upcomingEventsAmong(), with no network. The second runs
 * selectUpcomingEvents() against a local fake panel and looks at both the ids returned and the
 * request the panel received. Clock readings are built by at() around one fixed day, so results
 * don't depend on when the tests run.
 */
#include "AwaitTask.h"
#include "FakePanelServer.h"
#include "catalogue/PanelClient.h"
#include "platform/HttpClient.h"
#include "screens/shell/home/UpcomingEvents.h"

#include <QStringList>
#include <QTest>

using Reply = FakePanelServer::Reply;

namespace {

const QDate kDay(2025, 3, 1);

// `dayOffset` counts days from kDay: at(1, 10, 0, 1) is 01:10 on the day after it.
QDateTime at(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(hour, minute, second));
}

Category category(const char *id, const char *name)
{
    return Category{QString::fromUtf8(id), QString::fromUtf8(name)};
}

// Kept in the answer's order (highest stream id first) these would read 3, 2, 1; by time they
// are 2 (20:55), 1 (21:05), 3 (21:20). 4 has no time and 5 is too far ahead at 21:00.
const QByteArray kChannels = R"([
    {"stream_id":1,"name":"Partido B 21:05"},
    {"stream_id":2,"name":"Partido A 20:55"},
    {"stream_id":3,"name":"Partido C 21:20"},
    {"stream_id":4,"name":"Canal sin hora"},
    {"stream_id":5,"name":"Final 23:00"}])";

} // namespace

class TestUpcomingEvents : public QObject
{
    Q_OBJECT

    HttpClient m_http;

private Q_SLOTS:
    void readsAndWindowsEventTimes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start"); // invalid: no time in the title
        QTest::addColumn<bool>("kept");

        const QString partido = QStringLiteral("Partido 21:00");
        // The rows up to "11 minutes past" pin the window: from 30 minutes ahead to 10 minutes
        // past, both ends kept.
        QTest::newRow("25 minutes ahead") << partido << at(20, 35) << at(21, 0) << true;
        QTest::newRow("31 minutes ahead") << partido << at(20, 29) << at(21, 0) << false;
        // The difference is cut to whole minutes towards zero: 30:30 counts as 30 and, in the next
        // row, -10:59 as -10, so both still fall inside.
        QTest::newRow("30 min 30 s ahead counts as 30")
            << partido << at(20, 29, 30) << at(21, 0) << true;
        QTest::newRow("10 min 59 s past counts as -10")
            << partido << at(21, 10, 59) << at(21, 0) << true;
        QTest::newRow("11 minutes past") << partido << at(21, 11) << at(21, 0) << false;

        QTest::newRow("pm") << "Pelea 9:30pm" << at(21, 20) << at(21, 30) << true;
        QTest::newRow("space and PM") << "Pelea 9:30 PM" << at(21, 20) << at(21, 30) << true;
        QTest::newRow("h separator") << "Pelea 21h30" << at(21, 20) << at(21, 30) << true;
        QTest::newRow("12 am is midnight") << "Pelea 12:15am" << at(0, 10) << at(0, 15) << true;
        QTest::newRow("12 pm is noon") << "Pelea 12:15pm" << at(12, 10) << at(12, 15) << true;
        QTest::newRow("pm after 12 changes nothing")
            << "Pelea 13:00pm" << at(12, 55) << at(13, 0) << true;
        // With no marker recognised the hour stands as written, so this is 09:30 in the morning.
        QTest::newRow("dotted p.m. is no marker")
            << "Pelea 9:30 p.m." << at(9, 25) << at(9, 30) << true;
        // A letter touching the minutes spoils the match and no time is read; the space in the
        // next row is enough to keep it.
        QTest::newRow("letter after the minutes")
            << "Final 20:45h" << at(20, 40) << QDateTime() << false;
        QTest::newRow("space, then a letter")
            << "Final 20:45 h" << at(20, 40) << at(20, 45) << true;
        QTest::newRow("dot is no separator") << "Partido 7.30" << at(7, 25) << QDateTime() << false;
        QTest::newRow("three digits before the colon")
            << "Copa 123:45" << at(23, 40) << QDateTime() << false;
        QTest::newRow("a later time after three digits")
            << "Copa 123:45 final 22:00" << at(21, 50) << at(22, 0) << true;
        // 19:00 is 50 minutes past, so the channel is dropped although 20:00 is only 10 minutes
        // ahead.
        QTest::newRow("only the first time counts")
            << "Previa 19:00 - Partido 20:00" << at(19, 50) << at(19, 0) << false;
        // Just after midnight, 23:50 means the coming evening, 23 h 45 min ahead, and not the one
        // 15 minutes ago.
        QTest::newRow("always on the current day")
            << "Evento 23:50" << at(0, 5, 0, 1) << at(23, 50, 0, 1) << false;
        // 25:10 is read as 24 h + 1:10, which is 80 minutes ahead of 23:50 and so outside the
        // window.
        QTest::newRow("hours carry into tomorrow")
            << "Evento 25:10" << at(23, 50) << at(1, 10, 0, 1) << false;
        // 75 minutes are 1 h 15 min, so 10:75 becomes 11:15, five minutes ahead.
        QTest::newRow("minutes carry into the hour")
            << "Evento 10:75" << at(11, 10) << at(11, 15) << true;

        // Word characters are ASCII: a non-ASCII letter borders the time like a space.
        QTest::newRow("non-ASCII letter before") << "Café21:00" << at(20, 50) << at(21, 0) << true;
        QTest::newRow("non-ASCII letter after")
            << "Final 21:00ñ" << at(20, 50) << at(21, 0) << true;
        QTest::newRow("ASCII letter before") << "Cafe21:00" << at(20, 50) << QDateTime() << false;
        QTest::newRow("no-break space before PM")
            << QStringLiteral("Pelea 9:30\u00a0PM") << at(21, 20) << at(21, 30) << true;
    }

    void readsAndWindowsEventTimes()
    {
        QFETCH(QString, title);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(bool, kept);

        const std::optional<QDateTime> parsed = parseEventTime(title, now.date());
        // Whether a time was found is compared first; the value is compared only when there is one
        // to read.
        QCOMPARE(parsed.has_value(), start.isValid());
        if (parsed)
            QCOMPARE(*parsed, start);

        const ContentItem channel(QStringLiteral("live_1"), title, {}, {}, QStringLiteral("live"));
        // The channel goes through the filter alone, so the size of the list tells whether it was
        // kept. A title with no time must give an empty list too.
        QCOMPARE(upcomingEventsAmong({channel}, now).size(), kept ? 1 : 0);
    }

    void selectsFromTheFirstEventCategory_data()
    {
        QTest::addColumn<QList<Category>>("categories");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("query"); // empty: no request
        QTest::addColumn<QStringList>("ids");

        // The exact query the panel must receive, to which a row adds the id of the category it
        // expects; U and P are the account's credentials set in the test.
        const QByteArray streams = "username=U&password=P&action=get_live_streams&category_id=";
        const QStringList byTime{"live_2", "live_1", "live_3"};
        QTest::newRow("no event category")
            << QList{category("ALL", "Todos"), category("1", "Deportes")} << 200 << QByteArray()
            << QStringList();
        QTest::newRow("only the first of two, any case")
            << QList{category("1", "Deportes"), category("7", "EVENTOS PPV"),
                     category("8", "Eventos")}
            << 200 << streams + "7" << byTime;
        // The search stops at the first matching category even when that one has no id: nothing is
        // requested and category 8 is not tried in its place.
        QTest::newRow("the first has no id")
            << QList{category("", "Eventos"), category("8", "Eventos PPV")} << 200 << QByteArray()
            << QStringList();
        // The request does go out, and its status 500 must give an empty list although the body
        // still holds the channels.
        QTest::newRow("failing request")
            << QList{category("7", "Eventos")} << 500 << streams + "7" << QStringList();
    }

    void selectsFromTheFirstEventCategory()
    {
        QFETCH(QList<Category>, categories);
        QFETCH(int, status);
        QFETCH(QByteArray, query);
        QFETCH(QStringList, ids);

        FakePanelServer server;
        server.serve("/player_api.php", Reply::json(kChannels, status));
        PanelClient panel(m_http, {}, QStringLiteral("http://img.test"));
        PanelAccount account;
        account.serverUrl = server.baseUrl();
        account.username = QStringLiteral("U");
        account.password = QStringLiteral("P");

        // The clock is passed as a function, fixed here at 21:00. Channels 2, 1 and 3 are then -5,
        // +5 and +20 minutes away and stay, while channel 5 is 120 minutes ahead.
        const QList<ContentItem> events = awaitTask(selectUpcomingEvents(
            categories, account, [] { return at(21, 0); }, panel));

        QStringList eventIds;
        for (const ContentItem &event : events)
            eventIds.append(event.id());
        QCOMPARE(eventIds, ids);
        // The fake panel is given one answer for the path, so the ids alone can't show which
        // category was asked for; the recorded query does.
        const QList<FakePanelServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), query.isEmpty() ? 0 : 1);
        if (!query.isEmpty())
            QCOMPARE(requests.first().query, query);
    }
};

QTEST_GUILESS_MAIN(TestUpcomingEvents)
#include "tst_upcomingevents.moc"
