#include "DemoServer.h"

#include "DemoCatalogue.h"
#include "DemoFaults.h"
#include "DemoImages.h"
#include "LiveLoop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <limits>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

// Every clip of a live channel lasts exactly this long (audio and video), see CMakeLists.txt.
constexpr double liveClipSeconds = 6.4;
constexpr const char *demoUser = "demo";
constexpr const char *demoPassword = "demo";

using Bytes = std::shared_ptr<const QByteArray>;

Bytes readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_shared<const QByteArray>(file.readAll());
}

QString param(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? QString::fromStdString(req.get_param_value(key)) : QString();
}

using Fault = std::optional<DemoFaults::Fault>;

bool drops(const Fault &fault)
{
    return fault && fault->mode == DemoFaults::Mode::Drop;
}

bool breaksJson(const Fault &fault)
{
    return fault && fault->mode == DemoFaults::Mode::BadJson;
}

// What a dropped connection delivers first: half of the answer, and never so much of a clip that
// a player would be minutes into it before the cut.
constexpr size_t dropCap = 256 * 1024;

size_t dropPoint(size_t length)
{
    return std::min(length / 2, dropCap);
}

// JSON that stops in the middle of an object, for answers that are not JSON to begin with.
constexpr const char *brokenJson = R"({"user_info":{"username":"demo","auth":1,"status":)";

// Served from memory with HTTP Range, as real servers do, so players can seek. A dropped
// connection sends part of the range asked for and closes, its length announced in full.
void serveBytes(httplib::Response &res, const Bytes &bytes, const char *contentType,
                const Fault &fault = std::nullopt)
{
    if (breaksJson(fault)) {
        res.set_content(brokenJson, "application/json");
        return;
    }
    const bool drop = drops(fault);
    std::optional<size_t> cut;
    res.set_content_provider(
        size_t(bytes->size()), contentType,
        [bytes, drop, cut](size_t offset, size_t length, httplib::DataSink &sink) mutable {
            // The first call sees the whole range: where it ends decides the cut.
            if (drop && !cut)
                cut = offset + dropPoint(length);
            if (cut && offset >= *cut)
                return false;
            const size_t end = cut ? *cut : offset + length;
            const size_t chunk = std::min<size_t>(end - offset, 256 * 1024);
            return sink.write(bytes->constData() + offset, chunk);
        });
}

void serveJson(httplib::Response &res, const QByteArray &json, const Fault &fault = std::nullopt)
{
    if (breaksJson(fault)) {
        // The answer cut off halfway, as a panel that runs out of memory mid-answer sends it.
        const QByteArray half = json.left(json.size() / 2);
        res.set_content(half.constData(), size_t(half.size()), "application/json");
        return;
    }
    if (drops(fault)) {
        serveBytes(res, std::make_shared<const QByteArray>(json), "application/json", fault);
        return;
    }
    res.set_content(json.constData(), size_t(json.size()), "application/json");
}

// A list kept in memory, sent without a copy: the large lists run to tens of megabytes.
void serveShared(httplib::Response &res, const Bytes &json, const Fault &fault)
{
    if (breaksJson(fault))
        serveJson(res, *json, fault);
    else
        serveBytes(res, json, "application/json", fault);
}

// A status page as web servers send it.
void serveError(httplib::Response &res, int status)
{
    res.status = status;
    const std::string page = "<html><head><title>Error " + std::to_string(status) +
                             "</title></head><body><h1>Error " + std::to_string(status) +
                             "</h1></body></html>\n";
    res.set_content(page, "text/html; charset=UTF-8");
}

// A web page where an answer should be: a maintenance notice in front of the panel.
void serveHtml(httplib::Response &res)
{
    res.set_content("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
                    "<title>Mantenimiento</title></head>\n<body><h1>Estamos en mantenimiento"
                    "</h1><p>Vuelve a intentarlo más tarde.</p></body></html>\n",
                    "text/html; charset=UTF-8");
}

bool isLoopback(const QUrl &url)
{
    if (url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace

struct DemoServer::Private
{
    QString mediaDir;
    DemoFaults faults;
    // Set before the server stops, so a slow answer gives up its wait.
    std::atomic<bool> stopping = false;
    std::atomic<bool> served = false;
    httplib::Server server;
    int port = 0;
    std::unique_ptr<DemoCatalogue> catalogue;
    std::optional<ScaledCatalogue::Size> scale;
    std::unique_ptr<ScaledCatalogue> scaled;
    DemoImages images;
    Bytes movies[2];
    Bytes episode;
    Bytes intro;
    std::vector<QByteArray> liveClips;

    int channelClip(int streamId) const
    {
        return scaled ? scaled->channelClip(streamId, int(liveClips.size()))
                      : DemoCatalogue::channelClip(streamId);
    }

    bool isMovie(int streamId) const
    {
        const int index = streamId - DemoCatalogue::firstMovieId;
        return scaled ? scaled->isMovie(streamId) : index >= 0 && index < DemoCatalogue::movieCount;
    }

    bool isEpisode(int episodeId) const
    {
        return scaled ? scaled->isEpisode(episodeId) : DemoCatalogue::isEpisode(episodeId);
    }

    bool credentialsOk(const httplib::Request &req, int userGroup, int passwordGroup) const
    {
        return req.matches[userGroup] == demoUser && req.matches[passwordGroup] == demoPassword;
    }

    // Fetches a loopback picture for the image proxy; nothing for anything else.
    std::optional<std::pair<std::string, std::string>> fetchLoopback(const QString &text)
    {
        const QUrl url(text);
        if (!url.isValid() || !isLoopback(url))
            return std::nullopt;
        httplib::Client client(url.host().toStdString(), url.port(80));
        client.set_connection_timeout(2);
        client.set_read_timeout(5);
        QString target = url.path(QUrl::FullyEncoded);
        if (target.isEmpty())
            target = QStringLiteral("/");
        if (url.hasQuery())
            target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
        // Marks the request so the proxy never fetches through itself.
        const auto result = client.Get(target.toStdString(), {{"X-Demo-Proxied", "1"}});
        if (!result || result->status != 200 ||
            result->get_header_value("Content-Type").rfind("image/", 0) != 0)
            return std::nullopt;
        return std::make_pair(result->body, result->get_header_value("Content-Type"));
    }

    using Handler =
        std::function<void(const httplib::Request &, httplib::Response &, const Fault &)>;

    // A route whose requests are of `kind` (for the panel API: of the kind of their action). A
    // fault set for that kind answers instead; one that needs the real answer (a broken or
    // dropped one) reaches the handler.
    void get(const char *pattern, const char *kind, Handler handler)
    {
        server.Get(pattern, [this, kind, handler = std::move(handler)](const httplib::Request &req,
                                                                       httplib::Response &res) {
            const QString kindName =
                kind ? QString::fromLatin1(kind) : DemoFaults::kindOfAction(param(req, "action"));
            const Fault fault = faults.find(kindName);
            if (!fault) {
                handler(req, res, std::nullopt);
                return;
            }
            switch (fault->mode) {
            case DemoFaults::Mode::Slow:
                if (!waitOrStop(fault->delay))
                    return;
                handler(req, res, std::nullopt);
                return;
            case DemoFaults::Mode::Error:
                serveError(res, fault->status);
                return;
            case DemoFaults::Mode::Html:
                serveHtml(res);
                return;
            case DemoFaults::Mode::BadJson:
            case DemoFaults::Mode::Drop:
                handler(req, res, fault);
                return;
            }
        });
    }

    // False when the server stops first.
    bool waitOrStop(std::chrono::seconds delay)
    {
        const auto until = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < until) {
            if (stopping)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    void routes()
    {
        get("/player_api.php", nullptr,
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                const QString user = param(req, "username");
                const QString password = param(req, "password");
                const QString action = param(req, "action");
                const QDateTime now = QDateTime::currentDateTime();
                if (action.isEmpty() || user != QLatin1String(demoUser) ||
                    password != QLatin1String(demoPassword)) {
                    serveJson(res, catalogue->account(user, password, now), fault);
                    return;
                }
                const QString category = param(req, "category_id");
                if (scaled) {
                    const QString id = param(
                        req, action == QLatin1String("get_vod_info") ? "vod_id" : "series_id");
                    if (const Bytes answer = scaled->answer(action, category, id)) {
                        serveShared(res, answer, fault);
                        return;
                    }
                }
                QByteArray json = "[]";
                if (action == QLatin1String("get_live_categories"))
                    json = catalogue->liveCategories();
                else if (action == QLatin1String("get_vod_categories"))
                    json = catalogue->vodCategories();
                else if (action == QLatin1String("get_series_categories"))
                    json = catalogue->seriesCategories();
                else if (action == QLatin1String("get_live_streams"))
                    json = catalogue->liveStreams(category, now);
                else if (action == QLatin1String("get_vod_streams"))
                    json = catalogue->vodStreams(category);
                else if (action == QLatin1String("get_series"))
                    json = catalogue->series(category);
                else if (action == QLatin1String("get_vod_info"))
                    json = *catalogue->vodInfo(param(req, "vod_id"));
                else if (action == QLatin1String("get_series_info"))
                    json = *catalogue->seriesInfo(param(req, "series_id"));
                serveJson(res, json, fault);
            });

        get(R"(/live/([^/]+)/([^/]+)/(\d{1,9})\.ts)", "media",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                const int clip = channelClip(std::stoi(req.matches[3]));
                if (!credentialsOk(req, 1, 2) || clip < 0) {
                    res.status = credentialsOk(req, 1, 2) ? 404 : 403;
                    return;
                }
                serveLive(res, liveClips.at(size_t(clip)), fault);
            });
        get(R"(/movie/([^/]+)/([^/]+)/(\d{1,9})\.(\w+))", "media",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                const int id = std::stoi(req.matches[3]);
                if (!credentialsOk(req, 1, 2)) {
                    res.status = 403;
                    return;
                }
                if (!isMovie(id)) {
                    res.status = 404;
                    return;
                }
                // Both catalogues start their movies at an odd id: even ones play the first clip.
                serveBytes(res, movies[(id - DemoCatalogue::firstMovieId) % 2], "video/mp4", fault);
            });
        get(R"(/series/([^/]+)/([^/]+)/(\d{1,9})\.(\w+))", "media",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                if (!credentialsOk(req, 1, 2)) {
                    res.status = 403;
                    return;
                }
                if (!isEpisode(std::stoi(req.matches[3]))) {
                    res.status = 404;
                    return;
                }
                serveBytes(res, episode, "video/mp4", fault);
            });

        get("/api/app_bootstrap.php", "vendor",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                serveJson(res, catalogue->bootstrap(param(req, "dns")), fault);
            });
        get("/api/intro.mp4", "vendor",
            [this](const httplib::Request &, httplib::Response &res, const Fault &fault) {
                serveBytes(res, intro, "video/mp4", fault);
            });
        get("/api/logo.png", "vendor",
            [this](const httplib::Request &, httplib::Response &res, const Fault &fault) {
                serveBytes(res, std::make_shared<const QByteArray>(images.logo()), "image/png",
                           fault);
            });

        get(R"(/seed/([^/]+)/(\d{1,4})/(\d{1,4}))", "images",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                const QByteArray jpeg =
                    images.placeholder(QString::fromStdString(req.matches[1]),
                                       std::stoi(req.matches[2]), std::stoi(req.matches[3]));
                serveBytes(res, std::make_shared<const QByteArray>(jpeg), "image/jpeg", fault);
            });
        // Relative artwork paths of the catalogue: a picture per name.
        get(R"(/images/([^/]+))", "images",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                const QByteArray jpeg =
                    images.placeholder(QString::fromStdString(req.matches[1]), 400, 600);
                serveBytes(res, std::make_shared<const QByteArray>(jpeg), "image/jpeg", fault);
            });

        // Image proxy: the picture named by "url" when it is a loopback address that serves one,
        // else the one named by "default".
        get("/", "images",
            [this](const httplib::Request &req, httplib::Response &res, const Fault &fault) {
                if (!req.has_param("url") || req.has_header("X-Demo-Proxied")) {
                    res.status = 404;
                    return;
                }
                auto picture = fetchLoopback(param(req, "url"));
                if (!picture)
                    picture = fetchLoopback(param(req, "default"));
                if (!picture) {
                    res.status = 404;
                    return;
                }
                serveBytes(
                    res,
                    std::make_shared<const QByteArray>(QByteArray::fromStdString(picture->first)),
                    picture->second.c_str(), fault);
            });
    }

    // An endless MPEG-TS broadcast, kept about a second ahead of the wall clock. A dropped one
    // closes after its first 256 KiB (a few seconds of picture).
    void serveLive(httplib::Response &res, const QByteArray &clip, const Fault &fault)
    {
        if (breaksJson(fault)) {
            res.set_content(brokenJson, "application/json");
            return;
        }
        auto loop = std::make_shared<LiveLoop>(clip, liveClipSeconds);
        const auto start = std::chrono::steady_clock::now();
        const int packetsPerTenth = std::max(1, int(clip.size() / 188 / liveClipSeconds / 10.0));
        const size_t cut = drops(fault) ? dropCap : std::numeric_limits<size_t>::max();
        res.set_chunked_content_provider("video/mp2t", [loop, start, packetsPerTenth, cut](
                                                           size_t offset, httplib::DataSink &sink) {
            if (offset >= cut)
                return false;
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double ahead = loop->secondsSent() - elapsed;
            if (ahead > 1.0) {
                std::this_thread::sleep_for(
                    std::chrono::duration<double>(std::min(ahead - 1.0, 0.1)));
                return sink.is_writable();
            }
            const QByteArray packets = loop->next(packetsPerTenth);
            return sink.write(packets.constData(), size_t(packets.size()));
        });
    }
};

DemoServer::DemoServer(QString mediaDir, DemoFaults faults)
    : d(std::make_unique<Private>())
{
    d->mediaDir = std::move(mediaDir);
    d->faults = std::move(faults);
}

DemoServer::~DemoServer() = default;

bool DemoServer::bind(int port, QString *error)
{
    const QDir dir(d->mediaDir);
    d->movies[0] = readFile(dir.filePath(QStringLiteral("movie_a.mp4")));
    d->movies[1] = readFile(dir.filePath(QStringLiteral("movie_b.mp4")));
    d->episode = readFile(dir.filePath(QStringLiteral("episode.mp4")));
    d->intro = readFile(dir.filePath(QStringLiteral("intro.mp4")));
    for (int i = 1; i <= DemoCatalogue::channelCount; ++i) {
        const Bytes clip =
            readFile(dir.filePath(QStringLiteral("live_%1.ts").arg(i, 2, 10, QLatin1Char('0'))));
        if (!clip || !LiveLoop(*clip, liveClipSeconds).isValid()) {
            *error =
                QStringLiteral("missing or unreadable live clip %1 in %2").arg(i).arg(d->mediaDir);
            return false;
        }
        d->liveClips.push_back(*clip);
    }
    if (!d->movies[0] || !d->movies[1] || !d->episode || !d->intro) {
        *error = QStringLiteral("missing media in %1 (build the demo-panel media first)")
                     .arg(d->mediaDir);
        return false;
    }

    // Live streams hold a thread each while they play.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    d->server.set_keep_alive_timeout(2);
    // The library listens with a queue of 5, which drops connections when the player opens many
    // at once (a page of pictures), each dropped one retried a second later. Listening again on
    // the bound socket widens the queue.
    socket_t listening = INVALID_SOCKET;
    d->server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    d->port = port == 0 ? d->server.bind_to_any_port("127.0.0.1")
                        : (d->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (d->port <= 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    ::listen(listening, 128);
    d->catalogue = std::make_unique<DemoCatalogue>(baseUrl());
    if (d->scale)
        d->scaled = std::make_unique<ScaledCatalogue>(baseUrl(), *d->scale);
    d->routes();
    return true;
}

void DemoServer::setScale(ScaledCatalogue::Size size)
{
    d->scale = size;
}

QString DemoServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

void DemoServer::run()
{
    d->server.listen_after_bind();
    d->served = true;
}

void DemoServer::stop()
{
    d->stopping = true;
    // A stop before the serving thread listens would be lost and leave run() serving: a signal
    // that arrives while a large catalogue is generated is taken just as serving starts.
    while (!d->server.is_running() && !d->served)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    d->server.stop();
}
