#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

// Plain HTTP(S) GET for the panel and vendor services, over libcurl.
//
// - The whole answer, body included, must arrive before the caller's deadline, redirects
//   included. A request that misses it or is given up for any other reason closes its
//   connection, so a slow or hostile server never keeps later requests to it from going out.
// - Memory is bounded whatever the server sends: an answer whose declared length is above the
//   cap is refused as soon as its headers arrive; the bodies of all requests in flight together
//   never hold more than the cap; the read buffer has a fixed size; nothing is reserved from what
//   a header claims beyond twice what has arrived (a declared length only sizes the body's last
//   block, once half of it is here).
// - Only status 200 is an answer. Any other status is reported as such, without a body (the
//   transfer stops at its first byte).
// - The body comes back as UTF-8, decoded from the charset of Content-Type; application/json
//   without a charset is UTF-8 and anything else without one is ISO-8859-1. A UTF-8 body is handed
//   back as received (no copy), with `kBodyPadding` bytes of spare capacity after it so a parser
//   can read it in place.
// - Redirects are followed only to http and https URLs, at most ten. No cookies, no cache, no
//   proxy, no credentials (user info in the address is dropped); the headers are those a browser
//   sends for a plain request. TLS errors are never ignored.
// - Error descriptions name the address without user info, query or fragment, so they never
//   carry credentials.
//
// Called from the UI thread; transfers run on a network thread of the client's own, so reading a
// large answer never holds up the UI. Any number of requests may be in flight. Destroying the
// client settles every request still running as failed.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    // Far above any real catalogue (bench/README.md has the largest list's size); it only stops a
    // runaway or hostile answer from exhausting memory before the deadline.
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(1) << 30;
    // Spare room left after a body (simdjson reads in blocks past the end).
    static constexpr qsizetype kBodyPadding = 64;

    struct Response
    {
        enum class Outcome
        {
            Answer,    // status 200, utf8Body holds the decoded body
            BadStatus, // the server answered with another status (in `status`)
            Failed,    // no usable answer: `error` says why
        };

        Outcome outcome = Outcome::Failed;
        int status = 0;
        QByteArray utf8Body;
        QString error;

        bool isAnswer() const { return outcome == Outcome::Answer; }
    };

    explicit HttpClient(QObject *parent = nullptr);
    // `maxBodyBytes` caps one answer's declared length and what all answers in flight hold.
    explicit HttpClient(qint64 maxBodyBytes, QObject *parent = nullptr);
    ~HttpClient() override;

    // Never throws; every failure is a Response with outcome Failed or BadStatus.
    QCoro::Task<Response> get(QUrl url, std::chrono::milliseconds timeout);

    // The decoding rule, exposed for tests: the body as UTF-8 bytes, or nothing (with `error`
    // set) when the charset is unknown or the bytes are not valid in it. Safe on any thread.
    static std::optional<QByteArray> toUtf8(const QByteArray &body, const QByteArray &contentType,
                                            QString *error);

    // The charset parameter of a Content-Type value, lower-cased and unquoted; empty when none.
    static QByteArray charsetOf(const QByteArray &contentType);

    // How an address appears in error descriptions: no user info, query or fragment.
    static QString describeAddress(const QUrl &url);

private:
    class Transfers;
    std::unique_ptr<Transfers> d;
};
