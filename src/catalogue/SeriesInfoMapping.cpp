/*
 * Maps the JSON answer about one series to a SeriesDetails, or to a failure that says what was
 * wrong. The answer is read once, front to back, in whatever order its keys come: "info" fills a
 * table of values, "episodes" fills a Seasons, and the result is put together after the end of the
 * document has been checked. Helpers return a simdjson error code and, when the JSON is well
 * formed but has the wrong shape, also set `failure`, from which mapSeriesInfo picks its message.
 * Missing or unreadable numbers and texts get defaults, while a wrong container type fails the
 * whole answer.
 */
#include "catalogue/CatalogueMapping.h"
#include "catalogue/PanelJson.h"
#include "catalogue/PanelText.h"

#include <QStringBuilder>
#include <algorithm>
#include <limits>

namespace CatalogueMapping {

using PanelJson::error_code;
namespace od = PanelJson::od;
using PanelJson::keyMask;
using PanelJson::keyTable;
using PanelJson::Value;
using PanelJson::Values;

namespace {

// Integers kept as int (season and episode numbers); anything else is unreadable.
std::optional<int> intOf(std::string_view text)
{
    // The range check comes before the cast, so 2147483648 becomes nullopt instead of wrapping to
    // a negative number. Callers turn nullopt into 1.
    const auto value = PanelText::integerOf(text);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

QString onServer(std::string_view path, const QString &serverUrl)
{
    // A path that starts with '/' is relative to the panel and gets the server in front; other
    // text, such as a full URL, is kept as it is. An empty path stays empty, which lets
    // mapSeriesInfo fall back from backdrop to cover.
    return !path.empty() && path.front() == '/' ? PanelJson::join(serverUrl, path)
                                                : PanelJson::toQString(path);
}

// Panels written in PHP send an empty "info" as [] instead of {}: an empty array reads as an
// empty object. Sets `isObject` when the value is an object to read, leaves it false for null
// or an empty array, and fails for anything else.
error_code openInfo(od::value value, od::object &object, bool &isObject, QString &failure)
{
    // Cleared first, since callers read `object` only when this is true and the null and empty
    // array cases return success without touching `object`.
    isObject = false;
    od::json_type type;
    if (const auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::object:
        isObject = true;
        return value.get_object().get(object);
    case od::json_type::null:
        return simdjson::SUCCESS;
    case od::json_type::array: {
        od::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        bool empty = true;
        // On-demand values are read in place, so emptiness is asked of the array itself, without
        // walking its elements. [] counts as no info; ["x"] leaves the switch and fails below.
        if (const auto error = array.is_empty().get(empty))
            return error;
        if (empty)
            return simdjson::SUCCESS;
        break;
    }
    default:
        break;
    }
    // Reached by non-empty arrays, strings, numbers and booleans. Setting `failure` makes the
    // caller report this text instead of a general parse error.
    failure = QStringLiteral("\"info\" is not an object");
    return simdjson::INCORRECT_TYPE;
}

enum class EpisodeKey
{
    Id,
    ContainerExtension,
    EpisodeNum,
    Season,
    Title,
    Count
};
constexpr auto episodeKeys =
    keyTable<EpisodeKey>({{EpisodeKey::Id, "id"},
                          {EpisodeKey::ContainerExtension, "container_extension"},
                          {EpisodeKey::EpisodeNum, "episode_num"},
                          {EpisodeKey::Season, "season"},
                          {EpisodeKey::Title, "title"}});

// An episode's own "info".
enum class EpisodeInfoKey
{
    MovieImage,
    Plot,
    Count
};
constexpr auto episodeInfoKeys = keyTable<EpisodeInfoKey>(
    {{EpisodeInfoKey::MovieImage, "movie_image"}, {EpisodeInfoKey::Plot, "plot"}});

error_code mapEpisode(od::object row, const MappingContext &context, const QString &streamBase,
                      Episode &out, QString &failure)
{
    // Both tables are local to one episode, so a field missing here cannot pick up the value of
    // the episode before it.
    Values<EpisodeKey> v;
    Values<EpisodeInfoKey> info;
    for (auto result : row) {
        od::field field;
        if (const auto error = std::move(result).get(field))
            return error;
        std::string_view key;
        if (const auto error = PanelJson::keyOf(field, key))
            return error;
        if (key == "info") {
            // If "info" is repeated, the last one counts as a whole: a plot from the first must
            // not survive next to an image from the second.
            for (Value &value : info)
                value.reset();
            od::object object;
            bool isObject = false;
            if (const auto error = openInfo(field.value(), object, isObject, failure))
                return error;
            if (isObject) {
                if (const auto error = PanelJson::readFields(object, episodeInfoKeys, info))
                    return error;
            }
            continue;
        }
        if (const auto error = PanelJson::readField(field, key, episodeKeys, v))
            return error;
    }
    const Value &id = v[EpisodeKey::Id], &extension = v[EpisodeKey::ContainerExtension],
                &episodeNum = v[EpisodeKey::EpisodeNum], &season = v[EpisodeKey::Season],
                &title = v[EpisodeKey::Title];

    // Fields may come in any order, so values are combined only after the loop. With id 42 and
    // extension "mkv" the stream URL is the base followed by "42.mkv"; without an extension it
    // ends in "42.mp4".
    out.id = id.string();
    out.streamUrl = PanelJson::join(streamBase, id.textOr({}), u".", extension.textOr("mp4"));
    out.imageUrl = onServer(info[EpisodeInfoKey::MovieImage].trimmedText(), context.serverUrl);
    // Two fallbacks: textOr covers a missing number, value_or one that does not parse. Both "abc"
    // and no text at all give 1.
    out.episodeNum = intOf(episodeNum.textOr("1")).value_or(1);
    out.season = intOf(season.textOr("1")).value_or(1);
    // Without a number either, the episode is called by the number it was given (1).
    out.title = title.hasText()
                    ? title.string()
                    : (episodeNum.hasText() ? PanelJson::join(u"Episodio ", episodeNum.text)
                                            : u"Episodio " % QString::number(out.episodeNum));
    out.plot = info[EpisodeInfoKey::Plot].string();
    return simdjson::SUCCESS;
}

// One season's array: every element must be an object.
error_code mapEpisodeArray(od::array array, const MappingContext &context,
                           const QString &streamBase, QList<Episode> &out, QString &failure)
{
    // The first bad element ends the reading, and the error passes up through the callers until
    // the whole answer is refused.
    for (auto element : array) {
        od::value value;
        od::json_type type;
        auto error = PanelJson::elementOf(std::move(element), value, type);
        if (error)
            return error;
        if (type != od::json_type::object) {
            failure = QStringLiteral("an episode is not an object");
            return simdjson::INCORRECT_TYPE;
        }
        od::object object;
        if ((error = value.get_object().get(object)))
            return error;
        Episode episode;
        if ((error = mapEpisode(object, context, streamBase, episode, failure)))
            return error;
        out.append(std::move(episode));
    }
    return simdjson::SUCCESS;
}

void sortByNumber(QList<Episode> &episodes)
{
    // Stable, so episodes with equal numbers keep the panel's order. That matters when several
    // have no readable number and all became 1.
    std::stable_sort(episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) {
        return a.episodeNum < b.episodeNum;
    });
}

// What both readers of "episodes" fill. `numbers` may be unsorted until mapSeriesInfo sorts it,
// and may name a season that has no entry in `episodes`.
struct Seasons
{
    QList<int> numbers;
    QMap<int, QList<Episode>> episodes;
};

// "episodes" as an object keyed by season number.
error_code readSeasonObject(od::object object, const MappingContext &context,
                            const QString &streamBase, Seasons &out, QString &failure)
{
    for (auto result : object) {
        od::field field;
        if (const auto error = std::move(result).get(field))
            return error;
        std::string_view key;
        if (const auto error = PanelJson::keyOf(field, key))
            return error;
        // The key decides the season here and each episode's own "season" plays no part in the
        // grouping. A key that is not an integer counts as season 1.
        const int season = intOf(key).value_or(1);
        // Added before the value's type is looked at, so that {"3": null} still lists season 3.
        out.numbers.append(season);
        od::value value = field.value();
        od::json_type type;
        if (const auto error = value.type().get(type))
            return error;
        // Asking for the type does not consume the value; the iteration skips it when it moves on.
        if (type != od::json_type::array)
            continue; // the season is listed without episodes
        od::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        QList<Episode> episodes;
        if (const auto error = mapEpisodeArray(array, context, streamBase, episodes, failure))
            return error;
        sortByNumber(episodes);
        out.episodes.insert(season, std::move(episodes));
    }
    return simdjson::SUCCESS;
}

// "episodes" as a list of lists (PHP writes a season map with keys 0, 1, ... that way): each
// episode's own "season" says where it belongs.
error_code readSeasonLists(od::array lists, const MappingContext &context,
                           const QString &streamBase, Seasons &out, QString &failure)
{
    for (auto element : lists) {
        od::value value;
        od::json_type type;
        auto error = PanelJson::elementOf(std::move(element), value, type);
        if (error)
            return error;
        if (type != od::json_type::array) {
            failure = QStringLiteral("\"episodes\" holds an element that is not a list");
            return simdjson::INCORRECT_TYPE;
        }
        od::array array;
        if ((error = value.get_array().get(array)))
            return error;
        QList<Episode> episodes;
        if ((error = mapEpisodeArray(array, context, streamBase, episodes, failure)))
            return error;
        for (Episode &episode : episodes) {
            // This test must come before operator[] below, which creates the entry. Episodes of
            // seasons 2, 2 and 1 thus add 2 once and then 1. An empty inner list adds no season.
            if (!out.episodes.contains(episode.season))
                out.numbers.append(episode.season);
            out.episodes[episode.season].append(std::move(episode));
        }
    }
    // Sorted only after all lists are read, because one season can get episodes from several of
    // them.
    for (QList<Episode> &episodes : out.episodes)
        sortByNumber(episodes);
    return simdjson::SUCCESS;
}

error_code readEpisodes(od::value value, const MappingContext &context, const QString &streamBase,
                        Seasons &out, QString &failure)
{
    // A repeated "episodes" replaces what the earlier one gave, and null leaves no seasons.
    out = {};
    od::json_type type;
    if (const auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::null:
        return simdjson::SUCCESS;
    case od::json_type::object: {
        od::object object;
        if (const auto error = value.get_object().get(object))
            return error;
        return readSeasonObject(object, context, streamBase, out, failure);
    }
    case od::json_type::array: {
        od::array array;
        if (const auto error = value.get_array().get(array))
            return error;
        return readSeasonLists(array, context, streamBase, out, failure);
    }
    default:
        failure = QStringLiteral("\"episodes\" is neither an object nor a list");
        return simdjson::INCORRECT_TYPE;
    }
}

// The series' "info".
enum class InfoKey
{
    Cover,
    BackdropPath,
    Name,
    Plot,
    Genre,
    ReleaseDate,
    Rating,
    Count
};
constexpr auto infoKeys = keyTable<InfoKey>({{InfoKey::Cover, "cover"},
                                             {InfoKey::BackdropPath, "backdrop_path"},
                                             {InfoKey::Name, "name"},
                                             {InfoKey::Plot, "plot"},
                                             {InfoKey::Genre, "genre"},
                                             {InfoKey::ReleaseDate, "releaseDate"},
                                             {InfoKey::Rating, "rating"}});
// Asks readFields for the first element of "backdrop_path" too, which mapSeriesInfo reads as
// `firstText`.
constexpr quint32 infoFirstElementKeys = keyMask(InfoKey::BackdropPath);

} // namespace

MappingResult<SeriesDetails> mapSeriesInfo(const QByteArray &body, const MappingContext &context)
{
    PanelJson::Document document(body);
    od::object answer;
    if (auto failure = document.top(answer))
        return *failure;

    // Built once and shared by all episodes; it ends in '/' so that the id can follow directly.
    const QString streamBase =
        context.serverUrl % u"/series/" % context.username % u'/' % context.password % u'/';
    Values<InfoKey> info;
    Seasons seasons;
    QString failure;
    bool isSeries = false;
    // Each step runs only while `error` is clear, so every error from the loop reaches the single
    // exit at its end.
    for (auto result : answer) {
        od::field field;
        auto error = std::move(result).get(field);
        std::string_view key;
        if (!error)
            error = PanelJson::keyOf(field, key);
        // The key alone marks the answer as a series, whatever its value: {"info": null} gives a
        // series made of defaults. "seasons" counts as a mark too, but its content is not read,
        // since season numbers come from "episodes".
        if (!error && (key == "info" || key == "episodes" || key == "seasons"))
            isSeries = true;
        if (!error && key == "info") {
            // As with an episode, a later "info" replaces an earlier one entirely.
            for (Value &value : info)
                value.reset();
            od::object object;
            bool isObject = false;
            error = openInfo(field.value(), object, isObject, failure);
            if (!error && isObject)
                error = PanelJson::readFields(object, infoKeys, info, infoFirstElementKeys);
        } else if (!error && key == "episodes") {
            error = readEpisodes(field.value(), context, streamBase, seasons, failure);
        }
        // An empty `failure` means simdjson reported the problem, so its code is passed on;
        // otherwise the text names the part with the wrong shape.
        if (error) {
            return failure.isEmpty()
                       ? PanelJson::malformed(QStringLiteral("series information"), error)
                       : PanelJson::malformed(failure);
        }
    }
    // Checked before `isSeries`, so an answer with a broken end is reported as such and not as
    // some other object.
    if (auto endFailure = document.expectEnd())
        return *endFailure;
    // Panels answer a refused account or an unknown series with some other object.
    if (!isSeries)
        return MappingFailure{MappingFailure::Kind::WrongShape,
                              QStringLiteral("answer is not a series")};

    const Value &cover = info[InfoKey::Cover], &backdropPath = info[InfoKey::BackdropPath],
                &name = info[InfoKey::Name], &plot = info[InfoKey::Plot],
                &genre = info[InfoKey::Genre], &releaseDate = info[InfoKey::ReleaseDate],
                &rating = info[InfoKey::Rating];
    SeriesDetails details;
    const QString coverUrl = onServer(cover.trimmedText(), context.serverUrl);
    QString backdrop;
    // The backdrop wins over the cover, but only as an array whose first element has text. A null,
    // an empty array or a plain string leaves `backdrop` empty and the cover is used.
    if (backdropPath.kind == Value::Array && backdropPath.nonEmpty && backdropPath.firstHasText)
        backdrop = onServer(PanelJson::trimmed(backdropPath.firstText), context.serverUrl);
    details.imageUrl = backdrop.isEmpty() ? coverUrl : backdrop;
    // `details` still holds the struct's defaults here, so passing the field to stringOr keeps its
    // default when the panel sent no text.
    details.name = name.stringOr(details.name);
    details.plot = plot.stringOr(details.plot);
    details.genre = genre.string();
    details.releaseDate = releaseDate.string();
    // "8.5" gives 8.5; a missing rating and one such as "N/A" both give 0.0.
    details.rating = PanelText::numberOf(rating.textOr("0.0")).value_or(0.0);

    // Seasons were added in the order they were met, while SeriesDetails promises ascending
    // numbers.
    std::sort(seasons.numbers.begin(), seasons.numbers.end());
    // Keeps `seasons` from being empty: with no episodes read, season 1 is listed and has no entry
    // in episodesBySeason.
    details.seasons = seasons.numbers.isEmpty() ? QList<int>{1} : std::move(seasons.numbers);
    details.episodesBySeason = std::move(seasons.episodes);
    return details;
}

} // namespace CatalogueMapping
