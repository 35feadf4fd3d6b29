#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <optional>

// Plain HTTP(S) GET for the panel and vendor services.
//
// - The whole answer, body included, must arrive before the caller's deadline; the deadline is a
//   timer of our own that aborts the transfer (Qt's own transfer timeout only measures silence).
// - Only status 200 is an answer. Any other status is reported as such, without a body.
// - The body comes back as UTF-8, decoded from the charset of Content-Type; application/json
//   without a charset is UTF-8 and anything else without one is ISO-8859-1. A UTF-8 body is handed
//   back as received (no copy).
// - Redirects are followed only to http and https URLs. No cookies, no cache, no stored
//   credentials, no headers of the player's own; TLS errors are never ignored.
// - Error descriptions name the address without user info, query or fragment, so they never
//   carry credentials.
//
// Called from the UI thread; transfers run on a network thread of the client's own, so reading a
// large answer never holds up the UI. Any number of requests may be in flight.
class HttpClient : public QObject
{
    Q_OBJECT
public:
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
    struct Hop
    {
        Response response;
        std::optional<QUrl> redirectTo; // set when the answer was a redirect to follow
    };
    // Both run on the network thread.
    static QCoro::Task<Response> exchange(QNetworkAccessManager &manager, QUrl url,
                                          std::chrono::milliseconds timeout);
    static QCoro::Task<Hop> fetchOnce(QNetworkAccessManager &manager, QUrl url,
                                      QDeadlineTimer deadline, std::chrono::milliseconds timeout);

    QThread m_thread;
    QObject *m_networkContext = nullptr; // lives on m_thread; owns the manager
    QNetworkAccessManager *m_manager = nullptr;
};
