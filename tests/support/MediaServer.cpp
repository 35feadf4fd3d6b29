/*
 * Runs an httplib server on its own thread to stream test media. The constructor loads the live
 * clips into memory, registers the routes and binds the port before the thread starts, so the port
 * is known when it returns. Content providers run after their handler has returned, so they keep
 * pointers into Private, which outlives them. The destructor raises the shared stopping flag, then
 * stops the server and joins the thread.
 */
#include "MediaServer.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <thread>

struct MediaServer::Private
{
    httplib::Server server;
    std::thread thread;
    int port = 0;
    QByteArray live;
    QByteArray oddLive;
    double liveSeconds = 1;
    // Set by the destructor and polled by the providers on httplib's threads, hence atomic.
    std::atomic<bool> stopping{false};
    std::atomic<int> liveRequests{0};
};

namespace {
// A file that cannot be opened gives the same empty array as an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

MediaServer::MediaServer(const QString &folder, const QString &liveFile, double liveSeconds,
                         const QString &oddChannelFile)
    : d(std::make_unique<Private>())
{
    d->live = readAll(liveFile);
    d->oddLive = oddChannelFile.isEmpty() ? d->live : readAll(oddChannelFile);
    // The pacing below divides by this duration, so zero or less becomes one second.
    d->liveSeconds = liveSeconds > 0 ? liveSeconds : 1;
    d->server.set_mount_point("/media", folder.toStdString());
    d->server.Get(R"(/live/[^/]+/[^/]+/(\d+)\.ts)", [this](const httplib::Request &req,
                                                           httplib::Response &res) {
        ++d->liveRequests;
        Private *p = d.get();
        const bool odd = std::stoll(req.matches[1].str()) % 2 != 0;
        const QByteArray *stream = odd ? &p->oddLive : &p->live;
        res.set_chunked_content_provider("video/mp2t", [p, stream](size_t,
                                                                   httplib::DataSink &sink) {
            // 188-byte packets, a tenth of a second of stream each turn.
            const size_t perTurn =
                std::max<size_t>(188, size_t(stream->size() / (p->liveSeconds * 10)) / 188 * 188);
            // Rounded down to whole packets: 1,200,000 bytes lasting 6 s give 20,000, sent as
            // 19,928 (106 packets).
            size_t offset = 0;
            const auto start = std::chrono::steady_clock::now();
            double sentSeconds = 0;
            while (!p->stopping && sink.is_writable()) {
                if (offset >= size_t(stream->size()))
                    offset = 0;
                const size_t n = std::min(perTurn, size_t(stream->size()) - offset);
                if (!sink.write(stream->constData() + offset, n))
                    break;
                offset += n;
                // One full pass over the file adds liveSeconds. After 2.5 s of stream the loop
                // sleeps until 1.5 s past the start.
                sentSeconds += double(n) / stream->size() * p->liveSeconds;
                // Keep one second ahead of real time, as a live server's buffer would.
                const auto due =
                    start + std::chrono::duration<double>(std::max(0.0, sentSeconds - 1.0));
                std::this_thread::sleep_until(due);
            }
            sink.done();
            // False keeps httplib from calling the provider again.
            return false;
        });
    });
    // /slow/<bytes per second>/<file>: a file of the folder, sent no faster than that.
    d->server.Get(R"(/slow/(\d+)/([^/]+))", [this, folder](const httplib::Request &req,
                                                           httplib::Response &res) {
        auto body = std::make_shared<QByteArray>(
            readAll(folder + u'/' + QString::fromStdString(req.matches[2].str())));
        if (body->isEmpty()) {
            res.status = 404;
            return;
        }
        // 50000 bytes per second become 5000 each 100 ms; the minimum of one byte keeps every turn
        // moving forward.
        const size_t perTenth = std::max<size_t>(1, std::stoull(req.matches[1].str()) / 10);
        Private *p = d.get();
        res.set_content_provider(
            size_t(body->size()), "application/octet-stream",
            [p, body, perTenth](size_t offset, size_t length, httplib::DataSink &sink) {
                const size_t n = std::min(perTenth, length);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return !p->stopping && sink.write(body->constData() + offset, n);
            });
    });
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
}

MediaServer::~MediaServer()
{
    // Must come before the join: an endless live provider would otherwise keep its worker, and so
    // the join, waiting.
    d->stopping = true;
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QString MediaServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

int MediaServer::liveRequests() const
{
    return d->liveRequests;
}
