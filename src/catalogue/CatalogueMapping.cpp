#include "catalogue/CatalogueMapping.h"

#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"
#include "catalogue/PanelJson.h"
#include "catalogue/PanelText.h"

#include <QStringBuilder>

namespace CatalogueMapping {

namespace od = PanelJson::od;
using PanelJson::Value;

const qsizetype bodyPadding = qsizetype(simdjson::SIMDJSON_PADDING);

QString resolveArtworkUrl(const QString &raw, const QString &serverUrl, const QString &fallback)
{
    if (raw.startsWith(u"http://") || raw.startsWith(u"https://"))
        return raw;
    if (raw.startsWith(u'/'))
        return serverUrl % raw;
    if (!raw.isEmpty())
        return serverUrl % u'/' % raw;
    return fallback;
}

QString placeholderArtwork(const QString &placeholderImageEndpoint, const QString &seed)
{
    return placeholderImageEndpoint % u"/seed/" % seed % u"/300/450";
}

namespace {

using PanelJson::join;

// Shared by every record of a list, so a 300,000-row answer holds one copy of each.
const QString liveKind = QString(ContentKind::live);
const QString movieKind = QString(ContentKind::movie);
const QString seriesKind = QString(ContentKind::series);
constexpr std::string_view nullText = "null";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isHttpUrl(std::string_view text)
{
    return startsWith(text, "http://") || startsWith(text, "https://");
}

// resolveArtworkUrl on a UTF-8 raw text, building the result with one allocation; the
// fallback is only built when it is needed.
template<typename Fallback>
QString artwork(std::string_view raw, const QString &serverUrl, Fallback &&fallback)
{
    if (raw.empty())
        return fallback();
    if (isHttpUrl(raw))
        return PanelJson::toQString(raw);
    if (raw.front() == '/')
        return join(serverUrl, raw);
    return join(serverUrl, u"/", raw);
}

QString placeholder(const QString &endpoint, QStringView seedPrefix, std::string_view id)
{
    return join(endpoint, u"/seed/", seedPrefix, id, u"/300/450");
}

// What every row of one list shares.
struct ListContext
{
    const MappingContext &context;
    QString streamBase; // serverUrl + "/<kind>/" + username + "/" + password + "/"

    ListContext(const MappingContext &c, QStringView kindPath)
        : context(c)
        , streamBase(c.serverUrl % kindPath % c.username % u'/' % c.password % u'/')
    {}
};

constexpr std::array<std::string_view, 4> liveKeys{"stream_id", "name", "direct_source",
                                                   "stream_icon"};

PanelJson::error_code mapLiveRow(od::object row, const ListContext &list, ContentItem &out)
{
    std::array<Value, liveKeys.size()> v;
    if (const auto error = PanelJson::readFields(row, liveKeys, v))
        return error;
    const std::string_view streamId = v[0].textOr(nullText);
    const std::string_view direct = v[2].trimmedText();
    QString streamUrl = isHttpUrl(direct) ? PanelJson::toQString(direct)
                                          : join(list.streamBase, streamId, u".m3u8");
    const QString icon = artwork(v[3].trimmedText(), list.context.serverUrl, [&] {
        return placeholder(list.context.placeholderImageEndpoint, u"live_", streamId);
    });
    static const QString untitled = QStringLiteral("Canal en Vivo");
    out = ContentItem(join(Identifiers::live, streamId), v[1].stringOr(untitled), icon,
                      std::move(streamUrl), liveKind, icon, 9.0);
    return simdjson::SUCCESS;
}

constexpr std::array<std::string_view, 12> vodKeys{
    "stream_id", "name",        "title",         "stream_icon",
    "cover",     "movie_image", "poster_path",   "backdrop_path",
    "backdrop",  "rating",      "rating_5based", "container_extension"};
constexpr quint32 vodFirstElementKeys = 1u << 7; // backdrop_path

PanelJson::error_code mapVodRow(od::object row, const ListContext &list, ContentItem &out)
{
    std::array<Value, vodKeys.size()> v;
    if (const auto error = PanelJson::readFields(row, vodKeys, v, vodFirstElementKeys))
        return error;
    const Value &name = v[1], &title = v[2], &backdropPath = v[7], &backdrop = v[8], &rating = v[9],
                &rating5 = v[10], &extension = v[11];
    const std::string_view streamId = v[0].textOr(nullText);

    std::string_view rawPoster;
    for (size_t key = 3; key <= 6 && rawPoster.empty(); ++key) {
        if (v[key].isPresent())
            rawPoster = v[key].trimmedText();
    }
    const QString &serverUrl = list.context.serverUrl;
    const QString poster = artwork(rawPoster, serverUrl, [&] {
        return placeholder(list.context.placeholderImageEndpoint, {}, streamId);
    });

    std::string_view rawBackdrop;
    if (!backdropPath.isPresent())
        rawBackdrop = backdrop.trimmedText();
    else if (backdropPath.kind == Value::Array && backdropPath.nonEmpty)
        rawBackdrop = PanelJson::trimmed(backdropPath.firstText);
    else if (backdropPath.kind == Value::Text)
        rawBackdrop = PanelJson::trimmed(backdropPath.text);
    // An empty array, a number or an object: no backdrop, and "backdrop" is not consulted.
    QString wide = artwork(rawBackdrop, serverUrl, [&] { return poster; });

    double score = 0.0;
    if (rating.isPresent())
        score = PanelText::numberOf(rating.text).value_or(0.0);
    else if (rating5.isPresent())
        score = PanelText::numberOf(rating5.text).value_or(0.0) * 2;

    static const QString untitled = QStringLiteral("Película");
    QString streamUrl = join(list.streamBase, streamId, u".", extension.textOr("mp4"));
    out = ContentItem(join(Identifiers::vod, streamId),
                      name.hasText() ? name.string() : title.stringOr(untitled), poster,
                      std::move(streamUrl), movieKind, std::move(wide), score);
    return simdjson::SUCCESS;
}

constexpr std::array<std::string_view, 6> seriesKeys{"series_id",     "name",     "cover",
                                                     "backdrop_path", "backdrop", "rating"};
constexpr quint32 seriesFirstElementKeys = 1u << 3; // backdrop_path

PanelJson::error_code mapSeriesRow(od::object row, const ListContext &list, ContentItem &out)
{
    std::array<Value, seriesKeys.size()> v;
    if (const auto error = PanelJson::readFields(row, seriesKeys, v, seriesFirstElementKeys))
        return error;
    const Value &backdropPath = v[3];
    const std::string_view seriesId = v[0].textOr(nullText);
    const QString &serverUrl = list.context.serverUrl;
    const QString cover = artwork(v[2].trimmedText(), serverUrl, [&] {
        return placeholder(list.context.placeholderImageEndpoint, u"s_", seriesId);
    });
    // Unlike movies, a text under "backdrop_path" is not used: only a non-empty array is.
    const std::string_view rawBackdrop =
        (backdropPath.kind == Value::Array && backdropPath.nonEmpty)
            ? PanelJson::trimmed(backdropPath.firstText)
            : v[4].trimmedText();
    QString wide = artwork(rawBackdrop, serverUrl, [&] { return cover; });

    const double score = PanelText::numberOf(v[5].textOr("8.5")).value_or(8.5);
    static const QString untitled = QStringLiteral("Serie");
    out = ContentItem(join(Identifiers::series, seriesId), v[1].stringOr(untitled), cover,
                      QString(), seriesKind, std::move(wide), score);
    return simdjson::SUCCESS;
}

constexpr std::array<std::string_view, 2> categoryKeys{"category_id", "category_name"};

PanelJson::error_code mapCategoryRow(od::object row, Category &out)
{
    std::array<Value, categoryKeys.size()> v;
    if (const auto error = PanelJson::readFields(row, categoryKeys, v))
        return error;
    static const QString general = QStringLiteral("General");
    out = Category{v[0].string(), v[1].stringOr(general)};
    return simdjson::SUCCESS;
}

// Maps every element of an array answer, each of which must be an object.
template<typename Record, typename MapRow>
MappingResult<QList<Record>> mapRows(const QByteArray &body, MapRow &&mapRow)
{
    PanelJson::Document document(body);
    if (auto failure = document.expect(od::json_type::array))
        return *failure;
    od::array array;
    if (const auto error = document.document().get_array().get(array))
        return PanelJson::malformed(QStringLiteral("answer is not JSON"), error);
    // Counting the elements first would cost a pass over the whole answer; growing the list
    // (relocated, not copied) is cheaper, and its unused room is never touched.
    QList<Record> records;
    for (auto element : array) {
        const auto index = records.size();
        od::value value;
        od::json_type type;
        auto error = std::move(element).get(value);
        if (!error)
            error = value.type().get(type);
        if (error)
            return PanelJson::malformed(QStringLiteral("element %1").arg(index), error);
        if (type != od::json_type::object)
            return PanelJson::malformed(QStringLiteral("element %1 is not an object").arg(index));
        od::object object;
        if ((error = value.get_object().get(object)))
            return PanelJson::malformed(QStringLiteral("element %1").arg(index), error);
        if ((error = mapRow(object, records.emplaceBack())))
            return PanelJson::malformed(QStringLiteral("element %1").arg(index), error);
    }
    if (auto failure = document.expectEnd())
        return *failure;
    return records;
}

template<typename MapRow>
MappingResult<QList<ContentItem>> mapStreams(const QByteArray &body, const ListContext &list,
                                             QLatin1StringView prefix, MapRow mapRow)
{
    auto rows = mapRows<ContentItem>(
        body, [&](od::object row, ContentItem &out) { return mapRow(row, list, out); });
    if (!rows)
        return rows;
    return newestFirst(std::move(rows).value(), prefix);
}

} // namespace

MappingResult<QList<ContentItem>> mapLiveStreams(const QByteArray &body,
                                                 const MappingContext &context)
{
    return mapStreams(body, ListContext(context, u"/live/"), Identifiers::live, mapLiveRow);
}

MappingResult<QList<ContentItem>> mapVodStreams(const QByteArray &body,
                                                const MappingContext &context)
{
    return mapStreams(body, ListContext(context, u"/movie/"), Identifiers::vod, mapVodRow);
}

MappingResult<QList<ContentItem>> mapSeriesList(const QByteArray &body,
                                                const MappingContext &context)
{
    // Series have no stream URL of their own; the base is unused.
    return mapStreams(body, ListContext(context, u"/series/"), Identifiers::series, mapSeriesRow);
}

MappingResult<QList<Category>> mapCategories(const QByteArray &body)
{
    return mapRows<Category>(body, mapCategoryRow);
}

MappingResult<std::optional<QString>> mapVodBackdrop(const QByteArray &body,
                                                     const QString &serverUrl)
{
    PanelJson::Document document(body);
    if (auto failure = document.expect(od::json_type::object))
        return *failure;
    od::object answer;
    if (const auto error = document.document().get_object().get(answer))
        return PanelJson::malformed(QStringLiteral("answer is not JSON"), error);

    static constexpr std::array<std::string_view, 2> keys{"backdrop_path", "backdrop"};
    std::array<Value, keys.size()> info;
    bool hasInfo = false;
    if (auto failure = PanelJson::readMemberFields(
            answer, "info", QStringLiteral("movie information"), keys, info, hasInfo, 1u << 0))
        return *failure;
    if (auto failure = document.expectEnd())
        return *failure;
    if (!hasInfo)
        return std::optional<QString>();

    const Value &backdropPath = info[0], &backdrop = info[1];
    const std::string_view raw = (backdropPath.kind == Value::Array && backdropPath.nonEmpty)
                                     ? PanelJson::trimmed(backdropPath.firstText)
                                     : backdrop.trimmedText();
    if (raw.empty())
        return std::optional<QString>();
    return std::optional<QString>(artwork(raw, serverUrl, [] { return QString(); }));
}

} // namespace CatalogueMapping
