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
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// A rating in tenths as panels write it: a number or a text, out of ten.
QByteArray rating(int tenths, bool asText)
{
    const QByteArray value = QByteArray::number(tenths / 10.0, 'f', 1);
    return asText ? '"' + value + '"' : value;
}

int seasonsOf(int seriesIndex)
{
    return 1 + seriesIndex % 3;
}

int episodesOf(int seriesIndex, int season)
{
    return 3 + (seriesIndex + season) % 4;
}

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

struct ScaledCatalogue::List
{
    struct Row
    {
        quint32 offset;
        quint32 length;
        int category;
    };

    int firstCategoryId = 0;
    int categoryCount = 0;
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
        const int n = categoryCount;
        return random.bounded(2) ? int(random.bounded(n))
                                 : int(random.bounded(n)) * int(random.bounded(n)) / n;
    }

    QByteArray categoryId(int category) const { return number(firstCategoryId + category); }

    // Opens the row of an item; its category keys close it.
    void append(QByteArray &answer, int category, const QByteArray &fields)
    {
        if (!rows.empty())
            answer += ',';
        const qsizetype start = answer.size();
        const QByteArray id = categoryId(category);
        answer += '{' + fields + ",\"category_id\":\"" + id + "\",\"category_ids\":[" + id + "]}";
        rows.push_back({quint32(start), quint32(answer.size() - start), category});
    }

    void finish(QByteArray &answer)
    {
        answer += ']';
        answer.squeeze();
        whole = std::make_shared<const QByteArray>(std::move(answer));
    }

    QJsonObject row(qsizetype index) const
    {
        const Row &at = rows.at(size_t(index));
        return QJsonDocument::fromJson(whole->mid(at.offset, at.length)).object();
    }
};

std::optional<ScaledCatalogue::Size> ScaledCatalogue::parse(const QString &text)
{
    if (text == QLatin1String("provider"))
        return providerSize;
    bool ok = false;
    const double factor = text.toDouble(&ok);
    if (!ok || !(factor > 0) || factor > 10)
        return std::nullopt;
    const auto scaled = [factor](int count) {
        return std::max(1, int(std::lround(count * factor)));
    };
    return Size{scaled(providerSize.channels), scaled(providerSize.movies),
                scaled(providerSize.series)};
}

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

    QRandomGenerator random(kLiveSeed);
    GeneratedTitles channelTitles(GeneratedTitles::Channel, kLiveSeed);
    QByteArray answer = "[";
    answer.reserve(qsizetype(size.channels) * 400);
    for (int i = 0; i < size.channels; ++i) {
        const QByteArray id = number(firstChannelId + i);
        const QByteArray picture = number(i % kPictures);
        QByteArray icon;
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
        const QByteArray fields =
            "\"num\":" + number(i + 1) + ",\"name\":" + quoted(channelTitles.next()) +
            ",\"stream_type\":\"live\",\"stream_id\":" + id + ",\"stream_icon\":" + icon +
            ",\"epg_channel_id\":null,\"added\":\"" +
            number(1500000000 + random.bounded(280000000)) +
            "\",\"is_adult\":0,\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\","
            "\"tv_archive_duration\":0";
        m_live->append(answer, m_live->pickCategory(random), fields);
    }
    m_live->finish(answer);

    random.seed(kMovieSeed);
    GeneratedTitles movieTitles(GeneratedTitles::Movie, kMovieSeed);
    answer = "[";
    answer.reserve(qsizetype(size.movies) * 450);
    for (int i = 0; i < size.movies; ++i) {
        const QByteArray id = number(firstMovieId + i);
        const QByteArray picture = number(i % kPictures);
        QByteArray art;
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
        const int tenths = 20 + int(random.bounded(76));
        const QByteArray fields =
            "\"num\":" + number(i + 1) + ",\"name\":" + quoted(movieTitles.next()) +
            ",\"stream_type\":\"movie\",\"stream_id\":" + id + ",\"stream_icon\":" + art +
            ",\"rating\":" + rating(tenths, i % 2) +
            ",\"rating_5based\":" + QByteArray::number(tenths / 20.0) + ",\"added\":\"" +
            number(1500000000 + random.bounded(280000000)) +
            "\",\"is_adult\":\"0\",\"container_extension\":\"mp4\",\"custom_sid\":null,"
            "\"direct_source\":\"\"";
        m_movies->append(answer, m_movies->pickCategory(random), fields);
    }
    m_movies->finish(answer);

    random.seed(kSeriesSeed);
    GeneratedTitles seriesTitles(GeneratedTitles::Series, kSeriesSeed);
    answer = "[";
    answer.reserve(qsizetype(size.series) * 600);
    for (int i = 0; i < size.series; ++i) {
        const QByteArray picture = number(i % kPictures);
        const int category = m_series->pickCategory(random);
        const int tenths = 20 + int(random.bounded(76));
        const int year = 1990 + int(random.bounded(36));
        const QByteArray date =
            number(year) + '-' + QByteArray::number(1 + random.bounded(12)).rightJustified(2, '0') +
            '-' + QByteArray::number(1 + random.bounded(28)).rightJustified(2, '0');
        const QByteArray cover = i % 3 == 1 ? "/images/series_" + picture + ".jpg"
                                            : base + "/seed/series" + picture + "/300/450";
        const QByteArray backdrop =
            i % 4 == 3 ? QByteArray("[]")
                       : "[\"" + base + "/seed/bd_series" + picture + "/1280/720\"]";
        const QByteArray fields =
            "\"num\":" + number(i + 1) + ",\"name\":" + quoted(seriesTitles.next()) +
            ",\"series_id\":" + number(firstSeriesId + i) + ",\"cover\":\"" + cover +
            "\",\"plot\":" +
            quoted(
                QStringLiteral("Una serie de demostración con %1 temporadas.").arg(seasonsOf(i))) +
            ",\"cast\":\"Reparto de demostración\",\"director\":\"Dirección de demostración\","
            "\"genre\":" +
            quoted(kGenres.at(category % kGenres.size())) + ",\"releaseDate\":\"" + date +
            "\",\"last_modified\":\"" + number(1500000000 + random.bounded(280000000)) +
            "\",\"rating\":" + rating(tenths, i % 2) +
            ",\"rating_5based\":" + QByteArray::number(tenths / 20.0) +
            ",\"backdrop_path\":" + backdrop +
            ",\"youtube_trailer\":\"\",\"episode_run_time\":\"0\"";
        m_series->append(answer, category, fields);
    }
    m_series->finish(answer);
}

ScaledCatalogue::~ScaledCatalogue() = default;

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

bool ScaledCatalogue::isEpisode(int episodeId) const
{
    const int relative = episodeId - firstEpisodeId;
    const int seriesIndex = relative / 100;
    const int season = relative % 100 / 10;
    const int episode = relative % 10;
    return relative > 0 && seriesIndex < m_size.series && season >= 1 &&
           season <= seasonsOf(seriesIndex) && episode >= 1 &&
           episode <= episodesOf(seriesIndex, season);
}

// Cut from the whole list on each request: a category is small next to the whole list, and
// keeping every category's answer would double what the panel holds.
ScaledCatalogue::Bytes ScaledCatalogue::categoryList(const List &list,
                                                     const QString &categoryId) const
{
    if (categoryId.isEmpty())
        return list.whole;
    bool ok = false;
    const int category = categoryId.toInt(&ok) - list.firstCategoryId;
    QByteArray out = "[";
    if (ok && category >= 0 && category < list.categoryCount) {
        for (const List::Row &row : list.rows) {
            if (row.category != category)
                continue;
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
    const int index = vodId.toInt(&ok) - firstMovieId;
    if (!ok || index < 0 || index >= m_size.movies)
        return "[]"; // panels answer an unknown id with an empty array
    const QJsonObject row = m_movies->row(index);
    const QString title = row.value("name").toString();
    const QString icon = row.value("stream_icon").toString();
    // Odd movies play the long clip (see the media route).
    const bool longClip = index % 2;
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
        {"genre", kGenres.at(row.value("category_ids").toArray().at(0).toInt() % kGenres.size())},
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
                     {"movie_image", m_base + QStringLiteral("/seed/ep%1_%2_%3/640/360")
                                                  .arg(index % kPictures)
                                                  .arg(s)
                                                  .arg(e)},
                     {"plot", QStringLiteral("Episodio %1 de la temporada %2.").arg(e).arg(s)},
                     {"duration_secs", 20},
                     {"duration", "00:00:20"}}},
            });
        }
        episodes.insert(QString::number(s), list);
    }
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
