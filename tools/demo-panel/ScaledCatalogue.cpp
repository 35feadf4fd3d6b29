/*
 * Builds a large made-up catalogue of channels, movies and series once, in the constructor, and
 * answers panel requests from it. Each kind is kept as one ready JSON array plus an index of where
 * its rows lie, so a full list is handed out as shared bytes and a category is cut from it by
 * copying slices. Detail answers are built per request by parsing the single row they concern,
 * which keeps them in step with the lists. Season counts, episode counts and ids are computed from
 * the item's index and never stored, so the code that writes them and the code that checks them
 * must use the same formulas.
 */
#include "ScaledCatalogue.h"

#include "GeneratedTitles.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Each kind's generator starts from its own fixed seed.
constexpr quint32 kLiveSeed = 31;
constexpr quint32 kMovieSeed = 37;
constexpr quint32 kSeriesSeed = 41;

// Artwork repeats after this many items, so the image service keeps a bounded set of pictures.
constexpr int kPictures = 1024;

const QStringList kLiveTopics = {
    QStringLiteral("Deportes"),     QStringLiteral("Noticias"), QStringLiteral("Cine"),
    QStringLiteral("Fútbol"),       QStringLiteral("Música"),   QStringLiteral("Infantil"),
    QStringLiteral("Documentales"), QStringLiteral("Novelas"),  QStringLiteral("Cocina"),
    QStringLiteral("Viajes"),       QStringLiteral("Religión"), QStringLiteral("Regionales"),
    QStringLiteral("Toros"),        QStringLiteral("Motor"),    QStringLiteral("Series"),
    QStringLiteral("Eventos PPV"),
};
const QStringList kLiveRegions = {
    QStringLiteral("ES| "),  QStringLiteral("MX| "), QStringLiteral("AR| "), QStringLiteral("CO| "),
    QStringLiteral("LAT| "), QStringLiteral("US| "), QStringLiteral("CL| "), QStringLiteral("PE| "),
};
// A category's position modulo this list's size picks both its name and the genre given to its
// titles, so the two agree. Reordering entries changes both.
const QStringList kGenres = {
    QStringLiteral("Acción"),    QStringLiteral("Comedia"),      QStringLiteral("Drama"),
    QStringLiteral("Terror"),    QStringLiteral("Suspense"),     QStringLiteral("Ciencia Ficción"),
    QStringLiteral("Animación"), QStringLiteral("Documentales"), QStringLiteral("Romance"),
    QStringLiteral("Aventura"),  QStringLiteral("Fantasía"),     QStringLiteral("Crimen"),
    QStringLiteral("Bélico"),    QStringLiteral("Western"),      QStringLiteral("Musicales"),
    QStringLiteral("Familia"),   QStringLiteral("Clásicos"),     QStringLiteral("Estrenos"),
};
const QStringList kVodRegions = {
    QStringLiteral("ES| "),   QStringLiteral("LAT| "), QStringLiteral("4K| "),
    QStringLiteral("VOSE| "), QStringLiteral("EN| "),  QStringLiteral("MULTI| "),
};

// Names run through every topic in every region, then again numbered: "MX| Cine 2".
QString categoryName(int index, const QString &lead, const QStringList &topics,
                     const QStringList &regions)
{
    // With 16 topics and 8 regions a round is 128 names. Index 146 is in round 1, its region is
    // 146 / 16 % 8 = 1 and its topic 146 % 16 = 2, which gives "MX| Cine 2".
    const int round = index / int(topics.size() * regions.size());
    QString name = regions.at(index / topics.size() % regions.size()) + lead +
                   topics.at(index % topics.size());
    if (round > 0)
        name += u' ' + QString::number(round + 1);
    return name;
}

QByteArray quoted(const QString &text)
{
    QByteArray out = text.toUtf8();
    // Backslashes go first; the other way round, the ones put before quotes would be doubled.
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// When an item was added: a time between 2017 and 2026.
QByteArray added(QRandomGenerator &random)
{
    return number(1500000000 + random.bounded(280000000));
}

// The rating keys: out of ten as a number or a text (as panels vary), and out of five.
QByteArray ratings(int index, QRandomGenerator &random)
{
    // Runs from 20 to 95, so ratings lie between 2.0 and 9.5. A draw of 73 tenths gives 7.3 out of
    // ten and 3.65 out of five; odd rows carry the first as text.
    const int tenths = 20 + int(random.bounded(76));
    const QByteArray value = QByteArray::number(tenths / 10.0, 'f', 1);
    return ",\"rating\":" + (index % 2 ? '"' + value + '"' : value) +
           ",\"rating_5based\":" + QByteArray::number(tenths / 20.0);
}

// One to three seasons, from the index alone, so the plot text, the series details and the episode
// check agree without storing anything. Index 5 has three.
int seasonsOf(int seriesIndex)
{
    return 1 + seriesIndex % 3;
}

// Three to six episodes. Episode ids give season and episode one decimal digit each, so neither
// this nor seasonsOf() may go above 9. Series 5, season 2 has 3 + 7 % 4 = 6.
int episodesOf(int seriesIndex, int season)
{
    return 3 + (seriesIndex + season) % 4;
}

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// One kind's categories and rows as finished JSON. It is filled in two steps: the constructor
// writes the categories, and generate() must then run once before `whole` or the rows are used.
struct ScaledCatalogue::List
{
    struct Row
    {
        // Byte position in `whole`. 32 bits keep the index small but require the whole answer to
        // stay below 4 GiB.
        quint32 offset;
        quint32 length;
        // Zero-based position among the categories, not the id sent to clients; categoryId() turns
        // it into that.
        int category;
    };

    int firstCategoryId = 0;
    int categoryCount = 0;
    // Both answers are shared and constant, so requests can hand out the same bytes without
    // copying them.
    Bytes categories;
    Bytes whole;
    std::vector<Row> rows;

    List(int firstId, int count, const QString &lead, const QStringList &topics,
         const QStringList &regions)
        : firstCategoryId(firstId)
        , categoryCount(count)
    {
        QJsonArray out;
        for (int c = 0; c < count; ++c)
            out.append(QJsonObject{{"category_id", QString::number(firstId + c)},
                                   {"category_name", categoryName(c, lead, topics, regions)},
                                   {"parent_id", 0}});
        categories =
            std::make_shared<const QByteArray>(QJsonDocument(out).toJson(QJsonDocument::Compact));
    }

    // A few categories hold most items, as on real panels, yet every one can hold some.
    int pickCategory(QRandomGenerator &random) const
    {
        // Half of the draws are even, and half multiply two draws, which leans towards low
        // positions: 50 and 30 out of 100 give 15. The product alone can't reach the last category
        // (with three, 2 * 2 / 3 is 1), so the even half is what lets it hold items.
        const int n = categoryCount;
        return random.bounded(2) ? int(random.bounded(n))
                                 : int(random.bounded(n)) * int(random.bounded(n)) / n;
    }

    QByteArray categoryId(int category) const { return number(firstCategoryId + category); }

    // Builds the whole answer from `count` rows: `fields` writes item i's keys but its category's
    // from its title, drawing what varies from `random`.
    template<typename Fields>
    void generate(int count, GeneratedTitles::Kind kind, quint32 seed, qsizetype rowBytes,
                  Fields fields)
    {
        // The fixed seed makes the draws repeat from one run to the next. All rows share this
        // generator, so one more or one fewer draw in a row changes the rows after it.
        QRandomGenerator random(seed);
        GeneratedTitles titles(kind, seed);
        QByteArray answer = "[";
        // `rowBytes` is only an estimate: too low costs a reallocation, and what is left over is
        // given back by squeeze() at the end.
        answer.reserve(count * rowBytes);
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const int category = pickCategory(random);
            const QByteArray id = categoryId(category);
            if (i > 0)
                answer += ',';
            // Taken after the comma, so that the slice is one complete JSON object, which row()
            // can parse and categoryList() can join with its own commas.
            const qsizetype start = answer.size();
            // `fields` returns bare keys and values, with no braces and no comma at either end.
            // The category is written once as text and once as a number in an array.
            answer += '{' + fields(i, titles.next(), category, random) + ",\"category_id\":\"" +
                      id + "\",\"category_ids\":[" + id + "]}";
            rows.push_back({quint32(start), quint32(answer.size() - start), category});
        }
        answer += ']';
        answer.squeeze();
        whole = std::make_shared<const QByteArray>(std::move(answer));
    }

    // Parses just this row's slice, not the whole list. The index must be in range, since at()
    // throws otherwise; vodInfo() and seriesInfo() check it first.
    QJsonObject row(qsizetype index) const
    {
        const Row &at = rows.at(size_t(index));
        return QJsonDocument::fromJson(whole->mid(at.offset, at.length)).object();
    }
};

// Takes either the word for the full size or a factor applied to it: "0.5" halves the three
// counts. Text that isn't a number, zero, negative factors and those above 10 give no size.
std::optional<ScaledCatalogue::Size> ScaledCatalogue::parse(const QString &text)
{
    if (text == QLatin1String("provider"))
        return providerSize;
    bool ok = false;
    const double factor = text.toDouble(&ok);
    // Written as !(factor > 0) so that NaN, which fails every comparison, is turned down too.
    if (!ok || !(factor > 0) || factor > 10)
        return std::nullopt;
    const auto scaled = [factor](int count) {
        // A very small factor still leaves one item of each kind.
        return std::max(1, int(std::lround(count * factor)));
    };
    return Size{scaled(providerSize.channels), scaled(providerSize.movies),
                scaled(providerSize.series)};
}

// The initialisers create the three lists with their categories, and the body then fills in the
// rows. Category counts follow the size within limits: 30000 movies give 30000 / 1500 = 20, and a
// tiny catalogue still gets 3. The upper limits keep the id ranges apart: live ends at 250, movies
// run from 1001 to 1200 and series from 2001 to 2160.
ScaledCatalogue::ScaledCatalogue(const QString &baseUrl, Size size)
    : m_base(baseUrl)
    , m_size(size)
    , m_live(std::make_unique<List>(1, std::clamp(size.channels / 80, 3, 250), QString(),
                                    kLiveTopics, kLiveRegions))
    , m_movies(std::make_unique<List>(1001, std::clamp(size.movies / 1500, 3, 200), QString(),
                                      kGenres, kVodRegions))
    , m_series(std::make_unique<List>(2001, std::clamp(size.series / 600, 3, 160),
                                      QStringLiteral("Series "), kGenres, kVodRegions))
{
    const QByteArray base = m_base.toUtf8();

    // Capturing `base` by reference is fine because generate() calls the lambda only while it runs
    // and doesn't keep it.
    m_live->generate(size.channels, GeneratedTitles::Channel, kLiveSeed, 300,
                     [&base](int i, const QString &title, int, QRandomGenerator &random) {
                         const QByteArray picture = number(i % kPictures);
                         QByteArray icon;
                         // In each group of four, rows 0 and 3 get a full URL, row 1 a path from
                         // the server's root and row 2 an empty text, so a client meets each form.
                         switch (i % 4) {
                         case 1:
                             icon = "\"/images/ch" + picture + ".png\"";
                             break;
                         case 2:
                             icon = "\"\"";
                             break;
                         default:
                             icon = '"' + base + "/seed/ch" + picture + "/400/400\"";
                             break;
                         }
                         return "\"num\":" + number(i + 1) + ",\"name\":" + quoted(title) +
                                ",\"stream_type\":\"live\",\"stream_id\":" +
                                number(firstChannelId + i) + ",\"stream_icon\":" + icon +
                                ",\"epg_channel_id\":null,\"added\":\"" + added(random) +
                                "\",\"is_adult\":0,\"custom_sid\":\"\",\"tv_archive\":0,"
                                "\"direct_source\":\"\",\"tv_archive_duration\":0";
                     });

    m_movies->generate(
        size.movies, GeneratedTitles::Movie, kMovieSeed, 360,
        [&base](int i, const QString &title, int, QRandomGenerator &random) {
            const QByteArray picture = number(i % kPictures);
            QByteArray art;
            // Even rows get a full URL; of the odd ones, 1 has a rooted path, 3 a path without the
            // leading slash and 5 an empty text. vodInfo() tells these apart by the leading
            // "http".
            switch (i % 6) {
            case 1:
                art = "\"/images/poster_" + picture + ".jpg\"";
                break;
            case 3:
                art = "\"images/poster_" + picture + ".jpg\"";
                break;
            case 5:
                art = "\"\"";
                break;
            default:
                art = '"' + base + "/seed/vod" + picture + "/300/450\"";
                break;
            }
            // The backdrop varies on its own cycle of four: an array with one URL, an empty array,
            // a bare text, or no key at all. Together with the poster cycle of six, the
            // combinations repeat every 12 rows.
            switch (i % 4) {
            case 0:
                art += ",\"backdrop_path\":[\"" + base + "/seed/bd_vod" + picture + "/1280/720\"]";
                break;
            case 1:
                art += ",\"backdrop_path\":[]";
                break;
            case 2:
                art += ",\"backdrop_path\":\"/images/bd_" + picture + ".jpg\"";
                break;
            default:
                break;
            }
            return "\"num\":" + number(i + 1) + ",\"name\":" + quoted(title) +
                   ",\"stream_type\":\"movie\",\"stream_id\":" + number(firstMovieId + i) +
                   ",\"stream_icon\":" + art + ratings(i, random) + ",\"added\":\"" +
                   added(random) +
                   "\",\"is_adult\":\"0\",\"container_extension\":\"mp4\",\"custom_sid\":null,"
                   "\"direct_source\":\"\"";
        });

    m_series->generate(
        size.series, GeneratedTitles::Series, kSeriesSeed, 520,
        [&base](int i, const QString &title, int category, QRandomGenerator &random) {
            const QByteArray picture = number(i % kPictures);
            // The day stops at 28, so the date exists in any month. Padding gives the two-digit
            // form, as in 1994-03-07.
            const QByteArray date = number(1990 + random.bounded(36)) + '-' +
                                    number(1 + random.bounded(12)).rightJustified(2, '0') + '-' +
                                    number(1 + random.bounded(28)).rightJustified(2, '0');
            // Row 1 of each three has a rooted path, the others a full URL; seriesInfo() passes
            // the value on as it is.
            const QByteArray cover = i % 3 == 1 ? "/images/series_" + picture + ".jpg"
                                                : base + "/seed/series" + picture + "/300/450";
            const QByteArray backdrop =
                i % 4 == 3 ? QByteArray("[]")
                           : "[\"" + base + "/seed/bd_series" + picture + "/1280/720\"]";
            return "\"num\":" + number(i + 1) + ",\"name\":" + quoted(title) +
                   ",\"series_id\":" + number(firstSeriesId + i) + ",\"cover\":\"" + cover +
                   "\",\"plot\":" +
                   quoted(QStringLiteral("Una serie de demostración con %1 temporadas.")
                              .arg(seasonsOf(i))) +
                   ",\"cast\":\"Reparto de demostración\",\"director\":\"Dirección de "
                   "demostración\",\"genre\":" +
                   quoted(kGenres.at(category % kGenres.size())) + ",\"releaseDate\":\"" + date +
                   "\",\"last_modified\":\"" + added(random) + '"' + ratings(i, random) +
                   ",\"backdrop_path\":" + backdrop +
                   ",\"youtube_trailer\":\"\",\"episode_run_time\":\"0\"";
        });
}

// Defined here because the unique_ptr members need the complete List type to delete it.
ScaledCatalogue::~ScaledCatalogue() = default;

// Category and full-list answers share stored bytes, while a single category's list and the
// details are built for each call. `categoryId` matters only to the three list actions and `id`
// only to the two info actions. An action not named here gives null, which callers must check for.
ScaledCatalogue::Bytes ScaledCatalogue::answer(const QString &action, const QString &categoryId,
                                               const QString &id) const
{
    if (action == QLatin1String("get_live_categories"))
        return m_live->categories;
    if (action == QLatin1String("get_vod_categories"))
        return m_movies->categories;
    if (action == QLatin1String("get_series_categories"))
        return m_series->categories;
    if (action == QLatin1String("get_live_streams"))
        return categoryList(*m_live, categoryId);
    if (action == QLatin1String("get_vod_streams"))
        return categoryList(*m_movies, categoryId);
    if (action == QLatin1String("get_series"))
        return categoryList(*m_series, categoryId);
    if (action == QLatin1String("get_vod_info"))
        return std::make_shared<const QByteArray>(vodInfo(id));
    if (action == QLatin1String("get_series_info"))
        return std::make_shared<const QByteArray>(seriesInfo(id));
    return nullptr;
}

// Spreads the channels over the clips in turn: index 7 with 3 clips plays clip 1. Ids outside the
// catalogue give -1, and `clips` must not be zero.
int ScaledCatalogue::channelClip(int streamId, int clips) const
{
    const int index = streamId - firstChannelId;
    return index >= 0 && index < m_size.channels ? index % clips : -1;
}

bool ScaledCatalogue::isMovie(int streamId) const
{
    const int index = streamId - firstMovieId;
    return index >= 0 && index < m_size.movies;
}

// Takes apart the ids that seriesInfo() puts together. A relative id of 523 is series index 5,
// season 2, episode 3, which passes because that series has 3 seasons and that season 6 episodes.
bool ScaledCatalogue::isEpisode(int episodeId) const
{
    const int relative = episodeId - firstEpisodeId;
    const int seriesIndex = relative / 100;
    const int season = relative % 100 / 10;
    const int episode = relative % 10;
    // Integer division rounds towards zero, so an id slightly below the range would also come out
    // as series 0; the first test rejects it.
    return relative > 0 && seriesIndex < m_size.series && season >= 1 &&
           season <= seasonsOf(seriesIndex) && episode >= 1 &&
           episode <= episodesOf(seriesIndex, season);
}

// Cut from the whole list on each request: a category is small next to the whole list, and
// keeping every category's answer would double what the panel holds.
ScaledCatalogue::Bytes ScaledCatalogue::categoryList(const List &list,
                                                     const QString &categoryId) const
{
    // No category means the complete list, handed out without a copy.
    if (categoryId.isEmpty())
        return list.whole;
    bool ok = false;
    // Movie category "1003" becomes position 2. Text that isn't a number and ids outside this list
    // skip the loop, so the answer is an empty array.
    const int category = categoryId.toInt(&ok) - list.firstCategoryId;
    QByteArray out = "[";
    if (ok && category >= 0 && category < list.categoryCount) {
        for (const List::Row &row : list.rows) {
            if (row.category != category)
                continue;
            // Anything beyond the opening bracket means a row has been written already, so a comma
            // is due.
            if (out.size() > 1)
                out += ',';
            out.append(list.whole->constData() + row.offset, row.length);
        }
    }
    out += ']';
    return std::make_shared<const QByteArray>(std::move(out));
}

QByteArray ScaledCatalogue::vodInfo(const QString &vodId) const
{
    bool ok = false;
    // toInt() gives 0 for bad text, so `ok` is what tells that apart from a real number.
    const int index = vodId.toInt(&ok) - firstMovieId;
    if (!ok || index < 0 || index >= m_size.movies)
        return "[]"; // panels answer an unknown id with an empty array
    // Title, date, rating and category come from the row that the list sent, so the details can't
    // disagree with it.
    const QJsonObject row = m_movies->row(index);
    const QString title = row.value("name").toString();
    const QString icon = row.value("stream_icon").toString();
    // Odd movies play the long clip (see the media route).
    const bool longClip = index % 2;
    // Unlike the list, this answer has one form for artwork: a poster that isn't a full URL is
    // replaced by a generated one, and a backdrop that is a text or absent becomes an empty array.
    // The rating keeps the row's type, number or text. The genre comes from the numeric category
    // id, so id 1003 is position 2, "Drama".
    const QJsonObject info{
        {"name", title},
        {"o_name", title},
        {"movie_image",
         icon.startsWith(QLatin1String("http"))
             ? icon
             : m_base + QStringLiteral("/seed/vod%1/300/450").arg(index % kPictures)},
        {"releasedate",
         QDateTime::fromSecsSinceEpoch(row.value("added").toString().toLongLong(), Qt::UTC)
             .toString(QStringLiteral("yyyy-MM-dd"))},
        {"director", "Dirección de demostración"},
        {"cast", "Reparto de demostración"},
        {"plot", "Una película de demostración servida por el panel local."},
        {"genre", kGenres.at((row.value("category_ids").toArray().at(0).toInt() -
                              m_movies->firstCategoryId) %
                             kGenres.size())},
        {"duration_secs", longClip ? 420 : 20},
        {"duration", longClip ? "00:07:00" : "00:00:20"},
        {"rating", row.value("rating")},
        {"backdrop_path",
         row.value("backdrop_path").isArray() ? row.value("backdrop_path") : QJsonArray{}},
    };
    const QJsonObject movieData{{"stream_id", row.value("stream_id")},
                                {"name", title},
                                {"added", row.value("added")},
                                {"category_id", row.value("category_id")},
                                {"container_extension", "mp4"},
                                {"custom_sid", ""},
                                {"direct_source", ""}};
    return toJson(QJsonObject{{"info", info}, {"movie_data", movieData}});
}

// Seasons and episodes are worked out from the series' index, and the rest is copied from its list
// row. An id that is unknown or not a number gives an empty array, as in vodInfo().
QByteArray ScaledCatalogue::seriesInfo(const QString &seriesId) const
{
    bool ok = false;
    const int id = seriesId.toInt(&ok);
    const int index = id - firstSeriesId;
    if (!ok || index < 0 || index >= m_size.series)
        return "[]";
    const QJsonObject row = m_series->row(index);
    const QString title = row.value("name").toString();

    QJsonArray seasons;
    // Keyed by season number as text ("1", "2"), while `seasons` is a plain array in the same
    // order.
    QJsonObject episodes;
    for (int s = 1; s <= seasonsOf(index); ++s) {
        seasons.append(QJsonObject{
            {"season_number", s},
            {"name", QStringLiteral("Temporada %1").arg(s)},
            {"episode_count", episodesOf(index, s)},
            {"cover",
             m_base + QStringLiteral("/seed/season%1_%2/300/450").arg(index % kPictures).arg(s)}});
        QJsonArray list;
        for (int e = 1; e <= episodesOf(index, s); ++e) {
            // Series index 5, season 2, episode 3 gives firstEpisodeId + 523. isEpisode() reverses
            // this sum, so the two must change together.
            const int episodeId = firstEpisodeId + index * 100 + s * 10 + e;
            list.append(QJsonObject{
                {"id", QString::number(episodeId)},
                {"episode_num", e},
                {"title", QStringLiteral("%1 - T%2 E%3").arg(title).arg(s).arg(e)},
                {"container_extension", "mp4"},
                {"custom_sid", ""},
                {"added", row.value("last_modified")},
                {"season", s},
                {"direct_source", ""},
                {"info",
                 QJsonObject{
                     {"movie_image", m_base + QStringLiteral("/seed/ep%1/640/360")
                                                  .arg((index * 31 + s * 7 + e) % kPictures)},
                     {"plot", QStringLiteral("Episodio %1 de la temporada %2.").arg(e).arg(s)},
                     {"duration_secs", 20},
                     {"duration", "00:00:20"}}},
            });
        }
        // Inserted once the season's episodes are complete, since the object stores the array as
        // it is at this point.
        episodes.insert(QString::number(s), list);
    }
    // Values go over in the form the list has them, so the cover may be a rooted path and the
    // rating a text.
    QJsonObject info{
        {"name", title},
        {"cover", row.value("cover")},
        {"plot", row.value("plot")},
        {"genre", row.value("genre")},
        {"releaseDate", row.value("releaseDate")},
        {"rating", row.value("rating")},
        {"backdrop_path", row.value("backdrop_path")},
    };
    return toJson(QJsonObject{{"seasons", seasons}, {"info", info}, {"episodes", episodes}});
}
