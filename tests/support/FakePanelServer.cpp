#include "FakePanelServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <variant>

namespace {

constexpr int kEstablished = 0x01;
constexpr int kListening = 0x0A;

struct ServerSocket
{
    int state;
    quint64 inode;
};

// The server's ends of its sockets, from the system's table of TCP sockets: lines of
// "sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...", addresses as
// hex IP:port. Empty when the table cannot be read.
std::optional<QList<ServerSocket>> serverSockets(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray localPort =
        ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QList<ServerSocket> sockets;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields.at(1).endsWith(localPort))
            sockets.append({fields.at(3).toInt(nullptr, 16), fields.at(9).toULongLong()});
    }
    return sockets;
}

// Shuts this process's connections accepted on `port`: a thread waiting on one for a next
// request then sees its end at once.
void shutDownConnections(int port)
{
    QSet<quint64> inodes;
    for (const ServerSocket &s : serverSockets(port).value_or(QList<ServerSocket>()))
        if (s.state != kListening && s.inode != 0)
            inodes.insert(s.inode);
    if (inodes.isEmpty())
        return;
    const QFileInfoList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System);
    for (const QFileInfo &descriptor : descriptors) {
        const QString target = descriptor.symLinkTarget().section(u'/', -1);
        if (!target.startsWith(u"socket:["))
            continue;
        const int fd = descriptor.fileName().toInt();
        struct stat status
        {};
        // The descriptor is checked again right before: it may have been closed and reused.
        if (inodes.contains(target.mid(8).chopped(1).toULongLong()) && ::fstat(fd, &status) == 0 &&
            inodes.contains(quint64(status.st_ino)))
            ::shutdown(fd, SHUT_RDWR);
    }
}

} // namespace

bool FakePanelServer::Request::hasHeader(const QByteArray &lowerName) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const auto &h) { return h.first == lowerName; });
}

FakePanelServer::Reply FakePanelServer::Reply::json(QByteArray body, int status)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

FakePanelServer::Reply FakePanelServer::Reply::withStatus(int code)
{
    Reply r;
    r.status = code;
    r.contentType = "text/html";
    r.body = "<html><body>" + QByteArray::number(code) + "</body></html>";
    return r;
}

struct FakePanelServer::Private
{
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenerDone{false};
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    QHash<QByteArray, std::variant<Reply, Handler>> routes;
    QList<Request> requests;

    // Waits up to `duration`; false when the server is stopping.
    bool waitFor(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(mutex);
        return !stopped.wait_for(lock, duration, [this] { return stopping; });
    }

    bool isStopping() const
    {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void handle(const httplib::Request &in, httplib::Response &out)
    {
        Request request;
        request.method = QByteArray::fromStdString(in.method);
        const QByteArray target = QByteArray::fromStdString(in.target);
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        for (const auto &[name, value] : in.headers) {
            // The library files the peer's addresses among the headers; they were not sent.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT")
                continue;
            request.headers.append(
                {QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value)});
        }

        std::variant<Reply, Handler> route = Reply::withStatus(404);
        {
            std::lock_guard lock(mutex);
            requests.append(request);
            const auto it = routes.constFind(request.path);
            if (it != routes.cend())
                route = *it;
        }
        const Reply reply = std::holds_alternative<Reply>(route)
                                ? std::get<Reply>(route)
                                : std::get<Handler>(route)(request);

        if (reply.delay.count() > 0 && !waitFor(reply.delay)) {
            out.status = 503;
            return;
        }

        out.status = reply.status;
        for (const auto &[name, value] : reply.headers)
            out.set_header(name.toStdString(), value.toStdString());

        const std::string contentType = reply.contentType.toStdString();
        auto body = std::make_shared<const QByteArray>(reply.body);
        if (reply.declaredLength) {
            out.set_content_provider(
                size_t(*reply.declaredLength), contentType,
                [this, body, hangUp = reply.hangUp,
                 sentBody = false](size_t, size_t, httplib::DataSink &sink) mutable {
                    if (!sentBody) {
                        sentBody = true;
                        if (!body->isEmpty() &&
                            !sink.write(body->constData(), size_t(body->size())))
                            return false;
                    }
                    // Returning false drops the connection; true with nothing written stalls.
                    return !hangUp && waitFor(std::chrono::milliseconds(5));
                });
        } else if (reply.endless) {
            out.set_chunked_content_provider(
                contentType, [this, body, flood = reply.flood,
                              sentBody = false](size_t, httplib::DataSink &sink) mutable {
                    if (!sentBody) {
                        sentBody = true;
                        if (!body->isEmpty())
                            return sink.write(body->constData(), size_t(body->size()));
                    }
                    static const std::string filler(64 * 1024, ' ');
                    if (flood)
                        return !isStopping() && sink.write(filler.data(), filler.size());
                    // Paced so the client sees a steady trickle rather than a flood.
                    if (!waitFor(std::chrono::milliseconds(5)) || !sink.is_writable())
                        return false;
                    return sink.write(filler.data(), 512);
                });
        } else if (contentType.empty() || body->isEmpty()) {
            out.body = body->toStdString();
            if (!contentType.empty())
                out.set_header("Content-Type", contentType);
        } else {
            // Served from the shared buffer: large answers are never copied per request.
            out.set_content_provider(size_t(body->size()), contentType,
                                     [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         const size_t chunk = std::min<size_t>(length, 256 * 1024);
                                         return sink.write(body->constData() + offset, chunk);
                                     });
        }
    }
};

FakePanelServer::FakePanelServer()
    : d(std::make_unique<Private>())
{
    // A connection waits for its next request as a real server's does. Closing it as soon as it
    // was idle also closed fresh connections whose request came a few milliseconds late on a
    // busy machine, which no client retries. Stopping does not wait for these: it shuts them.
    d->server.set_keep_alive_timeout(5);
    d->server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    d->server.Get(
        ".*", [this](const httplib::Request &in, httplib::Response &out) { d->handle(in, out); });
    // The library listens with a queue of 5, which drops connections when a client opens many at
    // once (ten slide requests, a page of pictures), each dropped one retried a second later.
    // Listening again on the bound socket widens the queue.
    socket_t listening = INVALID_SOCKET;
    d->server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        throw std::runtime_error("FakePanelServer: cannot bind 127.0.0.1");
    ::listen(listening, 128);
    d->thread = std::thread([this] {
        d->server.listen_after_bind();
        d->listenerDone = true;
    });
    // The socket already listens; this only keeps stop() from racing the accept loop's start.
    while (!d->server.is_running())
        std::this_thread::yield();
}

FakePanelServer::~FakePanelServer()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->stopped.notify_all();
    d->server.stop();
    // The listener ends once every connection's thread has: connections waiting for a next
    // request (or accepted just before the stop) are shut until it has.
    while (!d->listenerDone) {
        shutDownConnections(d->port);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (d->thread.joinable())
        d->thread.join();
}

quint16 FakePanelServer::port() const
{
    return quint16(d->port);
}

QString FakePanelServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

void FakePanelServer::serve(const QByteArray &path, Reply reply)
{
    std::lock_guard lock(d->mutex);
    d->routes.insert(path, std::move(reply));
}

void FakePanelServer::serve(const QByteArray &path, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.insert(path, std::move(handler));
}

int FakePanelServer::openConnections() const
{
    const std::optional<QList<ServerSocket>> sockets = serverSockets(d->port);
    if (!sockets)
        return -1;
    return int(std::count_if(sockets->cbegin(), sockets->cend(),
                             [](const ServerSocket &s) { return s.state == kEstablished; }));
}

QList<FakePanelServer::Request> FakePanelServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

QList<FakePanelServer::Request> FakePanelServer::requestsFor(const QByteArray &path) const
{
    std::lock_guard lock(d->mutex);
    QList<Request> out;
    for (const Request &r : d->requests)
        if (r.path == path)
            out.append(r);
    return out;
}

void FakePanelServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->requests.clear();
}
