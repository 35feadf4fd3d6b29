// Maps generated get_vod_streams answers of 10k, 100k and 300k rows (~500 bytes a row) with the
// catalogue mapping and with a QJsonDocument-based reference of the same rules, and reports
// throughput (bytes/s) and the peak resident memory that one mapping adds while its records are
// held, measured in a forked child (VmHWM after resetting it through /proc/self/clear_refs).
//
// Throughput is computed from CPU time, which the other work on a shared machine disturbs least.
//
//   cmake --build build/dev --target bench_catalogue_mapping
//   build/dev/bin/bench_catalogue_mapping --benchmark_counters_tabular=true

#include "catalogue/CatalogueMapping.h"
#include "catalogue/ContentKind.h"
#include "catalogue/Identifiers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const MappingContext context{QStringLiteral("http://panel.example:8080"),
                             QStringLiteral("subscriber"), QStringLiteral("s3cret"),
                             QStringLiteral("https://placeholder.example")};

// A get_vod_streams answer with the keys real panels send, in varied shapes: ratings as texts
// or numbers, artwork absent, relative or absolute, backdrops as lists or texts, titles with
// escapes and accents.
QByteArray vodAnswer(int rows)
{
    QRandomGenerator random(rows);
    static const char *const words[] = {"La",      "noche", "del",     "último",      "viaje",
                                        "Sombras", "de",    "ciudad",  "El",          "regreso",
                                        "Amor",    "en",    "tiempos", "\\\"Uno\\\"", "Café"};
    static const char *const extensions[] = {"mkv", "mp4", "avi"};
    QByteArray out;
    out.reserve(qsizetype(rows) * 520 + 64);
    out.append('[');
    for (int i = 0; i < rows; ++i) {
        if (i)
            out.append(',');
        const int id = 100000 + int(random.bounded(900000));
        QByteArray title;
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

// The same rules over QJsonDocument, as a straightforward implementation would write them.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

QList<ContentItem> referenceMapVod(const QByteArray &body, const MappingContext &c)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonArray rows = document.array();
    QList<ContentItem> items;
    items.reserve(rows.size());
    const QString base =
        c.serverUrl + QStringLiteral("/movie/") + c.username + u'/' + c.password + u'/';
    for (const QJsonValue &rowValue : rows) {
        const QJsonObject row = rowValue.toObject();
        QString streamId = textOf(row.value(u"stream_id"));
        if (streamId.isEmpty())
            streamId = QStringLiteral("null");
        QString rawPoster;
        for (const auto key : {u"stream_icon", u"cover", u"movie_image", u"poster_path"}) {
            const QString text = textOf(row.value(QStringView(key))).trimmed();
            if (!text.isEmpty()) {
                rawPoster = text;
                break;
            }
        }
        const QString poster = CatalogueMapping::resolveArtworkUrl(
            rawPoster, c.serverUrl,
            CatalogueMapping::placeholderArtwork(c.placeholderImageEndpoint, streamId));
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
    return newestFirst(std::move(items), Identifiers::vod);
}

QList<ContentItem> projectMapVod(const QByteArray &body, const MappingContext &c)
{
    auto result = CatalogueMapping::mapVodStreams(body, c);
    return result.ok() ? std::move(result).value() : QList<ContentItem>();
}

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Peak resident memory (bytes) that one mapping adds, measured in a forked child so that
// earlier runs' freed memory cannot hide it. The result list is kept until the peak is read.
qint64 peakIncrease(QList<ContentItem> (*map)(const QByteArray &, const MappingContext &),
                    const QByteArray &body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // resets VmHWM to the current VmRSS
        clear.close();
        const qint64 before = statusKiB("VmRSS");
        const QList<ContentItem> items = map(body, context);
        const qint64 peak = statusKiB("VmHWM");
        benchmark::DoNotOptimize(items.size());
        const qint64 increase = (peak - before) * 1024;
        [[maybe_unused]] const auto written = write(fds[1], &increase, sizeof increase);
        _exit(0);
    }
    close(fds[1]);
    qint64 increase = -1;
    if (read(fds[0], &increase, sizeof increase) != sizeof increase)
        increase = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return increase;
}

const QByteArray &answer(int rows)
{
    static QMap<int, QByteArray> cache;
    auto found = cache.find(rows);
    if (found == cache.end()) {
        QByteArray body = vodAnswer(rows);
        // As the panel client hands it over: with simdjson's padding reserved.
        body.reserve(body.size() + CatalogueMapping::bodyPadding);
        found = cache.insert(rows, body);
    }
    return *found;
}

// With `release` 0 the clock covers what a caller waits for, parsing and mapping until the
// records are ready; the records are released with the clock stopped and the heap trimmed, as a
// fresh worker would find it. With `release` 1 the clock also covers releasing the records
// (the full cycle of loading a list and dropping it).
void run(benchmark::State &state,
         QList<ContentItem> (*map)(const QByteArray &, const MappingContext &))
{
    const QByteArray &body = answer(int(state.range(0)));
    const bool timedRelease = state.range(1) != 0;
    qsizetype count = 0;
    for (auto _ : state) {
        QList<ContentItem> items = map(body, context);
        count = items.size();
        benchmark::DoNotOptimize(items.constData());
        if (!timedRelease) {
            state.PauseTiming();
            items = {};
            malloc_trim(0);
            state.ResumeTiming();
        }
    }
    if (count != state.range(0))
        state.SkipWithError("wrong number of records");
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["answer_MB"] = double(body.size()) / 1e6;
    if (!timedRelease) {
        const double peak = double(peakIncrease(map, body));
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["peak_x_answer"] = peak / double(body.size());
    }
}

void BM_Project(benchmark::State &state)
{
    run(state, projectMapVod);
}

void BM_QJsonReference(benchmark::State &state)
{
    run(state, referenceMapVod);
}

} // namespace

BENCHMARK(BM_Project)
    ->ArgNames({"rows", "release"})
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonReference)
    ->ArgNames({"rows", "release"})
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
