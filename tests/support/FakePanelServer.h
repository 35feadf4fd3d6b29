#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// An HTTP server on 127.0.0.1 (ephemeral port, its own threads) that plays a panel, the vendor
// service or any other peer in tests: each path serves a scripted answer, and every request is
// recorded as it arrived so a test can assert the exact query that was sent.
class FakePanelServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;  // as sent, still percent-encoded
        QByteArray query; // the raw text after "?", as sent; empty when there was none
        QList<QPair<QByteArray, QByteArray>> headers; // names lower-cased, in no fixed order

        bool hasHeader(const QByteArray &lowerName) const;
    };

    struct Reply
    {
        int status = 200;
        // Sent as the Content-Type header unless empty (then no Content-Type at all).
        QByteArray contentType = "application/json";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers, e.g. Location
        // Waited before the status line is sent.
        std::chrono::milliseconds delay{0};
        // After the headers and `body`, keep sending filler chunks until the client hangs up or
        // the server stops: an answer that never completes while data keeps flowing.
        bool endless = false;
        // With `endless`: 64 KiB chunks as fast as the client reads them.
        bool flood = false;
        // Sent as Content-Length instead of the body's own length: after `body` nothing more
        // comes, and the connection is held open (until the client hangs up or the server stops)
        // or, with `hangUp`, closed at once.
        std::optional<qint64> declaredLength;
        bool hangUp = false;

        static Reply json(QByteArray body, int status = 200);
        static Reply withStatus(int code);
    };

    using Handler = std::function<Reply(const Request &)>;

    FakePanelServer();
    ~FakePanelServer();
    FakePanelServer(const FakePanelServer &) = delete;
    FakePanelServer &operator=(const FakePanelServer &) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Scripted answers, by path (without query). Unscripted paths answer 404.
    void serve(const QByteArray &path, Reply reply);
    void serve(const QByteArray &path, Handler handler);

    // Connections to this server that the client has not closed (read from the system's table of
    // TCP sockets: a client that hangs up leaves none, whatever the server is still doing).
    int openConnections() const;

    QList<Request> requests() const;
    // Requests recorded for one path, in arrival order.
    QList<Request> requestsFor(const QByteArray &path) const;
    void clearRequests();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
