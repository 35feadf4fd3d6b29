/*
 * Feeds panel answers in JSON to the CatalogueMapping functions and compares the records,
 * addresses and failures they give. Most tests are tables whose rows pass through wrappers that
 * turn apostrophes into quotes. Results fall into three outcomes: usable, valid JSON of the wrong
 * shape, and malformed. Short answers pin down the rules for single fields; long ones check that
 * building records on several threads changes neither content, order nor the reported failure.
 * Tests about padding and byte-order marks call the mapping directly, because the exact buffer
 * matters there.
 */
#include "catalogue/CatalogueMapping.h"

#include <QTest>
#include <QTimeZone>

using CatalogueMapping::AccountInfo;
using CatalogueMapping::bodyPadding;
using CatalogueMapping::resolveArtworkUrl;

namespace {

// JSON test data is written with ' for " (moc stumbles over raw strings); these wrappers
// turn it into JSON before mapping.
QByteArray json(QByteArray text)
{
    // Replaces each apostrophe, so test data passed through here cannot contain one as text.
    // Double quotes already present stay as they are.
    return text.replace('\'', '"');
}

using ListMapping = MappingResult<QList<ContentItem>>;
// The wrappers share the names of the functions they call, and the qualified call inside keeps
// them from calling themselves. The converted text is a temporary that is gone when the wrapper
// returns, so the mapped records must own their strings.
ListMapping mapLiveStreams(const QByteArray &b, const MappingContext &c)
{
    return CatalogueMapping::mapLiveStreams(json(b), c);
}
ListMapping mapVodStreams(const QByteArray &b, const MappingContext &c)
{
    return CatalogueMapping::mapVodStreams(json(b), c);
}
ListMapping mapSeriesList(const QByteArray &b, const MappingContext &c)
{
    return CatalogueMapping::mapSeriesList(json(b), c);
}
MappingResult<QList<Category>> mapCategories(const QByteArray &b)
{
    return CatalogueMapping::mapCategories(json(b));
}
MappingResult<SeriesDetails> mapSeriesInfo(const QByteArray &b, const MappingContext &c)
{
    return CatalogueMapping::mapSeriesInfo(json(b), c);
}
// Two layers of result: the outer one tells whether the answer could be read, the optional inside
// tells whether it held a picture.
MappingResult<std::optional<QString>> mapVodBackdrop(const QByteArray &b, const QString &server)
{
    return CatalogueMapping::mapVodBackdrop(json(b), server);
}
// As with the backdrop, a refused sign-in is a successful mapping with an empty optional, not a
// failure.
MappingResult<std::optional<PanelAccount>> mapSignIn(const QByteArray &b, const QString &password,
                                                     const QString &server, const QString &user)
{
    return CatalogueMapping::mapSignIn(json(b), password, server, user);
}
MappingResult<AccountInfo> mapAccountInfo(const QByteArray &b, bool check, const QDateTime &now)
{
    return CatalogueMapping::mapAccountInfo(json(b), check, now);
}

const MappingContext context{QStringLiteral("http://b:80"), QStringLiteral("u"),
                             QStringLiteral("p"), QStringLiteral("http://ph")};

enum class Outcome
{
    Ok,
    WrongShape,
    Malformed
};

// Reduces a result of any type to one comparable value. A failure that is not a wrong shape counts
// as malformed.
template<typename T> Outcome outcomeOf(const MappingResult<T> &result)
{
    if (result.ok())
        return Outcome::Ok;
    return result.isWrongShape() ? Outcome::WrongShape : Outcome::Malformed;
}

// Holds the parts of a ContentItem that the tables compare. The category is left out, so tests
// that care about it check it separately.
struct Row
{
    QString id, title, poster, backdrop, stream;
    double rating;
};

Row rowOf(const ContentItem &item)
{
    return {item.id(),          item.title(),     item.posterUrl(),
            item.backdropUrl(), item.streamUrl(), item.rating()};
}

// QCOMPARE picks this up to print rows that differ; the returned text is allocated on the heap and
// QTest frees it.
char *toString(const Row &row)
{
    return QTest::toString(QStringList{row.id, row.title, row.poster, row.backdrop, row.stream,
                                       QString::number(row.rating)}
                               .join(u" | "));
}

// The fuzzy comparison lets 4.2 doubled equal 8.4. It is relative, so an expected rating of 0
// matches nothing but 0 itself.
bool operator==(const Row &a, const Row &b)
{
    return a.id == b.id && a.title == b.title && a.poster == b.poster && a.backdrop == b.backdrop &&
           a.stream == b.stream && qFuzzyCompare(a.rating, b.rating);
}

// The one record that a single-row list answer gives.
Row mapOne(MappingResult<QList<ContentItem>> (*map)(const QByteArray &, const MappingContext &),
           const QByteArray &row)
{
    // Wraps the row in brackets to make a list of one. A failure or another number of records
    // gives a blank Row, which then differs from the expected one, and the warning tells why.
    const auto result = map("[" + row + "]", context);
    if (!result.ok()) {
        qWarning() << result.failure().description;
        return {};
    }
    if (result.value().size() != 1)
        return {};
    return rowOf(result.value().first());
}

using SeasonMap = QMap<int, QList<int>>;

QStringList idsOf(const QList<ContentItem> &items)
{
    QStringList ids;
    for (const ContentItem &item : items)
        ids << item.id();
    return ids;
}

} // namespace

// These declarations let the two types be used as table columns; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(Outcome)

class TestMapping : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pins the local zone to one five hours behind UTC, so that mixing up local time and UTC shows
    // on machines that run in UTC too. tzset() makes the C library take over the changed variable.
    void initTestCase()
    {
        qputenv("TZ", "America/Bogota");
        tzset();
    }

    void resolveArtwork_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http") << QStringLiteral("http://x/a.jpg")
                              << QStringLiteral("http://x/a.jpg");
        QTest::newRow("https") << QStringLiteral("https://x/a.jpg")
                               << QStringLiteral("https://x/a.jpg");
        QTest::newRow("upper-case scheme is a path")
            << QStringLiteral("HTTP://x/a.jpg") << QStringLiteral("http://b:80/HTTP://x/a.jpg");
        QTest::newRow("absolute path")
            << QStringLiteral("/img/a.jpg") << QStringLiteral("http://b:80/img/a.jpg");
        // One slash is added between server and path here, while the row before must not end up
        // with two.
        QTest::newRow("relative path")
            << QStringLiteral("img/a.jpg") << QStringLiteral("http://b:80/img/a.jpg");
        QTest::newRow("empty") << QString() << QStringLiteral("FALLBACK");
    }
    void resolveArtwork()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        QCOMPARE(resolveArtworkUrl(raw, context.serverUrl, QStringLiteral("FALLBACK")), expected);
    }

    // Live rows always expect the rating 9.0 and the same picture for poster and backdrop. A blank
    // icon leads to a placeholder address built from the prefixed id, such as seed/live_7.
    void liveRow_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<Row>("expected");
        QTest::newRow("empty icon") << QByteArray("{'stream_id':7,'name':'Uno','stream_icon':''}")
                                    << Row{"live_7",
                                           "Uno",
                                           "http://ph/seed/live_7/300/450",
                                           "http://ph/seed/live_7/300/450",
                                           "http://b:80/live/u/p/7.m3u8",
                                           9.0};
        // The direct source replaces the built stream address, and blanks around both the source
        // and the icon are removed first.
        QTest::newRow("https direct source with blanks")
            << QByteArray("{'stream_id':'8','name':'Dos','direct_source':' https://cdn/x.m3u8 ',"
                          "'stream_icon':' /i.png '}")
            << Row{"live_8", "Dos", "http://b:80/i.png", "http://b:80/i.png", "https://cdn/x.m3u8",
                   9.0};
        // An rtmp source is not used, so the address is built from the account instead. A missing
        // name gets the standard title, unlike the present but empty name in the next row, which
        // stays empty.
        QTest::newRow("rtmp direct source, no name")
            << QByteArray("{'stream_id':9,'direct_source':'rtmp://cdn/x','stream_icon':null}")
            << Row{"live_9",
                   "Canal en Vivo",
                   "http://ph/seed/live_9/300/450",
                   "http://ph/seed/live_9/300/450",
                   "http://b:80/live/u/p/9.m3u8",
                   9.0};
        // A missing id does not drop the row: it becomes the word null in the id, the placeholder
        // and the stream address.
        QTest::newRow("no stream id") << QByteArray("{'name':''}")
                                      << Row{"live_null",
                                             "",
                                             "http://ph/seed/live_null/300/450",
                                             "http://ph/seed/live_null/300/450",
                                             "http://b:80/live/u/p/null.m3u8",
                                             9.0};
    }
    void liveRow()
    {
        QFETCH(QByteArray, row);
        QFETCH(Row, expected);
        QCOMPARE(mapOne(mapLiveStreams, row), expected);
    }

    void vodRow_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<Row>("expected");
        // Movie placeholders are seeded with the bare id, 5, where channels use live_7 and series
        // use s_3. Changing a seed would give the items other pictures.
        const QString placeholder = QStringLiteral("http://ph/seed/5/300/450");
        const QString stream = QStringLiteral("http://b:80/movie/u/p/5.mp4");
        // Null and blank candidates are passed over: stream_icon is null and cover holds just
        // spaces, so movie_image supplies the poster, which then serves as the backdrop too.
        QTest::newRow("poster from movie_image after null and blanks")
            << QByteArray("{'stream_id':5,'name':'A','stream_icon':null,'cover':'  ',"
                          "'movie_image':'/img/a.jpg'}")
            << Row{"vod_5", "A", "http://b:80/img/a.jpg", "http://b:80/img/a.jpg", stream, 0};
        QTest::newRow("relative icon")
            << QByteArray("{'stream_id':5,'name':'A','stream_icon':'img/a.jpg'}")
            << Row{"vod_5", "A", "http://b:80/img/a.jpg", "http://b:80/img/a.jpg", stream, 0};
        QTest::newRow("poster_path last, title fallback, mkv")
            << QByteArray("{'stream_id':5,'title':'T','poster_path':'https://i/p.jpg',"
                          "'container_extension':'mkv'}")
            << Row{"vod_5",
                   "T",
                   "https://i/p.jpg",
                   "https://i/p.jpg",
                   "http://b:80/movie/u/p/5.mkv",
                   0};
        // An extension that is present but empty is kept, which leaves the address ending in a
        // dot. The mp4 default applies when the key is missing.
        QTest::newRow("no title at all, empty extension")
            << QByteArray("{'stream_id':5,'container_extension':''}")
            << Row{"vod_5", "Película", placeholder, placeholder, "http://b:80/movie/u/p/5.", 0};
        // The five-point scale is doubled to the ten-point one: 4.2 becomes 8.4.
        QTest::newRow("rating_5based doubled")
            << QByteArray("{'stream_id':5,'name':'A','rating_5based':4.2}")
            << Row{"vod_5", "A", placeholder, placeholder, stream, 8.4};
        // An empty rating is still a rating that was given. It reads as 0 and keeps rating_5based
        // from being consulted.
        QTest::newRow("empty rating text wins over rating_5based")
            << QByteArray("{'stream_id':5,'name':'A','rating':'','rating_5based':4.2}")
            << Row{"vod_5", "A", placeholder, placeholder, stream, 0};
        QTest::newRow("rating as text") << QByteArray("{'stream_id':5,'name':'A','rating':'7.5'}")
                                        << Row{"vod_5", "A", placeholder, placeholder, stream, 7.5};
        // For movies, a backdrop_path of a kind other than null shuts out backdrop even when it
        // yields nothing. The empty array here and the number further down both end with the
        // poster as backdrop, while null lets backdrop in.
        QTest::newRow("backdrop_path empty array ignores backdrop")
            << QByteArray("{'stream_id':5,'name':'A','cover':'c.jpg','backdrop_path':[],"
                          "'backdrop':'w.jpg'}")
            << Row{"vod_5", "A", "http://b:80/c.jpg", "http://b:80/c.jpg", stream, 0};
        // The first element is taken and trimmed; neither the second element nor backdrop is
        // looked at.
        QTest::newRow("backdrop_path first element")
            << QByteArray("{'stream_id':5,'name':'A','backdrop_path':[' https://w/1.jpg ',"
                          "'https://w/2.jpg'],'backdrop':'w.jpg'}")
            << Row{"vod_5", "A", placeholder, "https://w/1.jpg", stream, 0};
        QTest::newRow("backdrop_path text")
            << QByteArray("{'stream_id':5,'name':'A','backdrop_path':'/w.jpg'}")
            << Row{"vod_5", "A", placeholder, "http://b:80/w.jpg", stream, 0};
        QTest::newRow("backdrop_path null uses backdrop")
            << QByteArray("{'stream_id':5,'name':'A','backdrop_path':null,'backdrop':'w.jpg'}")
            << Row{"vod_5", "A", placeholder, "http://b:80/w.jpg", stream, 0};
        QTest::newRow("backdrop_path number")
            << QByteArray("{'stream_id':5,'name':'A','backdrop_path':3,'backdrop':'w.jpg'}")
            << Row{"vod_5", "A", placeholder, placeholder, stream, 0};
        // This is 2^53 + 1, which a double cannot hold: going through one would turn the last
        // digit into 2 and point the stream address at another movie.
        QTest::newRow("id above 2^53 kept exactly")
            << QByteArray("{'stream_id':9007199254740993,'name':'A','cover':'c'}")
            << Row{"vod_9007199254740993",
                   "A",
                   "http://b:80/c",
                   "http://b:80/c",
                   "http://b:80/movie/u/p/9007199254740993.mp4",
                   0};
        // Too long for a 64-bit integer, so the digits have to be carried over as text.
        QTest::newRow("id beyond 64 bits kept exactly")
            << QByteArray("{'stream_id':123456789012345678901234,'cover':'c'}")
            << Row{"vod_123456789012345678901234",
                   "Película",
                   "http://b:80/c",
                   "http://b:80/c",
                   "http://b:80/movie/u/p/123456789012345678901234.mp4",
                   0};
        // Real numbers are respelled in their shortest form: 7.0 becomes 7, as needed in an
        // address, and 8.50 becomes 8.5.
        QTest::newRow("real id and numeric name")
            << QByteArray("{'stream_id':7.0,'name':8.50,'cover':'c'}")
            << Row{"vod_7", "8.5", "http://b:80/c", "http://b:80/c", "http://b:80/movie/u/p/7.mp4",
                   0};
        // An exponent is written out, so 1e2 gives vod_100, and a boolean name becomes its word.
        QTest::newRow("exponent id, boolean name")
            << QByteArray("{'stream_id':1e2,'name':true,'cover':'c'}")
            << Row{"vod_100",
                   "true",
                   "http://b:80/c",
                   "http://b:80/c",
                   "http://b:80/movie/u/p/100.mp4",
                   0};
        // Written with real quotes because the escapes matter: the key spells name with an escaped
        // letter, the title holds a surrogate pair, and the id contains a quote that goes into the
        // address unchanged.
        QTest::newRow("escaped texts and keys")
            << QByteArray("{\"stream_id\":\"4\\\"2\",\"n\\u0061me\":\"Caf\\u00e9 \\ud83c\\udfac\","
                          "\"cover\":\"c\"}")
            << Row{"vod_4\"2",      QStringLiteral("Café 🎬"),         "http://b:80/c",
                   "http://b:80/c", "http://b:80/movie/u/p/4\"2.mp4", 0};
        QTest::newRow("later duplicate key wins")
            << QByteArray("{'stream_id':1,'name':'A','name':'B','cover':'c'}")
            << Row{"vod_1", "B", "http://b:80/c", "http://b:80/c", "http://b:80/movie/u/p/1.mp4",
                   0};
        // A container where a text is expected counts as missing. The id turns into null, the name
        // falls to title, the cover falls to movie_image, and the rating becomes 0.
        QTest::newRow("objects and arrays have no text")
            << QByteArray("{'stream_id':{'a':1},'name':['x'],'title':'T','cover':{},"
                          "'movie_image':'m','rating':[1]}")
            << Row{"vod_null",
                   "T",
                   "http://b:80/m",
                   "http://b:80/m",
                   "http://b:80/movie/u/p/null.mp4",
                   0};
    }
    void vodRow()
    {
        QFETCH(QByteArray, row);
        QFETCH(Row, expected);
        QCOMPARE(mapOne(mapVodStreams, row), expected);
    }

    void seriesRow_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<Row>("expected");
        // Series differ from movies in several ways that these rows pin down: no stream address, a
        // default rating of 8.5 instead of 0, and other rules for backdrop_path.
        const QString placeholder = QStringLiteral("http://ph/seed/s_3/300/450");
        QTest::newRow("no rating") << QByteArray("{'series_id':3,'name':'S'}")
                                   << Row{"series_3", "S", placeholder, placeholder, "", 8.5};
        // A readable zero is kept. The default of 8.5 is for a rating that is missing or, as in
        // the next row, cannot be read.
        QTest::newRow("rating text 0") << QByteArray("{'series_id':3,'name':'S','rating':'0'}")
                                       << Row{"series_3", "S", placeholder, placeholder, "", 0};
        QTest::newRow("rating unreadable")
            << QByteArray("{'series_id':3,'rating':'N/A'}")
            << Row{"series_3", "Serie", placeholder, placeholder, "", 8.5};
        // Unlike for movies, an empty array here lets backdrop in.
        QTest::newRow("backdrop_path empty array uses backdrop")
            << QByteArray("{'series_id':3,'name':'S','cover':'/c.jpg','backdrop_path':[],"
                          "'backdrop':'w.jpg'}")
            << Row{"series_3", "S", "http://b:80/c.jpg", "http://b:80/w.jpg", "", 8.5};
        // Also unlike for movies, a plain text in backdrop_path is not used, and the cover fills
        // both places.
        QTest::newRow("backdrop_path text ignored")
            << QByteArray("{'series_id':3,'name':'S','cover':'/c.jpg','backdrop_path':'x.jpg'}")
            << Row{"series_3", "S", "http://b:80/c.jpg", "http://b:80/c.jpg", "", 8.5};
        QTest::newRow("backdrop_path array")
            << QByteArray("{'series_id':3,'name':'S','backdrop_path':['https://w/1.jpg']}")
            << Row{"series_3", "S", placeholder, "https://w/1.jpg", "", 8.5};
    }
    void seriesRow()
    {
        QFETCH(QByteArray, row);
        QFETCH(Row, expected);
        const auto result = mapSeriesList("[" + row + "]", context);
        QVERIFY(result.ok());
        QCOMPARE(rowOf(result.value().first()), expected);
        QCOMPARE(result.value().first().category(), QStringLiteral("series"));
    }

    void listsAreNewestFirst()
    {
        // Ids are compared as numbers, so 120 comes before 99, which a text comparison would
        // reverse. The id abc has no number and ends up last.
        const auto result = mapVodStreams(
            "[{'stream_id':99},{'stream_id':'abc'},{'stream_id':120},{'stream_id':3}]", context);
        QVERIFY(result.ok());
        QCOMPARE(idsOf(result.value()),
                 (QStringList{QStringLiteral("vod_120"), QStringLiteral("vod_99"),
                              QStringLiteral("vod_3"), QStringLiteral("vod_abc")}));
        QCOMPARE(result.value().first().category(), QStringLiteral("movie"));
    }

    void listFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("rows");
        // Blanks around the array are allowed, and an empty list is a success without records, not
        // a failure.
        QTest::newRow("empty array") << QByteArray(" [ ] ") << Outcome::Ok << 0;
        // This and the next three bodies are valid JSON but no list. They are told apart from
        // broken text, which is reported as malformed.
        QTest::newRow("object") << QByteArray("{'a':1}") << Outcome::WrongShape << 0;
        QTest::newRow("text") << QByteArray("'x'") << Outcome::WrongShape << 0;
        QTest::newRow("number") << QByteArray("12") << Outcome::WrongShape << 0;
        QTest::newRow("null") << QByteArray("null") << Outcome::WrongShape << 0;
        QTest::newRow("html page")
            << QByteArray("<html><body>Error</body></html>") << Outcome::Malformed << 0;
        QTest::newRow("empty body") << QByteArray() << Outcome::Malformed << 0;
        QTest::newRow("broken number") << QByteArray("12a") << Outcome::Malformed << 0;
        // One bad element fails the whole answer; the good row before it is not returned alone.
        QTest::newRow("element not an object")
            << QByteArray("[{'stream_id':1},2]") << Outcome::Malformed << 0;
        QTest::newRow("null element") << QByteArray("[null]") << Outcome::Malformed << 0;
        QTest::newRow("truncated")
            << QByteArray("[{'stream_id':1},{'stream_id'") << Outcome::Malformed << 0;
        QTest::newRow("trailing content")
            << QByteArray("[{'stream_id':1}] []") << Outcome::Malformed << 0;
        // The words "read key" in this tag and the next are looked for by the test body, which
        // then leaves out the category check. Renaming the rows would bring that check back and
        // make it fail.
        QTest::newRow("bad literal in a read key")
            << QByteArray("[{'stream_id':1,'name':nul}]") << Outcome::Malformed << 0;
        QTest::newRow("bad number in a read key")
            << QByteArray("[{'name':01}]") << Outcome::Malformed << 0;
        // The byte ff cannot occur in UTF-8, so the text is refused instead of being mapped with a
        // replacement character.
        QTest::newRow("invalid UTF-8")
            << QByteArray("[{\"name\":\"\xff\"}]") << Outcome::Malformed << 0;
        // Rows without an id, and keys with nested values that nobody reads, still count, so three
        // elements give three records.
        QTest::newRow("incomplete rows still count")
            << QByteArray("[{},{'other':[1,{'x':2}]},{'stream_id':null}]") << Outcome::Ok << 3;
    }
    void listFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QFETCH(int, rows);
        // The three list mappers share one signature and must agree on each outcome. A failure
        // also has to explain itself, since its description must not be empty.
        for (auto map : {mapLiveStreams, mapVodStreams, mapSeriesList}) {
            const auto result = map(body, context);
            QCOMPARE(outcomeOf(result), outcome);
            if (result.ok())
                QCOMPARE(result.value().size(), rows);
            else
                QVERIFY(!result.failure().description.isEmpty());
        }
        // Categories read other keys: a broken value under "name" is skipped there unchecked.
        if (!QByteArray(QTest::currentDataTag()).contains("read key"))
            QCOMPARE(outcomeOf(mapCategories(body)), outcome);
    }

    void failureNamesNoCredential()
    {
        const MappingContext secret{QStringLiteral("http://b:80"), QStringLiteral("ana"),
                                    QStringLiteral("s3cret"), QStringLiteral("http://ph")};
        // The second element is broken while the context carries a user name and a password.
        // Neither may reach the description, which can end up in a log or on the screen.
        const auto result = mapVodStreams("[{'stream_id':1},{'name':tru}]", secret);
        QVERIFY(result.isMalformed());
        QVERIFY(!result.failure().description.contains(u"s3cret"));
        QVERIFY(!result.failure().description.contains(u"ana"));
    }

    void paddedBodyParsesInPlace()
    {
        // Calls the mapping directly, because the json() wrapper works on its own copy and would
        // not keep the room reserved below.
        QByteArray body = "[{\"stream_id\":1,\"name\":\"A\"},{\"stream_id\":2,\"name\":\"B\"}]";
        const auto copied = CatalogueMapping::mapVodStreams(body, context);
        // Reserving beyond the size leaves bodyPadding bytes free after the text, which is what
        // lets the parser work on the array itself. The result must equal the one from the copied
        // body.
        body.reserve(body.size() + bodyPadding);
        const auto inPlace = CatalogueMapping::mapVodStreams(body, context);
        QVERIFY(copied.ok() && inPlace.ok());
        QCOMPARE(idsOf(inPlace.value()), idsOf(copied.value()));
        // Newest first puts id 2 at the front, so title A is found at position 1.
        QCOMPARE(inPlace.value()[1].title(), QStringLiteral("A"));
        // Room freed at the front of an array does not count as padding after it.
        QByteArray shifted = QByteArray(100, 'x') + "[{\"stream_id\":3}]";
        shifted.remove(0, 100);
        const auto fromShifted = CatalogueMapping::mapVodStreams(shifted, context);
        QVERIFY(fromShifted.ok());
        QCOMPARE(idsOf(fromShifted.value()), QStringList{QStringLiteral("vod_3")});
    }

    // A UTF-8 byte-order mark before the JSON is skipped by every entry point, in place or not.
    void byteOrderMarkIsSkipped_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("padded");
        // Crosses six entry points with both ways of parsing. The number stored in each row
        // selects the answer and the call in the test body, so the three have to stay in the same
        // order.
        for (const bool padded : {false, true}) {
            const char *how = padded ? "in place" : "copied";
            QTest::addRow("list, %s", how) << 0 << padded;
            QTest::addRow("categories, %s", how) << 1 << padded;
            QTest::addRow("series information, %s", how) << 2 << padded;
            QTest::addRow("movie information, %s", how) << 3 << padded;
            QTest::addRow("sign-in, %s", how) << 4 << padded;
            QTest::addRow("account information, %s", how) << 5 << padded;
        }
    }
    void byteOrderMarkIsSkipped()
    {
        QFETCH(int, entry);
        QFETCH(bool, padded);
        const QByteArray answers[] = {
            "[{'stream_id':1,'name':'A'}]", "[{'category_id':'1','category_name':'C'}]",
            "{'info':{'name':'S'}}",        "{'info':{'backdrop':'https://i/b.jpg'}}",
            "{'user_info':{'auth':1}}",     "{'user_info':{'auth':1}}",
        };
        // The mark is three bytes in front of the JSON. The spare room is reserved after this
        // joining, because building the new array would not carry it along.
        QByteArray body = "\xEF\xBB\xBF" + json(answers[entry]);
        if (padded)
            body.reserve(body.size() + bodyPadding);
        const QDateTime now = QDateTime::currentDateTime();
        switch (entry) {
        case 0:
            QCOMPARE(CatalogueMapping::mapVodStreams(body, context).value().size(), 1);
            break;
        case 1:
            QCOMPARE(CatalogueMapping::mapCategories(body).value().size(), 1);
            break;
        case 2:
            QCOMPARE(CatalogueMapping::mapSeriesInfo(body, context).value().name,
                     QStringLiteral("S"));
            break;
        case 3:
            QCOMPARE(CatalogueMapping::mapVodBackdrop(body, context.serverUrl).value(),
                     QStringLiteral("https://i/b.jpg"));
            break;
        case 4:
            QVERIFY(CatalogueMapping::mapSignIn(body, QStringLiteral("p"),
                                                QStringLiteral("http://b"), QStringLiteral("u"))
                        .value()
                        .has_value());
            break;
        case 5:
            QVERIFY(CatalogueMapping::mapAccountInfo(body, false, now).value().details);
            break;
        }
        // Only at the very start: one in the middle is an error, as is a BOM alone.
        QVERIFY(CatalogueMapping::mapVodStreams("[\xEF\xBB\xBF]", context).isMalformed());
        QVERIFY(CatalogueMapping::mapVodStreams("\xEF\xBB\xBF", context).isMalformed());
    }

    // Nesting far deeper than any answer fails the answer where it is converted whole, and is
    // skipped where it is not read; it never exhausts the stack.
    void deepNesting_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("accountInfo");
        QTest::addColumn<Outcome>("signIn");
        // Builds brackets only: a depth of 3 gives three opening and three closing ones with
        // nothing between them.
        const auto arrays = [](int depth) {
            return QByteArray(depth, '[') + QByteArray(depth, ']');
        };
        // Nests one key repeatedly: a depth of 2 around 1 gives {'a':{'a':1}}.
        const auto objects = [](int depth, const QByteArray &inner) {
            QByteArray out;
            for (int i = 0; i < depth; ++i)
                out += "{'a':";
            return out + inner + QByteArray(depth, '}');
        };
        // The same body has two outcomes. Account information converts the whole of user_info and
        // meets the depth limit, while sign-in reads just the keys it needs and skips x.
        QTest::newRow("user_info value 50,000 arrays deep")
            << "{'user_info':{'auth':1,'x':" + arrays(50000) + "}}" << Outcome::Malformed
            << Outcome::Ok;
        QTest::newRow("user_info value 30,000 objects deep")
            << "{'user_info':{'auth':1,'x':" + objects(30000, "1") + "}}" << Outcome::Malformed
            << Outcome::Ok;
        // The deep value lies outside user_info, so both functions skip it and succeed.
        QTest::newRow("unread value 50,000 arrays deep")
            << "{'server_info':" + arrays(50000) + ",'user_info':{'auth':1}}" << Outcome::Ok
            << Outcome::Ok;
        // Thirty objects around thirty arrays make 60 levels, which must stay below the limit of
        // the full conversion.
        QTest::newRow("user_info value 60 levels deep is read")
            << "{'user_info':{'auth':1,'x':" + objects(30, arrays(30)) + "}}" << Outcome::Ok
            << Outcome::Ok;
    }
    void deepNesting()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, accountInfo);
        QFETCH(Outcome, signIn);
        QCOMPARE(outcomeOf(mapAccountInfo(body, true, QDateTime::currentDateTime())), accountInfo);
        QCOMPARE(outcomeOf(mapSignIn(body, QStringLiteral("p"), QStringLiteral("http://b"),
                                     QStringLiteral("u"))),
                 signIn);
    }

    void categories()
    {
        // Text and number ids both become text, and a missing name becomes General. A missing id
        // stays empty here, without the word null that item ids get, and the entries keep the
        // order of the answer.
        const auto result = mapCategories(
            "[{'category_id':'12','category_name':'Cine','parent_id':0},{'category_id':3},{}]");
        QVERIFY(result.ok());
        QCOMPARE(result.value(), (QList<Category>{{QStringLiteral("12"), QStringLiteral("Cine")},
                                                  {QStringLiteral("3"), QStringLiteral("General")},
                                                  {QString(), QStringLiteral("General")}}));
    }

    // Long answers are read on one thread and their records built on others, batch by batch:
    // a long list must give exactly the records its rows give one at a time, newest first, equal
    // numbers in answer order. The templates mix texts that live in the answer, in the parser's
    // buffer (escapes) and in the reader's own storage (numbers respelled: 7.0 as "7").
    void longListsMatchTheirRows_data()
    {
        using Map = ListMapping (*)(const QByteArray &, const MappingContext &);
        // The mapper itself is a column, so one test body serves movies, channels and series. The
        // alias is local and therefore repeated in the test.
        QTest::addColumn<Map>("map");
        QTest::addColumn<QList<QByteArray>>("templates");
        // The fourth template has an id that starts with x. It has no number, so its records sort
        // as 0, among the last.
        QTest::newRow("movies")
            << Map(mapVodStreams)
            << QList<QByteArray>{
                   "{'stream_id':%1,'name':'Título %1','stream_icon':'/i/%1.jpg',"
                   "'backdrop_path':['http://x/"
                   "%1.jpg'],'rating':'7.5','container_extension':'mkv'}",
                   "{'stream_id':%1.0,'title':2.50,'cover':'c/%1.png','backdrop_path':[10.0],"
                   "'rating_5based':4.0}",
                   "{'stream_id':'%1','name':'Con \\u0022comillas\\u0022 %1','stream_icon':null,"
                   "'backdrop':' b/%1 ','container_extension':1.0}",
                   "{'stream_id':'x%1','name':true,'backdrop_path':'  '}"};
        QTest::newRow("channels")
            << Map(mapLiveStreams)
            << QList<QByteArray>{"{'stream_id':%1.0,'name':3.10,'stream_icon':'',"
                                 "'direct_source':'http://d/%1'}",
                                 "{'stream_id':%1,'name':'Canal %1','stream_icon':'/l/%1'}"};
        QTest::newRow("series") << Map(mapSeriesList)
                                << QList<QByteArray>{
                                       "{'series_id':%1.0,'name':'S %1','cover':'c/%1',"
                                       "'backdrop_path':[5.0],'rating':'9'}",
                                       "{'series_id':%1,'name':1e2,'backdrop':'/b/%1','rating':7}"};
    }
    void longListsMatchTheirRows()
    {
        using Map = ListMapping (*)(const QByteArray &, const MappingContext &);
        QFETCH(Map, map);
        QFETCH(QList<QByteArray>, templates);
        QByteArray body = "[";
        // Pairs each expected row with its sorting number, since the id text in the row is already
        // prefixed and would not sort by value.
        QList<std::pair<qint64, Row>> expected;
        constexpr int rows = 6000; // well over the size from which helpers join
        // Multiplying by 7919 and taking the remainder by 2003 starts 0, 1910, 1817, so neighbours
        // lie far apart. 6000 rows over 2003 values repeat each number two or three times, and the
        // largest product, about 47.5 million, fits in an int.
        for (int i = 0; i < rows; ++i) {
            // Ids rise and fall and repeat, so that the order mixes the batches.
            const int number = (i * 7919) % 2003;
            const QByteArray row = QByteArray(templates[i % templates.size()])
                                       .replace("%1", QByteArray::number(number));
            body += (i ? "," : "") + row;
            // The reference comes from the same mapper given one row at a time, so the test
            // compares long with short answers and does not restate the field rules.
            const auto one = map("[" + row + "]", context);
            QVERIFY2(one.ok() && one.value().size() == 1, row.constData());
            // The templates with a text id are recognised by the quote followed by x. New
            // templates must not contain that sequence elsewhere, or their rows would be expected
            // in the wrong place.
            const bool numeric = !row.contains("'x");
            expected.append({numeric ? number : 0, rowOf(one.value().first())});
        }
        body += "]";
        // Guards the test's own premise: shorter templates or fewer rows could leave an answer too
        // small to be split, and the comparison would then prove little.
        QVERIFY(body.size() > 256 * 1024);
        // Has to be a stable sort, because records with equal numbers must keep the order of the
        // answer even when different threads built them.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });

        const auto result = map(body, context);
        QVERIFY(result.ok());
        QCOMPARE(result.value().size(), qsizetype(rows));
        for (qsizetype i = 0; i < rows; ++i)
            QCOMPARE(rowOf(result.value().at(i)), expected.at(i).second);
    }

    // The first broken element of a long answer is the one reported, wherever it lies.
    void longListFailures_data()
    {
        QTest::addColumn<int>("broken");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("description");
        // The positions lie late, in the middle and at the very start of the list, so the failure
        // does not depend on which part of the answer is reached first.
        QTest::newRow("bad value late")
            << 5321 << QByteArray("{'stream_id':1,'name':nul}") << QStringLiteral("element 5321");
        QTest::newRow("not an object")
            << 4000 << QByteArray("[1]") << QStringLiteral("element 4000 is not an object");
        QTest::newRow("first") << 0 << QByteArray("{'name':tru}") << QStringLiteral("element 0");
    }
    void longListFailures()
    {
        QFETCH(int, broken);
        QFETCH(QByteArray, element);
        QFETCH(QString, description);
        QByteArray body = "[";
        // Replaces one of 6000 good elements by the broken one, so its index is the number
        // expected in the message.
        for (int i = 0; i < 6000; ++i) {
            body += i ? "," : "";
            body += i == broken ? element
                                : "{'stream_id':" + QByteArray::number(i) +
                                      ",'name':'Película número " + QByteArray::number(i) + "'}";
        }
        // A second broken element later on must not be the one reported.
        body += ",{'stream_id':2,'name':fals}]";
        const auto result = mapVodStreams(body, context);
        QVERIFY(result.isMalformed());
        // A prefix is enough because the reason may follow the position. For the first row of the
        // list, a message about element 6000 would not begin with "element 0".
        QVERIFY2(result.failure().description.startsWith(description),
                 qPrintable(result.failure().description));
    }

    void longCategoryListsKeepThePanelOrder()
    {
        QByteArray body = "[";
        QList<Category> expected;
        for (int i = 0; i < 12000; ++i) {
            // The ids run 0, 37, 74 and so on modulo 1000, so they are out of order after the 27th
            // step and each occurs twelve times. Sorting the list or dropping duplicates would
            // therefore show.
            const QByteArray id = QByteArray::number((i * 37) % 1000);
            body += (i ? ",{'category_id':'" : "{'category_id':'") + id +
                    "','category_name':'Categoría de prueba " + id + "'}";
            expected.append({QString::fromLatin1(id),
                             QStringLiteral("Categoría de prueba ") + QLatin1StringView(id)});
        }
        body += "]";
        QVERIFY(body.size() > 256 * 1024);
        const auto result = mapCategories(body);
        QVERIFY(result.ok());
        QCOMPARE(result.value(), expected);
    }

    void seriesInfo_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("seasons");
        // season: episode numbers, in order
        QTest::addColumn<SeasonMap>("episodes");
        // Season 2 comes first in the answer but second in the result. Within season 1 the numbers
        // 3, 1 and 2 are sorted, one of them given as text.
        QTest::newRow("seasons sorted, episodes by number")
            << QByteArray("{'episodes':{'2':[{'id':'21','episode_num':1}],"
                          "'1':[{'id':'13','episode_num':3},{'id':'11','episode_num':'1'},"
                          "{'id':'12','episode_num':2}]}}")
            << QList<int>{1, 2} << SeasonMap{{1, {1, 2, 3}}, {2, {1}}};
        // A series without episodes still lists season 1, though the episode map has no entry for
        // it.
        QTest::newRow("no episodes")
            << QByteArray("{'info':{'name':'S'}}") << QList<int>{1} << SeasonMap{};
        QTest::newRow("null episodes")
            << QByteArray("{'episodes':null,'info':null}") << QList<int>{1} << SeasonMap{};
        // Season 3 holds an object where a list belongs: it is listed but has no episodes. The key
        // x is no number and reads as season 1, and its episode, which has no number, becomes
        // number 1.
        QTest::newRow("season without a list")
            << QByteArray("{'episodes':{'3':{'0':{'id':'1'}},'x':[{'id':'9'}]}}")
            << QList<int>{1, 3} << SeasonMap{{1, {1}}};
        // The keys 1 and 01 are different texts for the same number, so the season appears twice
        // in the list while the map can hold one list for it, the later one.
        QTest::newRow("same season twice: listed twice, last list kept")
            << QByteArray("{'episodes':{'1':[{'episode_num':1}],'01':[{'episode_num':5}]}}")
            << QList<int>{1, 1} << SeasonMap{{1, {5}}};
        // Here the outer positions say nothing about the season. The last episode names none and
        // goes to season 1 although it sits in the second list, which gives 1, 2 and 4 there.
        QTest::newRow("list of lists, season from each episode")
            << QByteArray("{'episodes':[[{'season':1,'episode_num':2},{'season':'1',"
                          "'episode_num':1}],[{'season':2,'episode_num':1},{'episode_num':4}]]}")
            << QList<int>{1, 2} << SeasonMap{{1, {1, 2, 4}}, {2, {1}}};
        QTest::newRow("empty list")
            << QByteArray("{'episodes':[],'info':[]}") << QList<int>{1} << SeasonMap{};
    }
    void seriesInfo()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, seasons);
        QFETCH(SeasonMap, episodes);
        const auto result = mapSeriesInfo(body, context);
        // The description is fetched in the failing case alone, since a successful result has no
        // failure to ask for.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.failure().description));
        QCOMPARE(result.value().seasons, seasons);
        // Reduces the episodes to their numbers. A season with an empty list adds no key here, so
        // the expected maps leave it out as well.
        SeasonMap numbers;
        for (auto it = result.value().episodesBySeason.cbegin();
             it != result.value().episodesBySeason.cend(); ++it) {
            for (const Episode &episode : it.value())
                numbers[it.key()].append(episode.episodeNum);
        }
        QCOMPARE(numbers, episodes);
    }

    void seriesInfoFields()
    {
        // The backdrop wins over the cover for the series picture. The three episodes cover full
        // data, an empty list as info with unreadable numbers, and an entry without id or title.
        const auto result = mapSeriesInfo(
            "{'seasons':[],'info':{'name':'Dark','cover':' /c.jpg ','plot':'P','genre':'G',"
            "'releaseDate':'2017','rating':'8.7','backdrop_path':['/w.jpg']},"
            "'episodes':{'1':[{'id':'101','episode_num':'4','container_extension':'mkv',"
            "'info':{'movie_image':' /e.jpg ','plot':'EP'},'season':1},"
            "{'id':102,'title':'Piloto','info':[],'season':'x','episode_num':'uno'},"
            "{'info':{'movie_image':'https://i/e.jpg'}}]}}",
            context);
        QVERIFY(result.ok());
        const SeriesDetails &details = result.value();
        QCOMPARE(details.name, QStringLiteral("Dark"));
        QCOMPARE(details.imageUrl, QStringLiteral("http://b:80/w.jpg"));
        QCOMPARE(details.plot, QStringLiteral("P"));
        QCOMPARE(details.genre, QStringLiteral("G"));
        QCOMPARE(details.releaseDate, QStringLiteral("2017"));
        QCOMPARE(details.rating, 8.7);
        const QList<Episode> episodes = details.episodesBySeason.value(1);
        QCOMPARE(episodes.size(), 3);
        // Unreadable numbers are 1, so the third and second come before the 4th.
        QCOMPARE(episodes[2], (Episode{QStringLiteral("101"), 4, QStringLiteral("Episodio 4"),
                                       QStringLiteral("EP"), QStringLiteral("http://b:80/e.jpg"),
                                       QStringLiteral("http://b:80/series/u/p/101.mkv"), 1}));
        // Season x and number uno cannot be read and become 1. The missing extension becomes mp4,
        // and an empty list as info counts as no information.
        QCOMPARE(episodes[0],
                 (Episode{QStringLiteral("102"), 1, QStringLiteral("Piloto"), QString(), QString(),
                          QStringLiteral("http://b:80/series/u/p/102.mp4"), 1}));
        // A missing id stays empty in series episodes, so the address ends in /.mp4 where a movie
        // would have the word null.
        QCOMPARE(episodes[1], (Episode{QString(), 1, QStringLiteral("Episodio 1"), QString(),
                                       QStringLiteral("https://i/e.jpg"),
                                       QStringLiteral("http://b:80/series/u/p/.mp4"), 1}));
    }

    void seriesInfoDefaults()
    {
        // A cover without a leading slash is left as it is, unlike in the lists, where the server
        // is put before any relative path. An unreadable rating is 0 here, not the 8.5 of the
        // series list.
        const auto result = mapSeriesInfo("{'info':{'cover':'c.jpg','rating':'n/a'}}", context);
        QVERIFY(result.ok());
        QCOMPARE(result.value().name, QStringLiteral("Serie"));
        QCOMPARE(result.value().plot, QStringLiteral("Sin sinopsis disponible."));
        QCOMPARE(result.value().imageUrl, QStringLiteral("c.jpg")); // only "/" paths get the server
        QCOMPARE(result.value().rating, 0.0);
        QCOMPARE(result.value().genre, QString());
    }

    void seriesInfoFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("array answer") << QByteArray("[]") << Outcome::WrongShape;
        QTest::newRow("not JSON") << QByteArray("<html>") << Outcome::Malformed;
        // An empty list is accepted as missing info in the tests above; a list with content, like
        // a text, is malformed.
        QTest::newRow("info as a list") << QByteArray("{'info':['x']}") << Outcome::Malformed;
        QTest::newRow("info as a text") << QByteArray("{'info':''}") << Outcome::Malformed;
        QTest::newRow("episodes as a text") << QByteArray("{'episodes':'1'}") << Outcome::Malformed;
        QTest::newRow("episode not an object")
            << QByteArray("{'episodes':{'1':[1]}}") << Outcome::Malformed;
        QTest::newRow("list of non-lists")
            << QByteArray("{'episodes':[{'id':1}]}") << Outcome::Malformed;
        QTest::newRow("episode info as a text")
            << QByteArray("{'episodes':{'1':[{'info':'x'}]}}") << Outcome::Malformed;
        // Valid JSON with neither info nor episodes is not a series answer. This keeps a refused
        // account from showing up as a series without episodes, while null values for both keys
        // are still accepted.
        QTest::newRow("refused account: no series")
            << QByteArray("{'user_info':{'auth':0}}") << Outcome::WrongShape;
        QTest::newRow("empty object: no series") << QByteArray("{}") << Outcome::WrongShape;
    }
    void seriesInfoFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QCOMPARE(outcomeOf(mapSeriesInfo(body, context)), outcome);
    }

    void vodBackdrop_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("url"); // empty: nothing
        QTest::newRow("first of backdrop_path")
            << QByteArray("{'info':{'backdrop_path':[' /w1.jpg ','/w2.jpg'],'backdrop':'b'}}")
            << Outcome::Ok << QStringLiteral("http://b:80/w1.jpg");
        // A text in backdrop_path is not used here, whereas the movie list takes it as the
        // picture.
        QTest::newRow("text backdrop_path falls to backdrop")
            << QByteArray("{'info':{'backdrop_path':'x','backdrop':'https://i/b.jpg'}}")
            << Outcome::Ok << QStringLiteral("https://i/b.jpg");
        // An empty array falls through to backdrop, again unlike the movie list.
        QTest::newRow("empty array falls to backdrop")
            << QByteArray("{'info':{'backdrop_path':[],'backdrop':'b.jpg'}}") << Outcome::Ok
            << QStringLiteral("http://b:80/b.jpg");
        // The first element exists but is blank, and no backdrop follows, so the mapping succeeds
        // with nothing to show.
        QTest::newRow("blank first element")
            << QByteArray("{'info':{'backdrop_path':[' ']}}") << Outcome::Ok << QString();
        QTest::newRow("no info") << QByteArray("{'movie_data':{}}") << Outcome::Ok << QString();
        QTest::newRow("null info") << QByteArray("{'info':null}") << Outcome::Ok << QString();
        QTest::newRow("array answer") << QByteArray("[]") << Outcome::WrongShape << QString();
        QTest::newRow("empty list as info: unknown movie")
            << QByteArray("{'info':[]}") << Outcome::Ok << QString();
        QTest::newRow("info as a list")
            << QByteArray("{'info':['x']}") << Outcome::Malformed << QString();
        QTest::newRow("info as a text")
            << QByteArray("{'info':'x'}") << Outcome::Malformed << QString();
    }
    void vodBackdrop()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QFETCH(QString, url);
        const auto result = mapVodBackdrop(body, context.serverUrl);
        QCOMPARE(outcomeOf(result), outcome);
        // Treats no picture and an empty address alike, so the table can write both as an empty
        // text.
        if (result.ok())
            QCOMPARE(result.value().value_or(QString()), url);
    }

    void signIn_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("signedIn");
        // Either sign is enough: the number 1 in auth, or the status Active. This row passes on
        // auth in spite of its status, the next one on the status in spite of auth 0.
        QTest::newRow("auth 1, other status")
            << QByteArray("{'user_info':{'auth':1,'status':'Expired'}}") << Outcome::Ok << true;
        QTest::newRow("auth 0, Active")
            << QByteArray("{'user_info':{'auth':0,'status':'Active'}}") << Outcome::Ok << true;
        // The text 1 does not count as the number 1, and the status does not help, so sign-in is
        // refused.
        QTest::newRow("auth text 1, other status")
            << QByteArray("{'user_info':{'auth':'1','status':'Banned'}}") << Outcome::Ok << false;
        // The status is compared with its capital letter, so active is not accepted.
        QTest::newRow("status in other case")
            << QByteArray("{'user_info':{'status':'active'}}") << Outcome::Ok << false;
        QTest::newRow("no user_info") << QByteArray("{'server_info':{}}") << Outcome::Ok << false;
        QTest::newRow("null user_info") << QByteArray("{'user_info':null}") << Outcome::Ok << false;
        QTest::newRow("user_info as a list")
            << QByteArray("{'user_info':[]}") << Outcome::Malformed << false;
        QTest::newRow("array answer") << QByteArray("[]") << Outcome::WrongShape << false;
        QTest::newRow("html") << QByteArray("<b>") << Outcome::Malformed << false;
    }
    void signIn()
    {
        QFETCH(QByteArray, body);
        QFETCH(Outcome, outcome);
        QFETCH(bool, signedIn);
        const auto result = mapSignIn(body, QStringLiteral("pw"), QStringLiteral("http://b:80"),
                                      QStringLiteral("ana"));
        QCOMPARE(outcomeOf(result), outcome);
        // The expected answer has a meaning for readable bodies alone; for the failing rows the
        // false in the table is just a filler.
        if (result.ok())
            QCOMPARE(result.value().has_value(), signedIn);
    }

    void accountFromUserInfo_data()
    {
        QTest::addColumn<QByteArray>("userInfo");
        QTest::addColumn<QDateTime>("expDate");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("isTrial");
        QTest::addColumn<int>("activeCons");
        QTest::addColumn<int>("maxCons");
        const QDateTime none;
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(1735689600);
        // The date may be seconds in a text or a number. A missing status reads as Active, and a
        // missing connection limit as 1.
        QTest::newRow("seconds text, trial text 0, no max_connections")
            << QByteArray("'exp_date':'1735689600','is_trial':'0','active_cons':'2'") << instant
            << QStringLiteral("Active") << false << 2 << 1;
        QTest::newRow("number date, trial true, numbers as numbers")
            << QByteArray("'exp_date':1735689600,'is_trial':true,'active_cons':1,"
                          "'max_connections':3,'status':'Expired'")
            << instant << QStringLiteral("Expired") << true << 1 << 3;
        // The number 1 does not mark a trial, while true and the text 1 in the neighbouring rows
        // do. The text null is no date, and a limit that is no number falls back to 1.
        QTest::newRow("date text null, trial number 1")
            << QByteArray("'exp_date':'null','is_trial':1,'max_connections':'x'") << none
            << QStringLiteral("Active") << false << 0 << 1;
        // A date without a time means the start of that day in the local zone, which is 05:00 UTC
        // under the zone set in initTestCase(). An unreadable count of active connections is 0.
        QTest::newRow("ISO date, trial text 1")
            << QByteArray("'exp_date':'2025-01-01','is_trial':'1','active_cons':'many'")
            << QDate(2025, 1, 1).startOfDay() << QStringLiteral("Active") << true << 0 << 1;
        // The date is too large for a moment in time and the limit too large for a 32-bit int;
        // both fall back to their defaults instead of wrapping round.
        QTest::newRow("date out of range")
            << QByteArray("'exp_date':9223372036854775807,'max_connections':'99999999999'") << none
            << QStringLiteral("Active") << false << 0 << 1;
    }
    void accountFromUserInfo()
    {
        QFETCH(QByteArray, userInfo);
        QFETCH(QDateTime, expDate);
        QFETCH(QString, status);
        QFETCH(bool, isTrial);
        QFETCH(int, activeCons);
        QFETCH(int, maxCons);
        const auto result =
            mapSignIn("{'user_info':{'auth':1," + userInfo + "}}", QStringLiteral("pw"),
                      QStringLiteral("http://b:80"), QStringLiteral("ana"));
        QVERIFY(result.ok() && result.value());
        const PanelAccount &account = *result.value();
        QCOMPARE(account.serverUrl, QStringLiteral("http://b:80"));
        QCOMPARE(account.username, QStringLiteral("ana"));
        QCOMPARE(account.password, QStringLiteral("pw"));
        QCOMPARE(account.expDate, expDate);
        // The moment alone could match in any zone, so the local time form is checked as well, but
        // not for an invalid date.
        if (expDate.isValid())
            QCOMPARE(account.expDate.timeSpec(), Qt::LocalTime);
        QCOMPARE(account.status, status);
        QCOMPARE(account.isTrial, isTrial);
        QCOMPARE(account.activeCons, activeCons);
        QCOMPARE(account.maxCons, maxCons);
    }

    void expiryWarning_data()
    {
        QTest::addColumn<QByteArray>("userInfo");
        QTest::addColumn<int>("days"); // -1: no warning
        // Must be the same instant as in the test body, since the offsets of the rows are counted
        // from it.
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
        const qint64 s = now.toSecsSinceEpoch();
        auto at = [&](qint64 offsetSeconds) { return QByteArray::number(s + offsetSeconds); };
        // Days are whole ones with the rest cut off: 71 hours are 2 days. A difference of minus 6
        // hours is cut to 0 as well, so an account that has just expired still gets a warning.
        QTest::newRow("2 days 23 hours") << "'exp_date':'" + at((2 * 24 + 23) * 3600) + "'" << 2;
        QTest::newRow("4 days") << "'exp_date':" + at(4 * 86400) << -1;
        QTest::newRow("6 hours ago") << "'exp_date':" + at(-6 * 3600) << 0;
        QTest::newRow("2 days ago") << "'exp_date':" + at(-2 * 86400) << -1;
        // The upper limit of three days is included, while four days ahead and two days past give
        // no warning.
        QTest::newRow("exactly 3 days") << "'exp_date':" + at(3 * 86400) << 3;
        // A value a thousand times larger is recognised as milliseconds; read as seconds, it would
        // lie far in the future and give no warning.
        QTest::newRow("milliseconds")
            << "'exp_date':" + QByteArray::number((s + 86400) * 1000) << 1;
        // As the account page reads it: the text "null" is no date, so "expiration" stands in.
        QTest::newRow("text null uses expiration")
            << "'exp_date':'null','expiration':" + at(3600) << 0;
        // From noon on 1 March to 10:00 on 3 March is 46 hours, so one whole day is left.
        QTest::newRow("ISO with a space and an offset")
            << QByteArray("'exp_date':'2025-03-03 10:00:00+00:00'") << 1;
        QTest::newRow("ISO with a T, expired 2 hours ago")
            << QByteArray("'exp_date':'2025-03-01T10:00:00Z'") << 0;
        QTest::newRow("ISO a week ahead") << QByteArray("'exp_date':'2025-03-08T12:00:00Z'") << -1;
        QTest::newRow("absent uses expiration") << "'expiration':" + at(3600) << 0;
        QTest::newRow("null uses expiration")
            << "'exp_date':null,'expiration':'" + at(3600) + "'" << 0;
        QTest::newRow("empty") << QByteArray("'exp_date':''") << -1;
        QTest::newRow("not an integer") << QByteArray("'exp_date':'pronto'") << -1;
        // The extreme values must not overflow into a small number of days, which would look like
        // a real warning.
        QTest::newRow("huge negative") << QByteArray("'exp_date':-9223372036854775808") << -1;
        QTest::newRow("huge") << QByteArray("'exp_date':9223372036854775807") << -1;
    }
    void expiryWarning()
    {
        QFETCH(QByteArray, userInfo);
        QFETCH(int, days);
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
        const QByteArray body = "{'user_info':{'username':'ana'," + userInfo + "}}";
        const auto checked = mapAccountInfo(body, true, now);
        QVERIFY(checked.ok());
        QVERIFY(checked.value().details);
        // Turns the missing warning into -1 so that it fits the table. Zero cannot serve, as it is
        // a real warning.
        QCOMPARE(checked.value().expiryWarningDays.value_or(-1), days);
        // The same data with the check switched off must give no warning, whatever the date says.
        const auto unchecked = mapAccountInfo(body, false, now);
        QVERIFY(unchecked.ok());
        QVERIFY(!unchecked.value().expiryWarningDays);
    }

    void accountInfo()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // The array and a number just below 2^64, too large for a signed 64-bit integer, stand in
        // fields that the details do not show. They must not fail the conversion of user_info.
        const auto result =
            mapAccountInfo("{'user_info':{'username':'ana','auth':1,'exp_date':'1735689600',"
                           "'allowed_output_formats':['m3u8','ts'],'max_connections':'2','big':"
                           "18446744073709551615},"
                           "'server_info':{'url':'x'}}",
                           true, now);
        QVERIFY(result.ok());
        const AccountDetails details = *result.value().details;
        QCOMPARE(details.username, QStringLiteral("ana"));
        QCOMPARE(details.expiry.moment, QDateTime::fromSecsSinceEpoch(1735689600));
        QCOMPARE(details.maxConnections, QStringLiteral("2"));
        // Missing fields stay unset in the details, whereas sign-in fills a missing status with
        // Active.
        QVERIFY(!details.status);
        QVERIFY(!details.activeConnections);
        // Numbers are shown in decimal.
        const auto numbers =
            mapAccountInfo("{'user_info':{'username':4521,'active_cons':2}}", true, now);
        QCOMPARE(numbers.value().details->username, QStringLiteral("4521"));
        QCOMPARE(numbers.value().details->activeConnections, QStringLiteral("2"));

        // An answer without user_info is still readable, so it succeeds without details. A
        // user_info of the wrong kind is malformed, and a list as the whole answer has the wrong
        // shape.
        const auto none = mapAccountInfo("{'server_info':{}}", true, now);
        QVERIFY(none.ok());
        QVERIFY(!none.value().details);
        QVERIFY(!none.value().expiryWarningDays);
        QVERIFY(mapAccountInfo("{'user_info':'x'}", true, now).isMalformed());
        QVERIFY(mapAccountInfo("[]", true, now).isWrongShape());
    }
};

QTEST_GUILESS_MAIN(TestMapping)
#include "tst_mapping.moc"
