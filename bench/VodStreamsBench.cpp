/*
 * Writes a synthetic JSON list of movies straight into a byte array, maps such a list to
 * ContentItems through Qt's JSON classes, and reads one figure from the process's status file. The
 * generator and the mapper are a pair: the shapes the first varies (poster, rating, backdrop) are
 * the cases the second has to choose between, so a change to a key in one usually needs a look at
 * the other. They share no state, and the mapper accepts any body, not just generated ones.
 */
#include "VodStreamsBench.h"

#include "catalogue/CatalogueMapping.h"
#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

// A get_vod_streams answer with the keys real panels send, in varied shapes: ratings as texts
// or numbers, artwork absent, relative or absolute, backdrops as lists or texts, titles with
// escapes and accents.
QByteArray vodStreamsAnswer(int rows)
{
    // The row count is the seed, so equal counts give equal bytes, but a short answer is not the
    // beginning of a longer one.
    QRandomGenerator random(rows);
    // These are pasted between JSON quotes without escaping, so each entry must already be valid
    // inside a JSON string; the one with quotes carries its backslashes for that reason.
    static const char *const words[] = {"La",      "noche", "del",     "último",      "viaje",
                                        "Sombras", "de",    "ciudad",  "El",          "regreso",
                                        "Amor",    "en",    "tiempos", "\\\"Uno\\\"", "Café"};
    static const char *const extensions[] = {"mkv", "mp4", "avi"};
    QByteArray out;
    // Room for the whole answer up front avoids repeated regrowth. The cast comes before the
    // product because 5,000,000 rows * 520 would overflow an int.
    out.reserve(qsizetype(rows) * 520 + 64);
    out.append('[');
    for (int i = 0; i < rows; ++i) {
        if (i)
            out.append(',');
        // Ids run from 100000 to 999999 and are drawn independently, so two rows may share one.
        const int id = 100000 + int(random.bounded(900000));
        QByteArray title;
        // The word count, 2 to 5, is drawn once in the initialiser; in the condition it would be
        // drawn again for each word.
        for (int w = 0, n = 2 + int(random.bounded(4)); w < n; ++w) {
            if (w)
                title.append(' ');
            title.append(words[random.bounded(int(std::size(words)))]);
        }
        const QByteArray year = QByteArray::number(1970 + random.bounded(55));
        const QByteArray idText = QByteArray::number(id);
        out.append("{\"num\":").append(QByteArray::number(i + 1));
        out.append(",\"name\":\"").append(title).append(" (").append(year).append(")\"");
        out.append(",\"title\":\"").append(title).append('"');
        out.append(",\"year\":\"").append(year).append('"');
        out.append(",\"stream_type\":\"movie\",\"stream_id\":").append(idText);
        // Four equally likely posters: absolute, relative to the server's root, an empty icon with
        // the path under "cover", and null. The third makes the mapper go on to its second key.
        switch (random.bounded(4)) {
        case 0:
            out.append(",\"stream_icon\":\"https://img.example/t/p/w600/")
                .append(QByteArray::number(random.generate64(), 36))
                .append(".jpg\"");
            break;
        case 1:
            out.append(",\"stream_icon\":\"/images/").append(idText).append("_poster.jpg\"");
            break;
        case 2:
            out.append(",\"stream_icon\":\"\",\"cover\":\"images/").append(idText).append(".png\"");
            break;
        default:
            out.append(",\"stream_icon\":null");
        }
        if (random.bounded(2))
            out.append(",\"rating\":\"")
                .append(QByteArray::number(random.bounded(100) / 10.0))
                .append('"');
        else
            out.append(",\"rating\":").append(QByteArray::number(random.bounded(100) / 10.0));
        // Drawn apart from "rating", so it is generally not half of it: a mapper reading the wrong
        // key shows up in the result.
        out.append(",\"rating_5based\":").append(QByteArray::number(random.bounded(50) / 10.0));
        out.append(",\"added\":\"")
            .append(QByteArray::number(1600000000 + random.bounded(90000000)))
            .append('"');
        out.append(",\"is_adult\":0,\"category_id\":\"")
            .append(QByteArray::number(random.bounded(60)))
            .append('"');
        out.append(",\"category_ids\":[")
            .append(QByteArray::number(random.bounded(60)))
            .append(']');
        out.append(",\"container_extension\":\"").append(extensions[random.bounded(3)]).append('"');
        out.append(",\"custom_sid\":\"\",\"direct_source\":\"\"");
        // A list with one entry, an empty list, or no "backdrop_path" at all but a "backdrop"
        // text.
        switch (random.bounded(3)) {
        case 0:
            out.append(",\"backdrop_path\":[\"https://img.example/t/p/w1280/")
                .append(QByteArray::number(random.generate64(), 36))
                .append(".jpg\"]");
            break;
        case 1:
            out.append(",\"backdrop_path\":[]");
            break;
        default:
            out.append(",\"backdrop\":\"/images/").append(idText).append("_wide.jpg\"");
        }
        out.append(",\"plot\":\"Una historia de ")
            .append(title)
            .append(" en ")
            .append(year)
            .append(".\"");
        out.append(",\"genre\":\"Drama, Suspense\",\"external_id\":\"")
            .append(QByteArray::number(random.bounded(1000000)))
            .append("\"}");
    }
    out.append(']');
    return out;
}

namespace {

// A value's text the way a straightforward implementation would take it.
QString textOf(const QJsonValue &value)
{
    // Whole numbers keep plain digits (123456 gives "123456") and 7.3 gives "7.3". Null, a missing
    // key, a list and an object all end as empty text, which callers treat as absent.
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

} // namespace

QList<ContentItem> mapVodStreamsWithQJson(const QByteArray &body, const MappingContext &c)
{
    // A body that does not parse, or is not a list, yields an empty array here and so an empty
    // result, not an error.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonArray rows = document.array();
    QList<ContentItem> items;
    items.reserve(rows.size());
    const QString base =
        c.serverUrl + QStringLiteral("/movie/") + c.username + u'/' + c.password + u'/';
    for (const QJsonValue &rowValue : rows) {
        const QJsonObject row = rowValue.toObject();
        QString streamId = textOf(row.value(u"stream_id"));
        // A row without an id is kept: its item id and stream address are then built with the word
        // "null".
        if (streamId.isEmpty())
            streamId = QStringLiteral("null");
        QString rawPoster;
        // The first key with text left after trimming wins; an empty or null "stream_icon" does
        // not end the search.
        for (const auto key : {u"stream_icon", u"cover", u"movie_image", u"poster_path"}) {
            const QString text = textOf(row.value(QStringView(key))).trimmed();
            if (!text.isEmpty()) {
                rawPoster = text;
                break;
            }
        }
        // The poster must be resolved before the backdrop, which takes it as its own fallback.
        const QString poster = CatalogueMapping::resolveArtworkUrl(
            rawPoster, c.serverUrl,
            CatalogueMapping::placeholderArtwork(c.placeholderImageEndpoint, streamId));
        // "backdrop" is consulted only when "backdrop_path" is missing or null. An empty list
        // counts as present and leaves the text empty; of a longer list only the first entry is
        // used.
        const QJsonValue backdropPath = row.value(u"backdrop_path");
        QString rawBackdrop;
        if (backdropPath.isUndefined() || backdropPath.isNull())
            rawBackdrop = textOf(row.value(u"backdrop")).trimmed();
        else if (backdropPath.isArray() && !backdropPath.toArray().isEmpty())
            rawBackdrop = textOf(backdropPath.toArray().first()).trimmed();
        else if (backdropPath.isString())
            rawBackdrop = backdropPath.toString().trimmed();
        const QString backdrop =
            CatalogueMapping::resolveArtworkUrl(rawBackdrop, c.serverUrl, poster);
        // Presence decides, not content: a "rating" that is null or not a number gives 0 and
        // "rating_5based" stays unread. Without "rating", 4.5 of 5 becomes 9.
        double rating = 0;
        if (row.contains(u"rating"))
            rating = textOf(row.value(u"rating")).toDouble();
        else if (row.contains(u"rating_5based"))
            rating = textOf(row.value(u"rating_5based")).toDouble() * 2;
        QString title = textOf(row.value(u"name"));
        if (title.isEmpty())
            title = textOf(row.value(u"title"));
        const QJsonValue extension = row.value(u"container_extension");
        const QString stream =
            base + streamId + u'.' +
            (extension.isString() ? extension.toString() : QStringLiteral("mp4"));
        items.append(ContentItem(QString(Identifiers::vod) + streamId, title, poster, stream,
                                 QString(ContentKind::movie), backdrop, rating));
    }
    // The rows' "added" value is never read, so the order can rest only on what the items carry.
    return newestFirst(std::move(items), Identifiers::vod);
}

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the match exact: "Cpus_allowed" must not pick up the "Cpus_allowed_list"
    // line.
    const QByteArray prefix = QByteArray(field) + ':';
    // Files under /proc report a size of 0, so the text is read to its end and then split.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:   20480 kB" loses its name and padding, and the part before the next space gives
        // 20480.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    // A field that is not listed gives the same -1 as a file that does not open.
    return -1;
}
