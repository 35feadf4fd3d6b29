#include "catalogue/CatalogueMapping.h"

#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"
#include "catalogue/JobShare.h"
#include "catalogue/PanelJson.h"
#include "catalogue/PanelText.h"
#include "catalogue/TextBlock.h"
#include "platform/HttpClient.h"
#include "platform/MemoryPolicy.h"
#include "platform/QtArrays.h"

#include <QStringBuilder>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CatalogueMapping {

namespace od = PanelJson::od;
using PanelJson::keyMask;
using PanelJson::keyTable;
using PanelJson::Value;
using PanelJson::Values;

// The HTTP client leaves this room after every body it hands back.
const qsizetype bodyPadding = HttpClient::kBodyPadding;
static_assert(HttpClient::kBodyPadding >= qsizetype(simdjson::SIMDJSON_PADDING));

namespace {

// Shared by every record of a list, so a 300,000-row answer holds one copy of each.
const QString liveKind = QString(ContentKind::live);
const QString movieKind = QString(ContentKind::movie);
const QString seriesKind = QString(ContentKind::series);
constexpr std::string_view nullText = "null";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool startsWith(QStringView text, std::string_view prefix)
{
    return text.startsWith(QLatin1StringView(prefix.data(), qsizetype(prefix.size())));
}

template<typename Text> bool isHttpUrl(const Text &text)
{
    return startsWith(text, "http://") || startsWith(text, "https://");
}

// The artwork rules, on a non-empty raw text of either kind (a QString, or UTF-8 from an answer):
// `make` is given the parts of the URL. http(s) URLs stay as they are; a path is made absolute
// on the server's address.
template<typename Text, typename Make>
auto artworkParts(const Text &raw, const QString &serverUrl, Make make)
{
    if (isHttpUrl(raw))
        return make(raw);
    if (startsWith(raw, "/"))
        return make(serverUrl, raw);
    return make(serverUrl, u"/", raw);
}

// The 300 by 450 placeholder picture for a seed given in parts.
template<typename Make, typename... Seed>
auto placeholderParts(const QString &placeholderImageEndpoint, Make make, const Seed &...seed)
{
    return make(placeholderImageEndpoint, u"/seed/", seed..., u"/300/450");
}

// The parts in one QString.
constexpr auto joinedParts = [](const auto &...parts) {
    QString text;
    text.reserve((QStringView(parts).size() + ...));
    (text.append(QStringView(parts)), ...);
    return text;
};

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

// A text not added.
constexpr int noText = -1;

// resolveArtworkUrl on a UTF-8 raw text, added to a record's texts; noText when it is empty,
// where the caller's fallback applies.
int addArtwork(TextBlock &texts, std::string_view raw, const QString &serverUrl)
{
    if (raw.empty())
        return noText;
    return artworkParts(raw, serverUrl,
                        [&texts](const auto &...parts) { return texts.add(parts...); });
}

int orElse(int text, int fallback)
{
    return text != noText ? text : fallback;
}

// The artwork's text, or else the generated placeholder for the record's id.
int orPlaceholder(int artwork, TextBlock &texts, const ListContext &list, QStringView seedPrefix,
                  std::string_view id)
{
    if (artwork != noText)
        return artwork;
    return placeholderParts(
        list.context.placeholderImageEndpoint,
        [&texts](const auto &...parts) { return texts.add(parts...); }, seedPrefix, id);
}

// The texts a row's record is built from, kept until it is built (possibly on another thread).
// Most are views into the answer or the parser's buffers, which live as long as the document; a
// number given a text of its own (7.0 as "7") lives in the Value that read it, so it is copied.
class KeptTexts
{
public:
    std::string_view keep(const Value &value, std::string_view text)
    {
        if (!within(value.storage, text) && !within(value.firstStorage, text))
            return text;
        return m_copies.emplace_back(text); // a deque: the copies never move
    }

private:
    static bool within(const PanelJson::NumberBuffer &buffer, std::string_view text)
    {
        return !std::less<>()(text.data(), buffer.data()) &&
               std::less<>()(text.data(), buffer.data() + buffer.size());
    }

    std::deque<std::string> m_copies;
};

enum class LiveKey
{
    StreamId,
    Name,
    DirectSource,
    StreamIcon,
    Count
};
constexpr auto liveKeys = keyTable<LiveKey>({{LiveKey::StreamId, "stream_id"},
                                             {LiveKey::Name, "name"},
                                             {LiveKey::DirectSource, "direct_source"},
                                             {LiveKey::StreamIcon, "stream_icon"}});

struct LiveRow
{
    std::string_view streamId, direct, icon;
    std::optional<std::string_view> name;
};

PanelJson::error_code readLiveRow(od::object object, LiveRow &row, KeptTexts &kept)
{
    Values<LiveKey> v;
    if (const auto error = PanelJson::readFields(object, liveKeys, v))
        return error;
    const Value &streamId = v[LiveKey::StreamId], &name = v[LiveKey::Name],
                &direct = v[LiveKey::DirectSource], &icon = v[LiveKey::StreamIcon];
    row.streamId = kept.keep(streamId, streamId.textOr(nullText));
    if (name.hasText())
        row.name = kept.keep(name, name.text);
    row.direct = kept.keep(direct, direct.trimmedText());
    row.icon = kept.keep(icon, icon.trimmedText());
    return simdjson::SUCCESS;
}

void buildLiveRow(const LiveRow &row, const ListContext &list, ContentItem &out)
{
    TextBlock texts;
    const int id = texts.add(Identifiers::live, row.streamId);
    const int name = row.name ? texts.add(*row.name) : noText;
    const int streamUrl = isHttpUrl(row.direct)
                              ? texts.add(row.direct)
                              : texts.add(list.streamBase, row.streamId, u".m3u8");
    const int icon = orPlaceholder(addArtwork(texts, row.icon, list.context.serverUrl), texts, list,
                                   u"live_", row.streamId);
    static const QString untitled = QStringLiteral("Canal en Vivo");
    out = ContentItem(texts.text(id), name != noText ? texts.text(name) : untitled,
                      texts.text(icon), texts.text(streamUrl), liveKind, texts.text(icon), 9.0);
}

enum class VodKey
{
    StreamId,
    Name,
    Title,
    StreamIcon,
    Cover,
    MovieImage,
    PosterPath,
    BackdropPath,
    Backdrop,
    Rating,
    Rating5Based,
    ContainerExtension,
    Count
};
constexpr auto vodKeys = keyTable<VodKey>({{VodKey::StreamId, "stream_id"},
                                           {VodKey::Name, "name"},
                                           {VodKey::Title, "title"},
                                           {VodKey::StreamIcon, "stream_icon"},
                                           {VodKey::Cover, "cover"},
                                           {VodKey::MovieImage, "movie_image"},
                                           {VodKey::PosterPath, "poster_path"},
                                           {VodKey::BackdropPath, "backdrop_path"},
                                           {VodKey::Backdrop, "backdrop"},
                                           {VodKey::Rating, "rating"},
                                           {VodKey::Rating5Based, "rating_5based"},
                                           {VodKey::ContainerExtension, "container_extension"}});
constexpr quint32 vodFirstElementKeys = keyMask(VodKey::BackdropPath);
// Where a movie's poster is looked for, in this order.
constexpr std::array<VodKey, 4> vodPosterKeys{VodKey::StreamIcon, VodKey::Cover, VodKey::MovieImage,
                                              VodKey::PosterPath};

struct VodRow
{
    std::string_view streamId, poster, backdrop, extension;
    std::optional<std::string_view> title;
    double score = 0.0;
};

PanelJson::error_code readVodRow(od::object object, VodRow &row, KeptTexts &kept)
{
    Values<VodKey> v;
    if (const auto error = PanelJson::readFields(object, vodKeys, v, vodFirstElementKeys))
        return error;
    const Value &streamId = v[VodKey::StreamId], &name = v[VodKey::Name], &title = v[VodKey::Title],
                &backdropPath = v[VodKey::BackdropPath], &backdrop = v[VodKey::Backdrop],
                &rating = v[VodKey::Rating], &rating5 = v[VodKey::Rating5Based],
                &extension = v[VodKey::ContainerExtension];
    row.streamId = kept.keep(streamId, streamId.textOr(nullText));
    if (name.hasText())
        row.title = kept.keep(name, name.text);
    else if (title.hasText())
        row.title = kept.keep(title, title.text);

    for (const VodKey key : vodPosterKeys) {
        if (!row.poster.empty())
            break;
        if (v[key].isPresent())
            row.poster = kept.keep(v[key], v[key].trimmedText());
    }

    if (!backdropPath.isPresent())
        row.backdrop = kept.keep(backdrop, backdrop.trimmedText());
    else if (backdropPath.kind == Value::Array && backdropPath.nonEmpty)
        row.backdrop = kept.keep(backdropPath, PanelJson::trimmed(backdropPath.firstText));
    else if (backdropPath.kind == Value::Text)
        row.backdrop = kept.keep(backdropPath, PanelJson::trimmed(backdropPath.text));
    // An empty array, a number or an object: no backdrop, and "backdrop" is not consulted.

    if (rating.isPresent())
        row.score = PanelText::numberOf(rating.text).value_or(0.0);
    else if (rating5.isPresent())
        row.score = PanelText::numberOf(rating5.text).value_or(0.0) * 2;

    row.extension = kept.keep(extension, extension.textOr("mp4"));
    return simdjson::SUCCESS;
}

void buildVodRow(const VodRow &row, const ListContext &list, ContentItem &out)
{
    const QString &serverUrl = list.context.serverUrl;
    TextBlock texts;
    const int id = texts.add(Identifiers::vod, row.streamId);
    const int title = row.title ? texts.add(*row.title) : noText;
    const int poster =
        orPlaceholder(addArtwork(texts, row.poster, serverUrl), texts, list, {}, row.streamId);
    const int wide = orElse(addArtwork(texts, row.backdrop, serverUrl), poster);
    const int streamUrl = texts.add(list.streamBase, row.streamId, u".", row.extension);
    static const QString untitled = QStringLiteral("Película");
    out = ContentItem(texts.text(id), title != noText ? texts.text(title) : untitled,
                      texts.text(poster), texts.text(streamUrl), movieKind, texts.text(wide),
                      row.score);
}

enum class SeriesKey
{
    SeriesId,
    Name,
    Cover,
    BackdropPath,
    Backdrop,
    Rating,
    Count
};
constexpr auto seriesKeys = keyTable<SeriesKey>({{SeriesKey::SeriesId, "series_id"},
                                                 {SeriesKey::Name, "name"},
                                                 {SeriesKey::Cover, "cover"},
                                                 {SeriesKey::BackdropPath, "backdrop_path"},
                                                 {SeriesKey::Backdrop, "backdrop"},
                                                 {SeriesKey::Rating, "rating"}});
constexpr quint32 seriesFirstElementKeys = keyMask(SeriesKey::BackdropPath);

struct SeriesRow
{
    std::string_view seriesId, cover, backdrop;
    std::optional<std::string_view> name;
    double score = 0.0;
};

PanelJson::error_code readSeriesRow(od::object object, SeriesRow &row, KeptTexts &kept)
{
    Values<SeriesKey> v;
    if (const auto error = PanelJson::readFields(object, seriesKeys, v, seriesFirstElementKeys))
        return error;
    const Value &seriesId = v[SeriesKey::SeriesId], &name = v[SeriesKey::Name],
                &cover = v[SeriesKey::Cover], &backdropPath = v[SeriesKey::BackdropPath],
                &backdrop = v[SeriesKey::Backdrop], &rating = v[SeriesKey::Rating];
    row.seriesId = kept.keep(seriesId, seriesId.textOr(nullText));
    if (name.hasText())
        row.name = kept.keep(name, name.text);
    row.cover = kept.keep(cover, cover.trimmedText());
    // Unlike movies, a text under "backdrop_path" is not used: only a non-empty array is.
    row.backdrop = (backdropPath.kind == Value::Array && backdropPath.nonEmpty)
                       ? kept.keep(backdropPath, PanelJson::trimmed(backdropPath.firstText))
                       : kept.keep(backdrop, backdrop.trimmedText());
    row.score = PanelText::numberOf(rating.textOr("8.5")).value_or(8.5);
    return simdjson::SUCCESS;
}

void buildSeriesRow(const SeriesRow &row, const ListContext &list, ContentItem &out)
{
    const QString &serverUrl = list.context.serverUrl;
    TextBlock texts;
    const int id = texts.add(Identifiers::series, row.seriesId);
    const int name = row.name ? texts.add(*row.name) : noText;
    const int cover =
        orPlaceholder(addArtwork(texts, row.cover, serverUrl), texts, list, u"s_", row.seriesId);
    const int wide = orElse(addArtwork(texts, row.backdrop, serverUrl), cover);
    static const QString untitled = QStringLiteral("Serie");
    out = ContentItem(texts.text(id), name != noText ? texts.text(name) : untitled,
                      texts.text(cover), QString(), seriesKind, texts.text(wide), row.score);
}

enum class CategoryKey
{
    Id,
    Name,
    Count
};
constexpr auto categoryKeys =
    keyTable<CategoryKey>({{CategoryKey::Id, "category_id"}, {CategoryKey::Name, "category_name"}});

struct CategoryRow
{
    std::optional<std::string_view> id, name;
};

PanelJson::error_code readCategoryRow(od::object object, CategoryRow &row, KeptTexts &kept)
{
    Values<CategoryKey> v;
    if (const auto error = PanelJson::readFields(object, categoryKeys, v))
        return error;
    const Value &id = v[CategoryKey::Id], &name = v[CategoryKey::Name];
    if (id.hasText())
        row.id = kept.keep(id, id.text);
    if (name.hasText())
        row.name = kept.keep(name, name.text);
    return simdjson::SUCCESS;
}

void buildCategoryRow(const CategoryRow &row, Category &out)
{
    static const QString general = QStringLiteral("General");
    out = Category{row.id ? PanelJson::toQString(*row.id) : QString(),
                   row.name ? PanelJson::toQString(*row.name) : general};
}

// The "info" of get_vod_info.
enum class BackdropKey
{
    BackdropPath,
    Backdrop,
    Count
};
constexpr auto backdropKeys = keyTable<BackdropKey>(
    {{BackdropKey::BackdropPath, "backdrop_path"}, {BackdropKey::Backdrop, "backdrop"}});

// Long answers share the building of their records with free threads: reading the answer
// stays on one thread, in order, and building the records costs only a small multiple of reading
// (bench/README.md), so more than a few helpers would mostly wait.
constexpr qsizetype sharedFromBytes = 256 * 1024;
constexpr int maxHelpers = 3;
constexpr size_t rowsPerBatch = 256;
constexpr qsizetype joinSharedFrom = 4 * 1024;
constexpr size_t joinRecordsPerJob = 2 * 1024;

template<typename Row> struct RowBatch
{
    std::vector<Row> rows;
    KeptTexts kept;
};

// One batch's records, in answer order, with the number each one sorts by.
template<typename Record> struct Segment
{
    QList<Record> records;
    std::vector<qint64> numbers;
};

struct NoNumbers
{};

// Reads every element of an array answer, each of which must be an object, with `readRow`, and
// builds a record of each row with `buildRow`, batch by batch; `numberOf` gives each record's
// sort number, worked out while the record is in the cache.
template<typename Record, typename Row, typename ReadRow, typename BuildRow,
         typename NumberOf = NoNumbers>
MappingResult<std::deque<Segment<Record>>> mapSegments(const QByteArray &body, ReadRow readRow,
                                                       BuildRow buildRow, NumberOf numberOf = {})
{
    PanelJson::Document document(body);
    od::array array;
    if (auto failure = document.top(array))
        return *failure;

    // Only this thread adds segments; a job fills its own, which a deque never moves. The jobs
    // go (cancelled or done) before the segments and the document their rows point into.
    std::deque<Segment<Record>> segments;
    JobShare jobs(body.size() >= sharedFromBytes ? maxHelpers : 0);
    auto batch = std::make_shared<RowBatch<Row>>();
    batch->rows.reserve(rowsPerBatch);
    const auto handOver = [&] {
        Segment<Record> &segment = segments.emplace_back();
        jobs.add([&segment, &buildRow, &numberOf, batch = std::move(batch)] {
            // Filled here and stored once: neighbouring segments share cache lines.
            Segment<Record> built;
            built.records.reserve(qsizetype(batch->rows.size()));
            for (const Row &row : batch->rows) {
                buildRow(row, built.records.emplaceBack());
                if constexpr (!std::is_same_v<NumberOf, NoNumbers>)
                    built.numbers.push_back(numberOf(built.records.constLast()));
                else
                    Q_UNUSED(numberOf);
            }
            segment = std::move(built);
        });
        batch = std::make_shared<RowBatch<Row>>();
        batch->rows.reserve(rowsPerBatch);
    };

    qsizetype index = 0;
    for (auto element : array) {
        od::value value;
        od::json_type type;
        auto error = PanelJson::elementOf(std::move(element), value, type);
        if (error)
            return PanelJson::malformed(QStringLiteral("element %1").arg(index), error);
        if (type != od::json_type::object)
            return PanelJson::malformed(QStringLiteral("element %1 is not an object").arg(index));
        od::object object;
        if ((error = value.get_object().get(object)))
            return PanelJson::malformed(QStringLiteral("element %1").arg(index), error);
        if ((error = readRow(object, batch->rows.emplace_back(), batch->kept)))
            return PanelJson::malformed(QStringLiteral("element %1").arg(index), error);
        ++index;
        if (batch->rows.size() == rowsPerBatch)
            handOver();
    }
    if (auto failure = document.expectEnd())
        return *failure;
    if (!batch->rows.empty())
        handOver();
    jobs.finish();
    return segments;
}

template<typename Record> qsizetype recordCount(const std::deque<Segment<Record>> &segments)
{
    qsizetype count = 0;
    for (const auto &segment : segments)
        count += segment.records.size();
    return count;
}

// The segments' records in answer order.
template<typename Record> QList<Record> joined(std::deque<Segment<Record>> segments)
{
    QList<Record> records;
    records.reserve(recordCount(segments));
    MemoryPolicy::adviseLargePages(records.constData(),
                                   size_t(records.capacity()) * sizeof(Record));
    for (auto &segment : segments)
        records.append(std::move(segment.records));
    return records;
}

// The segments' records, highest number first; equal numbers keep the answer's order. Each
// record is moved once, straight to its place. Long lists share the moving with free threads:
// each record is a read from anywhere in the segments, and one thread alone spent a large share
// of a long list's call here (bench/README.md).
QList<ContentItem> joinedNewestFirst(std::deque<Segment<ContentItem>> segments)
{
    // (number, segment << 32 | index in segment): the second part grows in answer order.
    std::vector<std::pair<qint64, qint64>> order;
    order.reserve(size_t(recordCount(segments)));
    std::vector<ContentItem *> starts(segments.size());
    for (size_t s = 0; s < segments.size(); ++s) {
        starts[s] = segments[s].records.data();
        const auto &numbers = segments[s].numbers;
        for (size_t i = 0; i < numbers.size(); ++i)
            order.emplace_back(numbers[i], qint64(s) << 32 | qint64(i));
    }
    Identifiers::sortNewestFirst(order);

    // Every place is written by one job, with a record moved there; the list takes the places
    // once all are filled.
    const auto count = qsizetype(order.size());
    return QtArrays::listFilledInPlace<ContentItem>(count, [&](ContentItem *to) {
        MemoryPolicy::adviseLargePages(to, size_t(count) * sizeof(ContentItem));
        const auto moveRange = [&order, &starts, to](size_t first, size_t end) {
            for (size_t i = first; i < end; ++i) {
                const qint64 at = order[i].second;
                new (to + i) ContentItem(std::move(starts[size_t(at >> 32)][at & 0xffffffff]));
            }
        };
        JobShare jobs(count >= joinSharedFrom ? maxHelpers : 0);
        for (size_t first = 0; first < order.size(); first += joinRecordsPerJob)
            jobs.add([&moveRange, first, end = std::min(order.size(), first + joinRecordsPerJob)] {
                moveRange(first, end);
            });
        jobs.finish();
    });
}

template<typename Row, typename ReadRow, typename BuildRow>
MappingResult<QList<ContentItem>> mapStreams(const QByteArray &body, const ListContext &list,
                                             QLatin1StringView prefix, ReadRow readRow,
                                             BuildRow buildRow)
{
    auto segments = mapSegments<ContentItem, Row>(
        body, readRow, [&](const Row &row, ContentItem &out) { buildRow(row, list, out); },
        [prefix](const ContentItem &item) { return Identifiers::idNumber(item.id(), prefix); });
    if (!segments)
        return segments.failure();
    return joinedNewestFirst(std::move(segments).value());
}

} // namespace

QString resolveArtworkUrl(const QString &raw, const QString &serverUrl, const QString &fallback)
{
    if (raw.isEmpty())
        return fallback;
    return artworkParts(raw, serverUrl, joinedParts);
}

QString placeholderArtwork(const QString &placeholderImageEndpoint, const QString &seed)
{
    return placeholderParts(placeholderImageEndpoint, joinedParts, seed);
}

MappingResult<QList<ContentItem>> mapLiveStreams(const QByteArray &body,
                                                 const MappingContext &context)
{
    return mapStreams<LiveRow>(body, ListContext(context, u"/live/"), Identifiers::live,
                               readLiveRow, buildLiveRow);
}

MappingResult<QList<ContentItem>> mapVodStreams(const QByteArray &body,
                                                const MappingContext &context)
{
    return mapStreams<VodRow>(body, ListContext(context, u"/movie/"), Identifiers::vod, readVodRow,
                              buildVodRow);
}

MappingResult<QList<ContentItem>> mapSeriesList(const QByteArray &body,
                                                const MappingContext &context)
{
    // Series have no stream URL of their own; the base is unused.
    return mapStreams<SeriesRow>(body, ListContext(context, u"/series/"), Identifiers::series,
                                 readSeriesRow, buildSeriesRow);
}

MappingResult<QList<Category>> mapCategories(const QByteArray &body)
{
    auto segments = mapSegments<Category, CategoryRow>(body, readCategoryRow, buildCategoryRow);
    if (!segments)
        return segments.failure();
    return joined(std::move(segments).value());
}

MappingResult<std::optional<QString>> mapVodBackdrop(const QByteArray &body,
                                                     const QString &serverUrl)
{
    PanelJson::Document document(body);
    od::object answer;
    if (auto failure = document.top(answer))
        return *failure;

    Values<BackdropKey> info;
    bool hasInfo = false;
    if (auto failure = PanelJson::readMemberFields(
            answer, "info", QStringLiteral("movie information"), backdropKeys, info, hasInfo,
            keyMask(BackdropKey::BackdropPath),
            /*emptyListIsAbsent=*/true))
        return *failure;
    if (auto failure = document.expectEnd())
        return *failure;
    if (!hasInfo)
        return std::optional<QString>();

    const Value &backdropPath = info[BackdropKey::BackdropPath],
                &backdrop = info[BackdropKey::Backdrop];
    const std::string_view raw = (backdropPath.kind == Value::Array && backdropPath.nonEmpty)
                                     ? PanelJson::trimmed(backdropPath.firstText)
                                     : backdrop.trimmedText();
    if (raw.empty())
        return std::optional<QString>();
    TextBlock texts;
    return std::optional<QString>(texts.text(addArtwork(texts, raw, serverUrl)));
}

} // namespace CatalogueMapping
