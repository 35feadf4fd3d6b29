/*
 * Builds the JSON answers of a demo panel from fixed tables and index arithmetic, so the same
 * index gives the same item in a list and in its details. Ids are a base number plus a table
 * index, and the detail methods subtract the base again to find the item. Field types, image
 * addresses and absent keys vary by the index modulo small numbers, which gives a client many
 * shapes of answer to cope with. The object itself holds just the base address; the current time
 * is passed in by the caller where an answer depends on it.
 */
#include "DemoCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <array>

namespace {

// A category owns a run of consecutive channel indexes, and its position in the table decides
// where the run starts. With the counts below, the runs start at 0, 8, 18, 26 and 33. Changing a
// count or the order moves every later run, so channelNames and eventTable must change with it.
struct LiveCategory
{
    const char *id;
    const char *name;
    int channels;
};

// 40 channels in all; the third category holds the events.
constexpr std::array<LiveCategory, 5> liveCategoryTable{{
    {"1", "Noticias", 8},
    {"2", "Deportes", 10},
    {"3", "EVENTOS PPV", 8},
    {"4", "Infantil", 7},
    {"5", "Música", 7},
}};

// Indexed by channel index across the categories, 40 entries in table order. The eight blanks fill
// indexes 18 to 25, so that the names after them stay in line with their category.
const char *const channelNames[] = {
    // Noticias
    "Canal 24 Noticias",
    "Info Directo",
    "Noticias Mundo",
    "Economía Hoy",
    "Tiempo y Clima",
    "Noticias Regionales",
    "Debate Abierto",
    "Última Hora",
    // Deportes
    "Deportes 1",
    "Deportes 2",
    "Fútbol Total",
    "Tenis TV",
    "Motor Directo",
    "Baloncesto Más",
    "Ciclismo TV",
    "Atletismo",
    "Deportes Extremos",
    "Rugby Demo",
    // EVENTOS PPV: names made at request time
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // Infantil
    "Dibujos",
    "Peques TV",
    "Aventuras Kids",
    "Ciencia Junior",
    "Cuentos",
    "Animales",
    "Juegos",
    // Música
    "Éxitos",
    "Rock Clásico",
    "Latina",
    "Jazz Nocturno",
    "Electrónica",
    "Flamenco",
    "Clásica",
};

// One row for each channel of the third live category, looked up by the channel's place within
// that category. A negative offset means that the event has already begun. eventTime turns the
// offset and the style into the text that replaces %1.
struct EventChannel
{
    const char *pattern; // %1 is the start time
    int minutesFromNow;
    int style; // 0 "20:45", 1 "8:45pm", 2 "20h45", 3 "8:45 PM"
};

// Some start within the next half hour or began a few minutes ago, some do not.
constexpr std::array<EventChannel, 8> eventTable{{
    {"Partido %1 - Liga Demo", 12, 0},
    {"Boxeo Estelar %1", 3, 1},
    {"Final de Copa %1", 27, 2},
    {"Gran Premio %1", -8, 3},
    {"Previa %1 - Clásico", 18, 0},
    {"Torneo de Tenis %1", -25, 0},
    {"Velada de Lucha %1", 44, 1},
    {"Maratón %1", 150, 2},
}};

// Joined with movieEnds by movieTitle, which uses the array sizes 12 and 5 as plain numbers;
// adding an entry to either means changing them there too.
const char *const movieStarts[] = {"La Ciudad",   "El Río",    "La Noche",    "El Faro",
                                   "La Tormenta", "El Jardín", "La Frontera", "El Espejo",
                                   "La Isla",     "El Tren",   "La Montaña",  "El Silencio"};
const char *const movieEnds[] = {" del Norte", " sin Nombre", " de Medianoche", " en Llamas",
                                 " de Papel"};

// Used for movies and series alike. No item count is needed, because items are dealt out in turn
// by index modulo the table size.
struct VodCategory
{
    const char *id;
    const char *name;
};
// Movie i belongs to row i % 5, written as a number in vodStreams and vodInfo, so the size of this
// table and those expressions must stay equal.
constexpr std::array<VodCategory, 5> vodCategoryTable{{
    {"10", "Acción"},
    {"11", "Comedia"},
    {"12", "Drama"},
    {"13", "Ciencia Ficción"},
    {"14", "Documentales"},
}};

// Series i belongs to row i % 3. seasonsOf uses the same remainder, so a category also fixes the
// season count: one for "20", two for "21", three for "22".
constexpr std::array<VodCategory, 3> seriesCategoryTable{{
    {"20", "Series Drama"},
    {"21", "Series Comedia"},
    {"22", "Misterio"},
}};

// Indexed directly by series index without wrapping, so it needs at least seriesCount entries.
const char *const seriesNames[] = {"Crónicas del Puerto",
                                   "La Última Guardia",
                                   "Vecinos",
                                   "Código Sur",
                                   "El Archivo",
                                   "Mareas",
                                   "Los Herederos",
                                   "Plaza Central",
                                   "Horizonte",
                                   "Sombras del Valle",
                                   "Linaje",
                                   "La Brújula"};

const char *const genres[] = {"Drama", "Comedia", "Acción, Aventura", "Misterio", "Documental"};

// Writes compact text. A value that is neither an array nor an object comes out as {}, since
// toObject() gives an empty object for it.
QByteArray toJson(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Writes one moment in the ways channel names spell it. 20:45 becomes "20:45", "8:45pm", "20h45"
// or "8:45 PM" for styles 0 to 3; an unknown style falls back to the first form.
QString eventTime(const QDateTime &at, int style)
{
    const int hour = at.time().hour();
    const int minute = at.time().minute();
    // Midnight and noon both read 12 on a twelve-hour clock: 0 gives 12, 12 gives 12 and 20 gives
    // 8.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const QString mm = QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    switch (style) {
    case 1:
        return QStringLiteral("%1:%2%3").arg(hour12).arg(mm, hour < 12 ? QStringLiteral("am")
                                                                       : QStringLiteral("pm"));
    case 2:
        return QStringLiteral("%1h%2").arg(hour, 2, 10, QLatin1Char('0')).arg(mm);
    case 3:
        return QStringLiteral("%1:%2 %3")
            .arg(hour12)
            .arg(mm, hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    default:
        return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(mm);
    }
}

// Adds up the category sizes until the index falls inside a run. Index 18 is not below 8 nor below
// 18, but is below 26, so the answer is 2. An index past the last channel gives 0, so callers must
// stay within the table.
int categoryIndexOfChannel(int index)
{
    int first = 0;
    for (int c = 0; c < int(liveCategoryTable.size()); ++c) {
        if (index < first + liveCategoryTable[c].channels)
            return c;
        first += liveCategoryTable[c].channels;
    }
    return 0;
}

// Sums the sizes of the categories before this one: for 2 that is 8 + 10 = 18.
int firstChannelOfCategory(int category)
{
    int first = 0;
    for (int c = 0; c < category; ++c)
        first += liveCategoryTable[c].channels;
    return first;
}

// The start changes with each index and the end after every twelve: 13 gives start 1 and end 1,
// "El Río sin Nombre". Titles are distinct for indexes 0 to 59 and then repeat. The ends carry
// their own leading space.
QString movieTitle(int index)
{
    return QString::fromUtf8(movieStarts[index % 12]) +
           QString::fromUtf8(movieEnds[index / 12 % 5]);
}

// One to three seasons. The season lists, the plot text and the check in isEpisode all rely on
// this one formula.
int seasonsOf(int seriesIndex)
{
    return 1 + seriesIndex % 3;
}

// Three to six episodes: series 11, season 3 has 3 + 14 % 4 = 5. Staying below ten lets an episode
// take a single digit in its id.
int episodesOf(int seriesIndex, int season)
{
    return 3 + (seriesIndex + season) % 4;
}

// Packs the three numbers into decimal digits: series 11, season 3, episode 4 gives 30000 + 1100 +
// 30 + 4 = 31134. Seasons and episodes each fit one digit, so no two episodes share an id.
// isEpisode undoes this packing, so the two must change together.
int episodeId(int seriesIndex, int season, int episode)
{
    return 30000 + seriesIndex * 100 + season * 10 + episode;
}

} // namespace

DemoCatalogue::DemoCatalogue(QString baseUrl)
    : m_base(std::move(baseUrl))
{}

// Turns a live stream id into its zero-based channel index, or -1 when the id lies outside the
// channel range.
int DemoCatalogue::channelClip(int streamId)
{
    const int index = streamId - firstChannelId;
    return index >= 0 && index < channelCount ? index : -1;
}

// Unpacks an id made by episodeId and checks each part against the same formulas that build the
// lists. 31134 splits into series 11, season 3, episode 4 and passes; 30117 asks for episode 7 of
// a season that has five and is refused.
bool DemoCatalogue::isEpisode(int id)
{
    const int seriesIndex = (id - 30000) / 100;
    const int season = (id - 30000) % 100 / 10;
    const int episode = id % 10;
    return id > 30000 && seriesIndex >= 0 && seriesIndex < seriesCount && season >= 1 &&
           season <= seasonsOf(seriesIndex) && episode >= 1 &&
           episode <= episodesOf(seriesIndex, season);
}

// A wrong name or password still gets a JSON object, with auth 0 and no server_info, so a client
// has to look at auth to notice the refusal. The comparison is exact, including case.
QByteArray DemoCatalogue::account(const QString &username, const QString &password,
                                  const QDateTime &now) const
{
    if (username != QLatin1String("demo") || password != QLatin1String("demo"))
        return toJson(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}});

    // The dates move with the given time: the account expires six weeks after it and was created
    // 200 days before it, so the demo account does not run out. Both are sent as strings of Unix
    // seconds.
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const QJsonObject userInfo{
        {"username", username},
        {"password", password},
        {"message", "Bienvenido al panel de demostración"},
        {"auth", 1},
        {"status", "Active"},
        {"exp_date", QString::number(nowSeconds + 6 * 7 * 24 * 3600)},
        {"is_trial", "0"},
        {"active_cons", "0"},
        {"created_at", QString::number(nowSeconds - 200 * 24 * 3600)},
        {"max_connections", "2"},
        {"allowed_output_formats", QJsonArray{"m3u8", "ts"}},
    };
    // Host and port are sent apart. A base address that names no port is reported as port 80.
    const QUrl base(m_base);
    const QJsonObject serverInfo{
        {"url", base.host()},
        {"port", QString::number(base.port(80))},
        {"https_port", ""},
        {"server_protocol", "http"},
        {"rtmp_port", ""},
        {"timezone", "Europe/Madrid"},
        {"timestamp_now", nowSeconds},
        {"time_now", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
    };
    return toJson(QJsonObject{{"user_info", userInfo}, {"server_info", serverInfo}});
}

// The ids go out as strings, the same text that liveStreams puts in category_id and accepts as its
// filter.
QByteArray DemoCatalogue::liveCategories() const
{
    QJsonArray out;
    for (const auto &c : liveCategoryTable)
        out.append(QJsonObject{
            {"category_id", c.id}, {"category_name", QString::fromUtf8(c.name)}, {"parent_id", 0}});
    return toJson(out);
}

QByteArray DemoCatalogue::vodCategories() const
{
    QJsonArray out;
    for (const auto &c : vodCategoryTable)
        out.append(QJsonObject{
            {"category_id", c.id}, {"category_name", QString::fromUtf8(c.name)}, {"parent_id", 0}});
    return toJson(out);
}

QByteArray DemoCatalogue::seriesCategories() const
{
    QJsonArray out;
    for (const auto &c : seriesCategoryTable)
        out.append(QJsonObject{
            {"category_id", c.id}, {"category_name", QString::fromUtf8(c.name)}, {"parent_id", 0}});
    return toJson(out);
}

// An empty categoryId selects every channel; one that matches no category gives an empty array.
// Filtering skips rows but leaves the index alone, so a channel keeps its number, id and icon in
// both the full and the filtered list.
QByteArray DemoCatalogue::liveStreams(const QString &categoryId, const QDateTime &now) const
{
    // Event times are whole minutes from the current minute.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    const int eventsFirst = firstChannelOfCategory(2);
    QJsonArray out;
    for (int i = 0; i < channelCount; ++i) {
        const int category = categoryIndexOfChannel(i);
        const QString catId = QString::fromLatin1(liveCategoryTable[category].id);
        if (!categoryId.isEmpty() && categoryId != catId)
            continue;
        const int id = firstChannelId + i;
        QString name = QString::fromUtf8(channelNames[i]);
        // Event names are made anew for each request. At 20:33, channel index 18 takes row 0,
        // twelve minutes ahead, and is called "Partido 20:45 - Liga Demo".
        if (category == 2) {
            const EventChannel &event = eventTable[i - eventsFirst];
            name = QString::fromUtf8(event.pattern)
                       .arg(eventTime(minute.addSecs(event.minutesFromNow * 60), event.style));
        }

        // The types are mixed on purpose for the reader of this answer: is_adult is the string "0"
        // on odd indexes and the number 0 on even ones, and the category is sent both as a string
        // and as a number in an array.
        QJsonObject row{
            {"num", i + 1},
            {"name", name},
            {"stream_type", "live"},
            {"stream_id", id},
            {"epg_channel_id", QJsonValue::Null},
            {"added", QString::number(1700000000 + i * 3600)},
            {"is_adult", i % 2 ? QJsonValue("0") : QJsonValue(0)},
            {"category_id", catId},
            {"category_ids", QJsonArray{catId.toInt()}},
            {"custom_sid", ""},
            {"tv_archive", 0},
            {"direct_source", ""},
            {"tv_archive_duration", 0},
        };
        // Four kinds of icon in turn: a full address, a path from the server's root, an empty
        // string and a full address under /broken/.
        switch (i % 4) {
        case 0:
            row.insert("stream_icon", m_base + QStringLiteral("/seed/ch%1/400/400").arg(id));
            break;
        case 1:
            row.insert("stream_icon", QStringLiteral("/images/ch%1.png").arg(id));
            break;
        case 2:
            row.insert("stream_icon", "");
            break;
        default:
            // A dead link: the player falls back to https, then to the image proxy.
            row.insert("stream_icon", m_base + QStringLiteral("/broken/ch%1.png").arg(id));
            break;
        }
        // insert() replaces the empty direct_source set in the row above, so the key appears once.
        if (i == 5) // a channel played from its own address, written with blanks around it
            row.insert("direct_source",
                       QStringLiteral("  %1/live/demo/demo/%2.ts  ").arg(m_base).arg(id));
        if (i == 9) // a direct source the player does not play: it keeps the panel's address
            row.insert("direct_source", QStringLiteral("rtmp://127.0.0.1/live/%1").arg(id));
        out.append(row);
    }
    return toJson(out);
}

// Filters like liveStreams: empty means every movie, and numbers and ids come from the unfiltered
// index.
QByteArray DemoCatalogue::vodStreams(const QString &categoryId) const
{
    QJsonArray out;
    for (int i = 0; i < movieCount; ++i) {
        const QString catId = QString::fromLatin1(vodCategoryTable[i % 5].id);
        if (!categoryId.isEmpty() && categoryId != catId)
            continue;
        const int id = firstMovieId + i;
        QJsonObject row{
            {"num", i + 1},
            {"name", movieTitle(i)},
            {"stream_type", "movie"},
            {"stream_id", id},
            {"added", QString::number(1690000000 + i * 86400)},
            {"is_adult", "0"},
            {"category_id", catId},
            {"category_ids", QJsonArray{catId.toInt()}},
            {"custom_sid", QJsonValue::Null},
            {"direct_source", ""},
        };
        // Movies 9, 19, 29 and so on leave the key out, while vodInfo names mp4 for them as well.
        if (i % 10 != 9)
            row.insert("container_extension", "mp4");
        // Posters and ratings vary together over six shapes. In case 2 the icon is null and the
        // cover is blanks, so the usable picture is in movie_image; case 3 has a path without a
        // leading slash. Ratings come as numbers, as strings, empty or not at all.
        switch (i % 6) {
        case 0:
            row.insert("stream_icon", m_base + QStringLiteral("/seed/vod%1/300/450").arg(id));
            row.insert("rating", 7.4);
            row.insert("rating_5based", 3.7);
            break;
        case 1:
            row.insert("stream_icon", QStringLiteral("/images/poster_%1.jpg").arg(id));
            row.insert("rating", "6.8");
            row.insert("rating_5based", 3.4);
            break;
        case 2:
            row.insert("stream_icon", QJsonValue::Null);
            row.insert("cover", "   ");
            row.insert("movie_image", QStringLiteral("/images/cover_%1.jpg").arg(id));
            row.insert("rating_5based", 4.2);
            break;
        case 3:
            row.insert("stream_icon", QStringLiteral("images/poster_%1.jpg").arg(id));
            row.insert("rating", "");
            row.insert("rating_5based", 4);
            break;
        case 4:
            row.insert("stream_icon", "");
            row.insert("rating", 8);
            break;
        default:
            row.insert("stream_icon", m_base + QStringLiteral("/broken/vod%1.jpg").arg(id));
            row.insert("rating", "9.1");
            break;
        }
        // The wide image has its own cycle of four: an array, an empty array beside a separate
        // backdrop key, a bare string, or nothing. Movie 14 is case 2 in both switches, so it has
        // a null icon and a bare string here.
        switch (i % 4) {
        case 0:
            row.insert("backdrop_path",
                       QJsonArray{m_base + QStringLiteral("/seed/bd_vod%1/1280/720").arg(id)});
            break;
        case 1:
            row.insert("backdrop_path", QJsonArray{});
            row.insert("backdrop", QStringLiteral("/images/bd_%1.jpg").arg(id));
            break;
        case 2:
            row.insert("backdrop_path", QStringLiteral("/images/bd_%1.jpg").arg(id));
            break;
        default:
            break;
        }
        out.append(row);
    }
    return toJson(out);
}

// An empty categoryId selects every series, and ids come from the unfiltered index, as in the
// other lists.
QByteArray DemoCatalogue::series(const QString &categoryId) const
{
    QJsonArray out;
    for (int i = 0; i < seriesCount; ++i) {
        const QString catId = QString::fromLatin1(seriesCategoryTable[i % 3].id);
        if (!categoryId.isEmpty() && categoryId != catId)
            continue;
        const int id = firstSeriesId + i;
        // The remainder keeps the month between 1 and 9, so the fixed 0 before it makes two
        // digits: series 4 gives 2019-05-15.
        QJsonObject row{
            {"num", i + 1},
            {"name", QString::fromUtf8(seriesNames[i])},
            {"series_id", id},
            {"plot",
             QStringLiteral("Una serie de demostración con %1 temporadas.").arg(seasonsOf(i))},
            {"cast", "Reparto de demostración"},
            {"director", "Dirección de demostración"},
            {"genre", QString::fromUtf8(genres[i % 5])},
            {"releaseDate", QStringLiteral("20%1-0%2-15").arg(15 + i % 9).arg(1 + i % 9)},
            {"last_modified", QString::number(1695000000 + i * 86400)},
            {"youtube_trailer", ""},
            {"episode_run_time", "0"},
            {"category_id", catId},
            {"category_ids", QJsonArray{catId.toInt()}},
        };
        // Cover, rating and wide image vary together. Case 2 has an empty cover and no rating, and
        // the last case has a cover under /broken/ and no wide image keys.
        switch (i % 4) {
        case 0:
            row.insert("cover", m_base + QStringLiteral("/seed/series%1/300/450").arg(id));
            row.insert("rating", "8.1");
            row.insert("rating_5based", 4.05);
            row.insert("backdrop_path",
                       QJsonArray{m_base + QStringLiteral("/seed/bd_series%1/1280/720").arg(id)});
            break;
        case 1:
            row.insert("cover", QStringLiteral("/images/series_%1.jpg").arg(id));
            row.insert("rating", 7);
            row.insert("backdrop_path", QJsonArray{});
            row.insert("backdrop", QStringLiteral("/images/bd_series_%1.jpg").arg(id));
            break;
        case 2:
            row.insert("cover", "");
            row.insert("backdrop_path", QStringLiteral("/images/bd_series_%1.jpg").arg(id));
            break;
        default:
            row.insert("cover", m_base + QStringLiteral("/broken/series%1.jpg").arg(id));
            row.insert("rating", "0");
            break;
        }
        out.append(row);
    }
    return toJson(out);
}

// Text that is not a number and ids outside the movie range take the same path. The optional holds
// a value on every return, so an unknown movie is told by the empty array and not by nullopt.
std::optional<QByteArray> DemoCatalogue::vodInfo(const QString &vodId) const
{
    bool ok = false;
    const int id = vodId.toInt(&ok);
    const int i = id - firstMovieId;
    if (!ok || i < 0 || i >= movieCount)
        return toJson(QJsonArray{}); // panels answer an unknown id with an empty array

    QJsonObject info{
        {"name", movieTitle(i)},
        {"o_name", movieTitle(i)},
        {"movie_image", m_base + QStringLiteral("/seed/vod%1/300/450").arg(id)},
        {"releasedate", QStringLiteral("20%1-05-01").arg(10 + i % 14)},
        {"director", "Dirección de demostración"},
        {"cast", "Reparto de demostración"},
        {"plot", "Una película de demostración servida por el panel local."},
        {"genre", QString::fromUtf8(genres[i % 5])},
        {"duration_secs", 20},
        {"duration", "00:00:20"},
        {"rating", i % 2 ? QJsonValue("7.2") : QJsonValue(6.5)},
    };
    // This cycle of five is separate from the cycle of four in vodStreams, so list and details can
    // differ: movie 3 has no wide image in the list but gets a relative path here. Case 2 puts
    // blanks around the path.
    switch (i % 5) {
    case 0:
    case 1:
        info.insert("backdrop_path",
                    QJsonArray{m_base + QStringLiteral("/seed/bd_vod%1/1280/720").arg(id)});
        break;
    case 2:
        info.insert("backdrop_path", QJsonArray{});
        info.insert("backdrop", QStringLiteral(" /images/bd_%1.jpg ").arg(id));
        break;
    case 3:
        info.insert("backdrop_path", QJsonArray{QStringLiteral("images/bd_%1.jpg").arg(id)});
        break;
    default:
        break; // no wide image at all
    }
    // The added date and the category repeat the formulas of vodStreams and must stay equal to
    // them for the two answers to agree.
    const QJsonObject movieData{{"stream_id", id},
                                {"name", movieTitle(i)},
                                {"added", QString::number(1690000000 + i * 86400)},
                                {"category_id", QString::fromLatin1(vodCategoryTable[i % 5].id)},
                                {"container_extension", "mp4"},
                                {"custom_sid", ""},
                                {"direct_source", ""}};
    return toJson(QJsonObject{{"info", info}, {"movie_data", movieData}});
}

// Builds the seasons and info parts as JSON objects but the episodes part as text, and joins them
// at the end. An unknown or non-numeric id gets an empty array, as in vodInfo.
std::optional<QByteArray> DemoCatalogue::seriesInfo(const QString &seriesId) const
{
    bool ok = false;
    const int id = seriesId.toInt(&ok);
    const int i = id - firstSeriesId;
    if (!ok || i < 0 || i >= seriesCount)
        return toJson(QJsonArray{});

    // This list stays in rising order even where the episode keys below are reversed; its counts
    // come from episodesOf, so they match the lists.
    QJsonArray seasons;
    for (int s = 1; s <= seasonsOf(i); ++s)
        seasons.append(QJsonObject{
            {"season_number", s},
            {"name", QStringLiteral("Temporada %1").arg(s)},
            {"episode_count", episodesOf(i, s)},
            {"cover", m_base + QStringLiteral("/seed/season%1_%2/300/450").arg(id).arg(s)}});

    // Keys in the answer's order: one series lists its seasons backwards, and one season lists
    // its episodes out of order, as some panels do.
    QStringList seasonKeys;
    for (int s = 1; s <= seasonsOf(i); ++s)
        seasonKeys.append(QString::number(s));
    QJsonObject episodes;
    QByteArray episodesText = "{";
    // Series index 2 has three seasons and so lists 3, 2, 1. Index 6 also matches but has one
    // season, so nothing changes there.
    if (i % 4 == 2)
        std::reverse(seasonKeys.begin(), seasonKeys.end());
    for (const QString &key : seasonKeys) {
        const int s = key.toInt();
        QJsonArray list;
        QList<int> numbers;
        for (int e = 1; e <= episodesOf(i, s); ++e)
            numbers.append(e);
        // Swaps the first and third entries in season 1: four episodes are listed as 3, 2, 1, 4.
        // Each keeps its own number and id, so a client can sort them back.
        if (s == 1 && numbers.size() >= 3)
            std::swap(numbers[0], numbers[2]);
        for (int e : numbers) {
            const int epId = episodeId(i, s, e);
            // Odd series send episode_num as a string and even ones as a number, while season is a
            // number in both.
            QJsonObject episode{
                {"id", QString::number(epId)},
                {"episode_num", i % 2 ? QJsonValue(QString::number(e)) : QJsonValue(e)},
                {"container_extension", "mp4"},
                {"custom_sid", ""},
                {"added", QString::number(1695000000 + epId)},
                {"season", s},
                {"direct_source", ""},
                {"info",
                 QJsonObject{
                     {"movie_image", e % 2 ? m_base + QStringLiteral("/seed/ep%1/640/360").arg(epId)
                                           : QStringLiteral("/images/ep_%1.jpg").arg(epId)},
                     {"plot", QStringLiteral("Episodio %1 de la temporada %2.").arg(e).arg(s)},
                     {"duration_secs", 20},
                     {"duration", "00:00:20"}}},
            };
            if (e != 2) // one episode per season has no title of its own
                episode.insert("title", QStringLiteral("%1 - T%2 E%3")
                                            .arg(QString::fromUtf8(seriesNames[i]))
                                            .arg(s)
                                            .arg(e));
            list.append(episode);
        }
        // QJsonObject sorts its keys; the season order of the answer is written by hand.
        if (episodesText.size() > 1)
            episodesText += ',';
        // The keys are plain digits, so they need no JSON escaping when written by hand.
        episodesText += '"' + key.toUtf8() + "\":" + toJson(list);
    }
    episodesText += '}';

    QJsonObject info{
        {"name", QString::fromUtf8(seriesNames[i])},
        {"cover", i % 2 ? QStringLiteral("/images/series_%1.jpg").arg(id)
                        : m_base + QStringLiteral("/seed/series%1/300/450").arg(id)},
        {"plot", QStringLiteral("Una serie de demostración con %1 temporadas.").arg(seasonsOf(i))},
        {"genre", QString::fromUtf8(genres[i % 5])},
        {"releaseDate", QStringLiteral("20%1-0%2-15").arg(15 + i % 9).arg(1 + i % 9)},
        {"rating", i % 3 ? QJsonValue("8.3") : QJsonValue(7)},
        {"backdrop_path",
         i % 4 == 3 ? QJsonArray{}
                    : QJsonArray{m_base + QStringLiteral("/seed/bd_series%1/1280/720").arg(id)}},
    };
    QByteArray out = toJson(QJsonObject{{"seasons", seasons}, {"info", info}});
    // Removes the closing brace so that episodes can be added as one more member, then closes the
    // object again. The comma that follows is valid because seasons and info are there before it.
    out.chop(1);
    out += ",\"episodes\":" + episodesText + '}';
    return out;
}

// An unknown name still gets status "success"; what differs is dns_found false and no dns_info.
// Banners and avatars are sent in both cases.
QByteArray DemoCatalogue::bootstrap(const QString &dns) const
{
    QJsonObject out{{"status", "success"}};
    const bool found = dns == QLatin1String("server1");
    out.insert("dns_found", found);
    if (found)
        out.insert("dns_info",
                   QJsonObject{{"name", "server1"},
                               {"server_url", m_base},
                               {"announcement", "Bienvenido a la demostración de VelMora Player: "
                                                "usuario demo, contraseña demo."}});
    out.insert(
        "banners",
        QJsonArray{QJsonObject{{"id", 3},
                               {"title", "Nuevos estrenos cada semana"},
                               {"image_url", m_base + "/seed/banner3/1280/720"},
                               {"target_url", ""}},
                   // No title: the player names it itself.
                   QJsonObject{{"id", 12}, {"image_url", m_base + "/seed/banner12/1280/720"}}});
    QJsonArray avatars;
    for (int a = 1; a <= 4; ++a)
        avatars.append(m_base + QStringLiteral("/seed/avatar%1/200/200").arg(a));
    out.insert("avatars", avatars);
    return toJson(out);
}
