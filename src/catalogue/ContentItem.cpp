/*
 * Builds catalogue records, writes them as JSON and reads them back under two sets of rules. Both
 * readers parse bytes into an object, check the fields' types, and only then go through the
 * constructor, so its poster fallback applies to stored records too. The lenient reader tolerates
 * absent fields and leaves the playback position alone, matching the JSON written here, which
 * carries no position. The strict reader insists on five texts and also restores position and
 * duration.
 */
#include "catalogue/ContentItem.h"

#include "catalogue/ContentKind.h"
#include "catalogue/JsonText.h"
#include "catalogue/StoredJson.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <limits>

namespace {

// Clamps instead of letting the narrowing cast wrap: 3000000000 is stored as 2147483647, while -5
// stays -5.
qint32 storedSeconds(qint64 seconds)
{
    return qint32(std::clamp<qint64>(seconds, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

} // namespace

// An empty backdrop takes the poster. The fallback reads m_posterUrl because the parameter has
// already been moved from, so that member must stay declared before m_backdropUrl.
ContentItem::ContentItem(QString id, QString title, QString posterUrl, QString streamUrl,
                         QString category, QString backdropUrl, double rating)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_posterUrl(std::move(posterUrl))
    , m_backdropUrl(backdropUrl.isEmpty() ? m_posterUrl : std::move(backdropUrl))
    , m_streamUrl(std::move(streamUrl))
    , m_category(std::move(category))
    , m_rating(rating)
{}

bool ContentItem::isLive() const
{
    return m_category == ContentKind::live;
}

// Leaves this record untouched; both numbers are clamped to 32 bits in the copy.
ContentItem ContentItem::withLastPosition(qint64 seconds, qint64 durationSeconds) const
{
    ContentItem copy = *this;
    copy.m_lastPosition = storedSeconds(seconds);
    copy.m_lastDuration = storedSeconds(durationSeconds);
    return copy;
}

QByteArray ContentItem::toCatalogueJson() const
{
    QByteArray out;
    // Only an estimate that saves regrowth; longer output still fits because appending grows the
    // array.
    out.reserve(64 + 2 * (m_id.size() + m_title.size() + m_posterUrl.size() + m_backdropUrl.size() +
                          m_streamUrl.size() + m_category.size()));
    out.append("{\"id\":");
    JsonText::appendString(out, m_id);
    out.append(",\"title\":");
    JsonText::appendString(out, m_title);
    out.append(",\"posterUrl\":");
    JsonText::appendString(out, m_posterUrl);
    out.append(",\"backdropUrl\":");
    JsonText::appendString(out, m_backdropUrl);
    out.append(",\"streamUrl\":");
    JsonText::appendString(out, m_streamUrl);
    out.append(",\"category\":");
    JsonText::appendString(out, m_category);
    // The last field: position and duration are left out, so a record read back from this text has
    // lost them.
    out.append(",\"rating\":");
    JsonText::appendReal(out, m_rating);
    out.append('}');
    return out;
}

std::optional<ContentItem> ContentItem::readLenient(const QByteArray &json)
{
    const auto object = StoredJson::parseObject(json);
    if (!object)
        return std::nullopt;
    return readLenient(*object);
}

std::optional<ContentItem> ContentItem::readLenient(const QJsonObject &object)
{
    const auto id = StoredJson::text(object, u"id");
    const auto title = StoredJson::text(object, u"title");
    const auto poster = StoredJson::text(object, u"posterUrl");
    const auto backdrop = StoredJson::text(object, u"backdropUrl");
    const auto stream = StoredJson::text(object, u"streamUrl");
    const auto category = StoredJson::text(object, u"category");
    const auto rating = StoredJson::number(object, u"rating");
    // Absence is accepted here, but one field of another type refuses the whole record.
    for (const auto *field : {&id, &title, &poster, &backdrop, &stream, &category}) {
        if (field->wrongType())
            return std::nullopt;
    }
    if (rating.wrongType())
        return std::nullopt;
    // Without a category the record counts as a movie, and without a rating it gets 0.0.
    return ContentItem(id.value, title.value, poster.value, stream.value,
                       category.valueOr(QString(ContentKind::movie)), backdrop.value,
                       rating.valueOr(0.0));
}

std::optional<ContentItem> ContentItem::readStrict(const QByteArray &json)
{
    const auto object = StoredJson::parseObject(json);
    if (!object)
        return std::nullopt;
    return readStrict(*object);
}

std::optional<ContentItem> ContentItem::readStrict(const QJsonObject &object)
{
    const auto id = StoredJson::text(object, u"id");
    const auto title = StoredJson::text(object, u"title");
    const auto poster = StoredJson::text(object, u"posterUrl");
    const auto backdrop = StoredJson::text(object, u"backdropUrl");
    const auto stream = StoredJson::text(object, u"streamUrl");
    const auto category = StoredJson::text(object, u"category");
    const auto rating = StoredJson::number(object, u"rating");
    const auto position = StoredJson::integer(object, u"positionSeconds");
    const auto duration = StoredJson::integer(object, u"durationSeconds");
    // The backdrop is not in this list because the constructor can replace it with the poster.
    for (const auto *required : {&id, &title, &poster, &stream, &category}) {
        if (!required->present())
            return std::nullopt;
    }
    // These three may be absent, but a wrong type still refuses the entry.
    if (backdrop.wrongType() || rating.wrongType() || position.wrongType())
        return std::nullopt;
    ContentItem item(id.value, title.value, poster.value, stream.value, category.value,
                     backdrop.value, rating.valueOr(0.0));
    // The constructor takes no position, so it is set afterwards; an absent one becomes 0.
    item.m_lastPosition = storedSeconds(position.valueOr(0));
    // Only drawn as progress: an entry is not refused for it.
    item.m_lastDuration = duration.wrongType() ? 0 : storedSeconds(duration.valueOr(0));
    return item;
}
