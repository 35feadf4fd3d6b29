/*
 * Checks the catalogue's value types and helpers: building items and accounts, writing and reading
 * them as JSON, interpreting expiry and number texts, ordering records by the number in their id,
 * and what a script engine can read from them. Functions ending in _data fill a table, and Qt Test
 * calls the function of the same name once per row, where QFETCH picks up the columns by name and
 * type. initTestCase moves the process to another time zone before the date rows are built, so the
 * local-time expectations depend on it. The helpers in the unnamed namespace turn items into plain
 * values to compare.
 */
#include "catalogue/AccountDetails.h"
#include "catalogue/ContentItem.h"
#include "catalogue/Identifiers.h"
#include "catalogue/PanelAccount.h"
#include "catalogue/PanelText.h"

#include <QJSEngine>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <ctime>
#include <limits>
#include <vector>

namespace {

// ContentItem compares equal on its id alone, so comparing two items directly would pass with
// different titles or ratings. This copy has a member-wise operator==, so a difference in any one
// member fails the comparison.
struct Fields
{
    QString id, title, poster, backdrop, stream, category;
    double rating;
    qint64 lastPosition;
    bool operator==(const Fields &) const = default;
};

// Aggregate initialisation fills Fields by position, so the list must keep the member order
// declared above. The six texts share a type, and swapping two of them would still compile.
Fields fieldsOf(const ContentItem &item)
{
    return {item.id(),        item.title(),    item.posterUrl(), item.backdropUrl(),
            item.streamUrl(), item.category(), item.rating(),    item.lastPosition()};
}

QStringList idsOf(const QList<ContentItem> &items)
{
    QStringList ids;
    for (const ContentItem &item : items)
        ids << item.id();
    return ids;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once, ahead of the other test functions and their data tables.
    void initTestCase()
    {
        // Local time away from UTC, so that instants and local date-times differ.
        qputenv("TZ", "America/Bogota");
        // Makes the C library take up the new TZ value. Bogota is five hours behind UTC, without
        // daylight saving in 2025, so 12:00 UTC reads as 07:00 local in the date rows.
        tzset();
    }

    void creationRule()
    {
        // Five arguments leave out backdrop and rating: the backdrop then takes the poster's
        // address and the rating is 0.
        const ContentItem noBackdrop(u"vod_1"_qs, u"T"_qs, u"P"_qs, u"S"_qs, u"movie"_qs);
        QCOMPARE(noBackdrop.backdropUrl(), u"P"_qs);
        QCOMPARE(noBackdrop.rating(), 0.0);
        QCOMPARE(noBackdrop.lastPosition(), 0);
        const ContentItem ownBackdrop(u"vod_1"_qs, u"T"_qs, QString(), u"S"_qs, u"movie"_qs,
                                      u"B"_qs, 7.5);
        QCOMPARE(ownBackdrop.backdropUrl(), u"B"_qs);
        // The fallback goes one way: a missing poster stays empty even when a backdrop is given.
        QCOMPARE(ownBackdrop.posterUrl(), QString());
        QCOMPARE(ownBackdrop.rating(), 7.5);
        QVERIFY(!ownBackdrop.isLive());
        // The category decides, compared with case: the same id live_1 is live under "live" and
        // not under "Live".
        QVERIFY(ContentItem(u"live_1"_qs, {}, {}, {}, u"live"_qs).isLive());
        QVERIFY(!ContentItem(u"live_1"_qs, {}, {}, {}, u"Live"_qs).isLive());
        // Identity is the id alone.
        QCOMPARE(noBackdrop, ownBackdrop);
        // The item is const, so the new position arrives in the returned item.
        QCOMPARE(noBackdrop.withLastPosition(95).lastPosition(), 95);
    }

    void catalogueJson_data()
    {
        QTest::addColumn<ContentItem>("item");
        QTest::addColumn<QByteArray>("json");
        // The rating is passed as the integer 9 but must be written as 9.0. The empty backdrop
        // comes out as "p", taken from the poster.
        QTest::newRow("whole rating written as real")
            << ContentItem(u"live_7"_qs, u"Uno"_qs, u"p"_qs, u"s"_qs, u"live"_qs, {}, 9)
            << QByteArray(R"({"id":"live_7","title":"Uno","posterUrl":"p","backdropUrl":"p",)"
                          R"("streamUrl":"s","category":"live","rating":9.0})");
        QTest::newRow("fraction, escapes, non-ASCII")
            << ContentItem(u"vod_1"_qs, u"Año \"2\"\n\\ \x01"_qs, {}, {}, u"movie"_qs, u"b"_qs,
                           8.46)
            << QByteArray("{\"id\":\"vod_1\",\"title\":\"A\xc3\xb1o \\\"2\\\"\\n\\\\ \\u0001\","
                          "\"posterUrl\":\"\",\"backdropUrl\":\"b\",\"streamUrl\":\"\","
                          "\"category\":\"movie\",\"rating\":8.46}");
    }
    void catalogueJson()
    {
        QFETCH(ContentItem, item);
        QFETCH(QByteArray, json);
        // Compares bytes, so key order, spacing and number format all count, not just the JSON's
        // meaning.
        QCOMPARE(item.toCatalogueJson(), json);
        // Written and read back: the same seven fields, no resume position.
        const auto lenient = ContentItem::readLenient(json);
        // A failed QVERIFY returns from the test function, so the dereference below is reached
        // only with a value.
        QVERIFY(lenient);
        QCOMPARE(fieldsOf(*lenient), fieldsOf(item));
        const auto strict = ContentItem::readStrict(json);
        QVERIFY(strict);
        QCOMPARE(fieldsOf(*strict), fieldsOf(item));
    }

    // The last two columns hold what an accepted row must yield; position applies to the strict
    // reader alone. Rows that neither reader accepts carry zeros that are not compared.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("lenientReads");
        QTest::addColumn<bool>("strictReads");
        QTest::addColumn<double>("rating");
        QTest::addColumn<qint64>("position");
        // The five members the strict reader's accepted rows have in common, without the outer
        // braces, so that each row can add one more member and close the object itself. No
        // backdrop is given here.
        const QByteArray full = R"("id":"vod_1","title":"T","posterUrl":"p","streamUrl":"s",)"
                                R"("category":"movie")";
        QTest::newRow("empty object") << QByteArray("{}") << true << false << 0.0 << qint64(0);
        QTest::newRow("integer rating")
            << "{" + full + R"(,"rating":7})" << true << true << 7.0 << qint64(0);
        // A rating of the wrong type rejects the whole object in both readers, while a null
        // rating, in the next row, counts as 0.
        QTest::newRow("text rating")
            << "{" + full + R"(,"rating":"7"})" << false << false << 0.0 << qint64(0);
        QTest::newRow("null rating")
            << "{" + full + R"(,"rating":null})" << true << true << 0.0 << qint64(0);
        QTest::newRow("position") << "{" + full + R"(,"positionSeconds":95})" << true << true << 0.0
                                  << qint64(95);
        // The strict reader refuses a position that is not an integer. The lenient one accepts the
        // row, since it yields position 0 whatever positionSeconds holds.
        QTest::newRow("position as real")
            << "{" + full + R"(,"positionSeconds":95.5})" << true << false << 0.0 << qint64(0);
        QTest::newRow("position as text")
            << "{" + full + R"(,"positionSeconds":"95"})" << true << false << 0.0 << qint64(0);
        QTest::newRow("null title") << QByteArray(R"({"id":"vod_1","title":null,"posterUrl":"p",)"
                                                  R"("streamUrl":"s","category":"movie"})")
                                    << true << false << 0.0 << qint64(0);
        // Lenient covers missing and null members, not wrong types: a number where a text belongs
        // fails there too.
        QTest::newRow("numeric id")
            << QByteArray(R"({"id":1})") << false << false << 0.0 << qint64(0);
        QTest::newRow("backdrop not a text")
            << "{" + full + R"(,"backdropUrl":1})" << false << false << 0.0 << qint64(0);
        QTest::newRow("not an object") << QByteArray("[]") << false << false << 0.0 << qint64(0);
        QTest::newRow("not JSON") << QByteArray("{id:1}") << false << false << 0.0 << qint64(0);
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, lenientReads);
        QFETCH(bool, strictReads);
        QFETCH(double, rating);
        QFETCH(qint64, position);
        const auto lenient = ContentItem::readLenient(json);
        QCOMPARE(bool(lenient), lenientReads);
        if (lenient) {
            QCOMPARE(lenient->rating(), rating);
            // Compared with 0 rather than the position column: in the "position" row the strict
            // reader yields 95 and this one still 0.
            QCOMPARE(lenient->lastPosition(), 0);
            if (json == "{}") {
                // Missing texts read as empty, except the category, which becomes "movie". The
                // parentheses around Fields keep the preprocessor from splitting the macro
                // argument at the commas inside the braces.
                QCOMPARE(fieldsOf(*lenient), (Fields{{}, {}, {}, {}, {}, u"movie"_qs, 0.0, 0}));
            }
        }
        const auto strict = ContentItem::readStrict(json);
        QCOMPARE(bool(strict), strictReads);
        if (strict) {
            QCOMPARE(strict->rating(), rating);
            QCOMPARE(strict->lastPosition(), position);
            // No strictly readable row carries a backdropUrl, so the poster "p" must have filled
            // it in.
            QCOMPARE(strict->backdropUrl(), u"p"_qs);
        }
    }

    void accountJson()
    {
        PanelAccount account;
        account.serverUrl = u"http://panel:8080"_qs;
        account.username = u"ana"_qs;
        account.password = u"p\"w"_qs;
        account.status = u"Active"_qs;
        // A local date-time with milliseconds: the JSON below carries the .120 and no zone suffix,
        // and reading it back must give an equal value.
        account.expDate = QDateTime(QDate(2025, 3, 1), QTime(13, 45, 0, 120));
        account.isTrial = true;
        account.activeCons = 2;
        account.maxCons = 3;
        const QByteArray json = account.toJson();
        QCOMPARE(json, QByteArray(R"({"serverUrl":"http://panel:8080","username":"ana",)"
                                  "\"password\":\"p\\\"w\",\"status\":\"Active\","
                                  R"("expDate":"2025-03-01T13:45:00.120","isTrial":true,)"
                                  R"("activeCons":2,"maxCons":3})"));
        const auto back = PanelAccount::fromJson(json);
        QVERIFY(back);
        QCOMPARE(*back, account);

        // A null date-time is written as JSON null, not left out, and reads back as null, so the
        // accounts still compare equal.
        account.expDate = {};
        QVERIFY(account.toJson().contains(R"("expDate":null)"));
        QCOMPARE(PanelAccount::fromJson(account.toJson()), account);
    }

    void accountReading_data()
    {
        // Missing members take defaults, here maxCons 1. A text that is no date leaves expDate
        // null without rejecting the account, whereas a member of the wrong JSON type rejects it.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("maxCons");
        QTest::addColumn<QDateTime>("expDate");
        const QDateTime none;
        QTest::newRow("empty") << QByteArray("{}") << true << 1 << none;
        QTest::newRow("no date-time") << QByteArray(R"({"expDate":"pronto"})") << true << 1 << none;
        QTest::newRow("utc instant")
            << QByteArray(R"({"expDate":"2025-03-01T12:00:00Z","maxCons":4})") << true << 4
            << QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc()).toLocalTime();
        // 14:00 at +02:00 is 12:00 UTC, the same instant as in the row above, so both expect 07:00
        // local time.
        QTest::newRow("offset instant")
            << QByteArray(R"({"expDate":"2025-03-01T14:00:00.000+02:00"})") << true << 1
            << QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc()).toLocalTime();
        QTest::newRow("trial as text") << QByteArray(R"({"isTrial":"1"})") << false << 1 << none;
        QTest::newRow("maxCons as real") << QByteArray(R"({"maxCons":2.5})") << false << 1 << none;
        QTest::newRow("expDate as number") << QByteArray(R"({"expDate":1})") << false << 1 << none;
        QTest::newRow("not an object") << QByteArray(R"("x")") << false << 1 << none;
    }
    void accountReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(int, maxCons);
        QFETCH(QDateTime, expDate);
        const auto account = PanelAccount::fromJson(json);
        QCOMPARE(bool(account), readable);
        // Unreadable rows end here, so their maxCons and expDate columns are just fillers.
        if (!account)
            return;
        QCOMPARE(account->maxCons, maxCons);
        // No row sets a status, so this checks the default.
        QCOMPARE(account->status, u"Active"_qs);
        QCOMPARE(account->expDate, expDate);
        // QDateTime's equality compares instants whatever their time zone, so the conversion to
        // local time needs a check of its own.
        if (expDate.isValid())
            QCOMPARE(account->expDate.timeSpec(), Qt::LocalTime);
    }

    // Every place that needs the expiry reads it here: the account page's date, the expiry
    // warning and the account saved at sign-in.
    void accountExpiry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDate>("writtenDate");
        const QDateTime noon(QDate(2025, 12, 31), QTime(12, 0), QTimeZone::utc());
        const QDateTime none;
        // 1767182400 seconds after the epoch is 2025-12-31 12:00 UTC. A count names an instant and
        // no calendar day, hence the null written date in the count rows.
        QTest::newRow("seconds") << "1767182400" << noon << QDate();
        QTest::newRow("seconds, blanks around") << " 1767182400 " << noon << QDate();
        QTest::newRow("milliseconds") << "1767182400000" << noon << QDate();
        // 10000000000 still counts as seconds and falls in the year 2286, while the thirteen-digit
        // count in the row above is taken as milliseconds.
        QTest::newRow("last count read as seconds")
            << "10000000000" << QDateTime::fromSecsSinceEpoch(10'000'000'000) << QDate();
        QTest::newRow("ISO with a T and a zone")
            << "2025-12-31T12:00:00Z" << noon << QDate(2025, 12, 31);
        // 01:00 on 1 January at +13:00 is noon UTC on 31 December, so the moment and the written
        // date fall on different days.
        QTest::newRow("ISO with a space and an offset")
            << "2026-01-01 01:00:00+13:00" << noon << QDate(2026, 1, 1);
        QTest::newRow("ISO without a zone is local time")
            << "2025-12-31 12:00:00" << QDateTime(QDate(2025, 12, 31), QTime(12, 0))
            << QDate(2025, 12, 31);
        // Midnight in local time, which is 05:00 UTC in the zone set by initTestCase.
        QTest::newRow("a date alone starts its day")
            << "2025-12-31" << QDate(2025, 12, 31).startOfDay() << QDate(2025, 12, 31);
        QTest::newRow("text null") << "null" << none << QDate();
        QTest::newRow("empty") << "" << none << QDate();
        QTest::newRow("unreadable") << "pronto" << none << QDate();
        // The count fits in 64 bits, yet the expiry must come out unknown rather than as a far-off
        // date.
        QTest::newRow("beyond year 9999") << "9223372036854775807" << none << QDate();
        QTest::newRow("before year 1") << "-9223372036854775808" << none << QDate();
    }
    void accountExpiry()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        QFETCH(QDate, writtenDate);
        const AccountExpiry expiry = AccountExpiry::fromText(text);
        QCOMPARE(expiry.isKnown(), moment.isValid());
        if (moment.isValid())
            QCOMPARE(expiry.moment.toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
        QCOMPARE(expiry.writtenDate, writtenDate);
        // The day shown is the one written, or the moment's own day where the viewer is.
        const QTimeZone east(11 * 3600), west(-11 * 3600);
        // Expected day by case: the written date, else the moment's day at UTC+11, else none. The
        // 2286 row shows the shift: 20 November 17:46 UTC is already 21 November there.
        const QDate shownEast = writtenDate.isValid() ? writtenDate
                                : moment.isValid()    ? moment.toTimeZone(east).date()
                                                      : QDate();
        QCOMPARE(expiry.dateIn(east), shownEast);
        if (writtenDate.isValid())
            QCOMPARE(expiry.dateIn(west), writtenDate);
        // Days count toward zero from any moment before or after.
        if (moment.isValid()) {
            // Two days and one hour ahead counts as 2. Five hours past the expiry gives 0, not -1,
            // and four full days past gives -4.
            QCOMPARE(expiry.daysFrom(moment.addSecs(-(2 * 86400 + 3600))), 2);
            QCOMPARE(expiry.daysFrom(moment.addSecs(5 * 3600)), 0);
            QCOMPARE(expiry.daysFrom(moment.addSecs(4 * 86400)), -4);
        } else {
            QVERIFY(!expiry.daysFrom(QDateTime::currentDateTime()));
        }
    }

    void accountDetailsFallBackAlongTheDateKeys_data()
    {
        QTest::addColumn<QJsonObject>("userInfo");
        QTest::addColumn<QString>("readFrom");
        // The keys are tried in the order exp_date, expiration, created_at. The number in exp_date
        // must be read like the same digits written as text.
        QTest::newRow("exp_date first")
            << QJsonObject{{"exp_date", 1767182400}, {"expiration", "2027-07-01"}} << "1767182400";
        QTest::newRow("null, \"null\" and empty fall through")
            << QJsonObject{{"exp_date", QJsonValue()},
                           {"expiration", "null"},
                           {"created_at", "2024-01-09 10:00:00"}}
            << "2024-01-09 10:00:00";
        // The first key with a non-empty text other than "null" wins even when it is no date, so
        // the valid 2027 date behind it is not used.
        QTest::newRow("an unreadable date stops the search")
            << QJsonObject{{"exp_date", "pronto"}, {"expiration", "2027-07-01"}} << "pronto";
        QTest::newRow("none") << QJsonObject{{"username", "u"}} << "";
    }
    void accountDetailsFallBackAlongTheDateKeys()
    {
        QFETCH(QJsonObject, userInfo);
        QFETCH(QString, readFrom);
        QCOMPARE(AccountDetails::fromUserInfo(userInfo).expiry, AccountExpiry::fromText(readFrom));
    }

    void newestFirstOrder()
    {
        auto item = [](const QString &id) { return ContentItem(id, {}, {}, {}, u"movie"_qs); };
        // Order follows the number, not the text: 120 comes before 99, and the 14-digit id needs
        // more than 32 bits. Ids without a plain number are kept too and come last.
        const QList<ContentItem> items{item(u"vod_99"_qs),  item(u"vod_abc"_qs),
                                       item(u"vod_120"_qs), item(u"vod_vod_5"_qs),
                                       item(u"vod_-3"_qs),  item(u"vod_12345678901234"_qs)};
        QCOMPARE(idsOf(newestFirst(items, Identifiers::vod)),
                 (QStringList{u"vod_12345678901234"_qs, u"vod_120"_qs, u"vod_99"_qs,
                              u"vod_vod_5"_qs, u"vod_abc"_qs, u"vod_-3"_qs}));

        // The same function orders slides, by their own prefix; compared as text, ad_12 would come
        // last instead of first.
        QList<FeaturedSlide> slides(3);
        slides[0].id = u"ad_3"_qs;
        slides[1].id = u"ad_12"_qs;
        slides[2].id = u"ad_7"_qs;
        slides = newestFirst(slides, Identifiers::sponsorSlide);
        QCOMPARE(slides[0].id, u"ad_12"_qs);
        QCOMPARE(slides[1].id, u"ad_7"_qs);
        QCOMPARE(slides[2].id, u"ad_3"_qs);
    }

    void newestFirstLongList()
    {
        // Every record lands once, highest number first, equal numbers in their list order.
        QList<ContentItem> items;
        // 7919 shares no factor with 1000, so each id number from 0 to 999 occurs exactly five
        // times, 1000 places apart. The title keeps the list position for the checks below.
        for (int i = 0; i < 5000; ++i)
            items.append(ContentItem(u"live_"_qs + QString::number((i * 7919) % 1000),
                                     QString::number(i), {}, {}, u"live"_qs));
        const QList<ContentItem> sorted = newestFirst(items, Identifiers::live);
        QCOMPARE(sorted.size(), items.size());
        // Titles are unique, so 5000 distinct ones in a list of 5000 prove that no record was lost
        // or doubled.
        QSet<QString> titles;
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            titles.insert(sorted[i].title());
            if (i == 0)
                continue;
            const qint64 previous = Identifiers::idNumber(sorted[i - 1].id(), Identifiers::live);
            const qint64 current = Identifiers::idNumber(sorted[i].id(), Identifiers::live);
            QVERIFY(previous >= current);
            // Among equal numbers the titles must rise, which is the order they were appended in.
            if (previous == current)
                QVERIFY(sorted[i - 1].title().toInt() < sorted[i].title().toInt());
        }
        QCOMPARE(titles.size(), items.size());
    }

    void sortNewestFirstMatchesAStableSort()
    {
        // Extremes, negatives, numbers that differ only in a high byte, and many ties.
        QRandomGenerator random(7);
        // Each pair holds the number to sort by, then its starting index, which reveals any
        // reordering of ties. The fixed seed repeats the same input on every run.
        std::vector<std::pair<qint64, qint64>> order;
        const qint64 extremes[] = {std::numeric_limits<qint64>::min(),
                                   std::numeric_limits<qint64>::max(),
                                   -1,
                                   0,
                                   1,
                                   qint64(1) << 40};
        for (qint64 i = 0; i < 20000; ++i) {
            // A third of the numbers come from the extremes, giving many ties. The others are
            // shifted right by 0 to 63 bits, so their size ranges from the full 64 bits down to a
            // single bit.
            qint64 number = i % 3 == 0 ? extremes[random.bounded(6)]
                                       : qint64(random.generate64() >> random.bounded(64));
            // The minimum is left out because its negation does not fit in qint64 and would
            // overflow.
            if (i % 5 == 0 && number != std::numeric_limits<qint64>::min())
                number = -number;
            order.emplace_back(number, i);
        }
        // Copied before the call below, which sorts order in place.
        auto expected = order;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        Identifiers::sortNewestFirst(order);
        QVERIFY(order == expected);

        std::vector<std::pair<qint64, qint64>> same{{5, 0}, {5, 1}, {5, 2}};
        Identifiers::sortNewestFirst(same);
        QVERIFY((same == std::vector<std::pair<qint64, qint64>>{{5, 0}, {5, 1}, {5, 2}}));
    }

    void identifiers()
    {
        QCOMPARE(Identifiers::withoutPrefix(u"series_45", Identifiers::series), u"45"_qs);
        // A text without the prefix comes back unchanged.
        QCOMPARE(Identifiers::withoutPrefix(u"45", Identifiers::series), u"45"_qs);
        // "ALL" and the empty text are not real categories; the match is case-sensitive, so "all"
        // is one.
        QVERIFY(!Identifiers::isRealCategory(u"ALL"));
        QVERIFY(!Identifiers::isRealCategory(u""));
        QVERIFY(Identifiers::isRealCategory(u"12"));
        QVERIFY(Identifiers::isRealCategory(u"all"));
    }

    void readableFromQml()
    {
        QJSEngine engine;
        // Wraps the item as a script value, whose members are then read by property name as QML
        // would, including isLive without a call.
        const QJSValue item = engine.toScriptValue(
            ContentItem(u"live_7"_qs, u"Uno"_qs, u"p"_qs, u"s"_qs, u"live"_qs).withLastPosition(5));
        QCOMPARE(item.property(u"title"_qs).toString(), u"Uno"_qs);
        QCOMPARE(item.property(u"backdropUrl"_qs).toString(), u"p"_qs);
        QCOMPARE(item.property(u"lastPosition"_qs).toInt(), 5);
        QVERIFY(item.property(u"isLive"_qs).toBool());

        PanelAccount account;
        account.username = u"ana"_qs;
        account.password = u"secret"_qs;
        const QJSValue shown = engine.toScriptValue(account);
        QCOMPARE(shown.property(u"username"_qs).toString(), u"ana"_qs);
        QCOMPARE(shown.property(u"maxCons"_qs).toInt(), 1);
        // The password never reaches QML.
        QVERIFY(shown.property(u"password"_qs).isUndefined());
    }

    void textNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("integer");
        QTest::addColumn<QVariant>("number");
        // An invalid QVariant stands for "no value expected"; textNumbers compares its validity
        // with has_value().
        const QVariant none;
        QTest::newRow("integer") << u"7"_qs << QVariant(7LL) << QVariant(7.0);
        QTest::newRow("blanks and sign") << u" +7 "_qs << QVariant(7LL) << QVariant(7.0);
        QTest::newRow("negative") << u"-12"_qs << QVariant(-12LL) << QVariant(-12.0);
        QTest::newRow("real") << u"8.5"_qs << none << QVariant(8.5);
        QTest::newRow("leading dot") << u".5"_qs << none << QVariant(0.5);
        QTest::newRow("exponent") << u"1e3"_qs << none << QVariant(1000.0);
        QTest::newRow("empty") << QString() << none << none;
        QTest::newRow("sign only") << u"-"_qs << none << none;
        QTest::newRow("word") << u"abc"_qs << none << none;
        QTest::newRow("infinity") << u"inf"_qs << none << none;
        QTest::newRow("nan") << u"NaN"_qs << none << none;
        QTest::newRow("hex") << u"0x10"_qs << none << none;
        QTest::newRow("trailing text") << u"7 days"_qs << none << none;
        // Too large for qint64, so there is no integer, but as a double it rounds to 1e20.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_qs << none << QVariant(1e20);
        QTest::newRow("non-ASCII digit") << u"\u0667"_qs << none << none;
    }
    void textNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, integer);
        QFETCH(QVariant, number);
        const auto i = PanelText::integerOf(text);
        // Presence is compared first, so a number read from a text such as "7 days" fails here,
        // and the value is looked at only when there is one.
        QCOMPARE(i.has_value(), integer.isValid());
        if (i)
            QCOMPARE(*i, integer.toLongLong());
        const auto n = PanelText::numberOf(text);
        QCOMPARE(n.has_value(), number.isValid());
        if (n)
            QCOMPARE(*n, number.toDouble());
    }
};

// Runs the tests with a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
