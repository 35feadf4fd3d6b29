#include "DemoServer.h"

#include "DemoCatalogue.h"
#include "DemoImages.h"
#include "LiveLoop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <httplib.h>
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

// Served from memory with HTTP Range, as real servers do, so players can seek.
void serveBytes(httplib::Response &res, const Bytes &bytes, const char *contentType)
{
    res.set_content_provider(size_t(bytes->size()), contentType,
                             [bytes](size_t offset, size_t length, httplib::DataSink &sink) {
                                 const size_t chunk = std::min<size_t>(length, 256 * 1024);
                                 return sink.write(bytes->constData() + offset, chunk);
                             });
}

void serveJson(httplib::Response &res, const QByteArray &json)
{
    res.set_content(json.constData(), size_t(json.size()), "application/json");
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
    httplib::Server server;
    int port = 0;
    std::unique_ptr<DemoCatalogue> catalogue;
    DemoImages images;
    Bytes movies[2];
    Bytes episode;
    Bytes intro;
    std::vector<QByteArray> liveClips;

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

    void routes()
    {
        server.Get("/player_api.php", [this](const httplib::Request &req, httplib::Response &res) {
            const QString user = param(req, "username");
            const QString password = param(req, "password");
            const QString action = param(req, "action");
            const QDateTime now = QDateTime::currentDateTime();
            if (action.isEmpty() || user != QLatin1String(demoUser) ||
                password != QLatin1String(demoPassword)) {
                serveJson(res, catalogue->account(user, password, now));
                return;
            }
            const QString category = param(req, "category_id");
            if (action == QLatin1String("get_live_categories"))
                serveJson(res, catalogue->liveCategories());
            else if (action == QLatin1String("get_vod_categories"))
                serveJson(res, catalogue->vodCategories());
            else if (action == QLatin1String("get_series_categories"))
                serveJson(res, catalogue->seriesCategories());
            else if (action == QLatin1String("get_live_streams"))
                serveJson(res, catalogue->liveStreams(category, now));
            else if (action == QLatin1String("get_vod_streams"))
                serveJson(res, catalogue->vodStreams(category));
            else if (action == QLatin1String("get_series"))
                serveJson(res, catalogue->series(category));
            else if (action == QLatin1String("get_vod_info"))
                serveJson(res, *catalogue->vodInfo(param(req, "vod_id")));
            else if (action == QLatin1String("get_series_info"))
                serveJson(res, *catalogue->seriesInfo(param(req, "series_id")));
            else
                serveJson(res, "[]");
        });

        server.Get(R"(/live/([^/]+)/([^/]+)/(\d{1,9})\.ts)",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       const int clip = DemoCatalogue::channelClip(std::stoi(req.matches[3]));
                       if (!credentialsOk(req, 1, 2) || clip < 0) {
                           res.status = credentialsOk(req, 1, 2) ? 404 : 403;
                           return;
                       }
                       serveLive(res, liveClips.at(size_t(clip)));
                   });
        server.Get(R"(/movie/([^/]+)/([^/]+)/(\d{1,9})\.(\w+))",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       const int index = std::stoi(req.matches[3]) - DemoCatalogue::firstMovieId;
                       if (!credentialsOk(req, 1, 2)) {
                           res.status = 403;
                           return;
                       }
                       if (index < 0 || index >= DemoCatalogue::movieCount) {
                           res.status = 404;
                           return;
                       }
                       serveBytes(res, movies[index % 2], "video/mp4");
                   });
        server.Get(R"(/series/([^/]+)/([^/]+)/(\d{1,9})\.(\w+))",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       if (!credentialsOk(req, 1, 2)) {
                           res.status = 403;
                           return;
                       }
                       if (!DemoCatalogue::isEpisode(std::stoi(req.matches[3]))) {
                           res.status = 404;
                           return;
                       }
                       serveBytes(res, episode, "video/mp4");
                   });

        server.Get("/api/app_bootstrap.php",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       serveJson(res, catalogue->bootstrap(param(req, "dns")));
                   });
        server.Get("/api/intro.mp4", [this](const httplib::Request &, httplib::Response &res) {
            serveBytes(res, intro, "video/mp4");
        });
        server.Get("/api/logo.png", [this](const httplib::Request &, httplib::Response &res) {
            const QByteArray png = images.logo();
            res.set_content(png.constData(), size_t(png.size()), "image/png");
        });

        server.Get(R"(/seed/([^/]+)/(\d{1,4})/(\d{1,4}))",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       const QByteArray jpeg =
                           images.placeholder(QString::fromStdString(req.matches[1]),
                                              std::stoi(req.matches[2]), std::stoi(req.matches[3]));
                       res.set_content(jpeg.constData(), size_t(jpeg.size()), "image/jpeg");
                   });
        // Relative artwork paths of the catalogue: a picture per name.
        server.Get(R"(/images/([^/]+))",
                   [this](const httplib::Request &req, httplib::Response &res) {
                       const QByteArray jpeg =
                           images.placeholder(QString::fromStdString(req.matches[1]), 400, 600);
                       res.set_content(jpeg.constData(), size_t(jpeg.size()), "image/jpeg");
                   });

        // Image proxy: the picture named by "url" when it is a loopback address that serves one,
        // else the one named by "default".
        server.Get("/", [this](const httplib::Request &req, httplib::Response &res) {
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
            res.set_content(picture->first, picture->second.c_str());
        });
    }

    // An endless MPEG-TS broadcast, kept about a second ahead of the wall clock.
    void serveLive(httplib::Response &res, const QByteArray &clip)
    {
        auto loop = std::make_shared<LiveLoop>(clip, liveClipSeconds);
        const auto start = std::chrono::steady_clock::now();
        const int packetsPerTenth = std::max(1, int(clip.size() / 188 / liveClipSeconds / 10.0));
        res.set_chunked_content_provider(
            "video/mp2t", [loop, start, packetsPerTenth](size_t, httplib::DataSink &sink) {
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

DemoServer::DemoServer(QString mediaDir)
    : d(std::make_unique<Private>())
{
    d->mediaDir = std::move(mediaDir);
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
    d->routes();
    return true;
}

QString DemoServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

void DemoServer::run()
{
    d->server.listen_after_bind();
}

void DemoServer::stop()
{
    d->server.stop();
}
