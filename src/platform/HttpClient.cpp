#include "HttpClient.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <memory>

#if QT_CONFIG(ssl)
#include <QSslError>
#endif

namespace {

// Far above any real catalogue (a 300k-row list is ~150 MB); it only stops a runaway or hostile
// answer from exhausting memory before the deadline.
constexpr qint64 maxBodyBytes = qint64(1) << 30;

// Spare room left after the body so a block-reading parser can use the buffer in place.
constexpr qint64 bodyPadding = 64;

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply) {
            reply->disconnect();
            reply->deleteLater();
        }
    }
};

bool isHttpScheme(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString describeNetworkError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed by the server before the whole answer arrived");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("connection timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS handshake failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("network unavailable");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("proxy error");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("unsupported protocol");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
        return QStringLiteral("malformed HTTP answer");
    default:
        return QStringLiteral("network error %1").arg(int(error));
    }
}

constexpr int maxRedirects = 10;

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (uchar(c) & 0x80) == 0; });
}

bool isUtf8Name(const QByteArray &charset)
{
    return charset == "utf-8" || charset == "utf8";
}

QByteArray mediaTypeOf(const QByteArray &contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return contentType.left(semicolon < 0 ? contentType.size() : semicolon).trimmed().toLower();
}

// Whether the body can be handed back as it is, without a decoding pass.
bool isUtf8Already(const QByteArray &contentType)
{
    const QByteArray charset = HttpClient::charsetOf(contentType);
    if (!charset.isEmpty())
        return isUtf8Name(charset);
    return mediaTypeOf(contentType) == "application/json";
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("velmora-http"));
    m_networkContext = new QObject;
    m_networkContext->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_networkContext,
        [this] {
            m_manager = new QNetworkAccessManager(m_networkContext);
            // Transfers end by our own deadline, never by Qt's inactivity timer.
            m_manager->setTransferTimeout(0);
            m_manager->setAutoDeleteReplies(false);
        },
        Qt::BlockingQueuedConnection);
}

HttpClient::~HttpClient()
{
    QMetaObject::invokeMethod(
        m_networkContext,
        [this] {
            // Aborting finishes every exchange still running, which settles its caller's future.
            // An exchange resumed by an abort may start its next hop, hence the passes.
            for (int pass = 0; pass <= maxRedirects + 1; ++pass) {
                bool aborted = false;
                for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>()) {
                    if (!reply->isFinished()) {
                        reply->abort();
                        aborted = true;
                    }
                }
                if (!aborted)
                    break;
            }
            delete m_networkContext;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString HttpClient::describeAddress(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

QByteArray HttpClient::charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return {};
}

std::optional<QByteArray> HttpClient::toUtf8(const QByteArray &body, const QByteArray &contentType,
                                             QString *error)
{
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        charset = mediaTypeOf(contentType) == "application/json" ? "utf-8" : "iso-8859-1";
    if (isUtf8Name(charset))
        return body;

    // ASCII is the same in UTF-8 and in every charset a panel is likely to name.
    const bool asciiCompatible = charset == "iso-8859-1" || charset == "latin1" ||
                                 charset == "us-ascii" || charset == "windows-1252" ||
                                 charset.startsWith("iso-8859-");
    if (asciiCompatible && isAscii(body))
        return body;

    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) {
        if (error)
            *error = QStringLiteral("unsupported charset \"%1\"").arg(QString::fromLatin1(charset));
        return std::nullopt;
    }
    const QString text = decoder(body);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("body is not valid %1").arg(QString::fromLatin1(charset));
        return std::nullopt;
    }
    return text.toUtf8();
}

QCoro::Task<HttpClient::Response> HttpClient::get(QUrl url, std::chrono::milliseconds timeout)
{
    if (!url.isValid() || url.host().isEmpty()) {
        Response response;
        response.error = QStringLiteral("invalid address");
        co_return response;
    }
    if (!isHttpScheme(url)) {
        Response response;
        response.error = QStringLiteral("unsupported scheme (%1)").arg(describeAddress(url));
        co_return response;
    }

    // The transfer runs on the network thread, so a large answer never costs the UI thread a
    // frame; only the finished response comes back here.
    // The response travels in a shared box so that it can be moved out of the future here:
    // the future's own copy would otherwise keep a large body alive until the future is gone.
    using Box = std::shared_ptr<Response>;
    auto promise = std::make_shared<QPromise<Box>>();
    QFuture<Box> future = promise->future();
    promise->start();
    QNetworkAccessManager *manager = m_manager;
    QMetaObject::invokeMethod(m_networkContext, [manager, promise, url, timeout] {
        QCoro::connect(exchange(*manager, url, timeout), manager, [promise](Response response) {
            promise->addResult(std::make_shared<Response>(std::move(response)));
            promise->finish();
        });
    });
    const Box box = co_await future;
    Response response = std::move(*box);
    co_return response;
}

QCoro::Task<HttpClient::Response> HttpClient::exchange(QNetworkAccessManager &manager, QUrl url,
                                                       std::chrono::milliseconds timeout)
{
    Response response;
    // One deadline for the whole exchange, redirects included.
    QDeadlineTimer deadline(timeout, Qt::PreciseTimer);
    for (int hop = 0;; ++hop) {
        Hop result = co_await fetchOnce(manager, url, deadline, timeout);
        if (!result.redirectTo)
            co_return std::move(result.response);

        const QUrl target = url.resolved(*result.redirectTo);
        if (!isHttpScheme(target) || target.host().isEmpty()) {
            response.error =
                QStringLiteral("redirect to a scheme other than http or https refused (%1)")
                    .arg(describeAddress(url));
            co_return response;
        }
        if (hop + 1 > maxRedirects) {
            response.error = QStringLiteral("too many redirects (%1)").arg(describeAddress(url));
            co_return response;
        }
        url = target;
    }
}

QCoro::Task<HttpClient::Hop> HttpClient::fetchOnce(QNetworkAccessManager &manager, QUrl url,
                                                   QDeadlineTimer deadline,
                                                   std::chrono::milliseconds timeout)
{
    Hop hop;
    Response &response = hop.response;
    const QString address = describeAddress(url);

    QNetworkRequest request(url);
    // Redirects are followed here, hop by hop: Qt 6.4 loses the answer of a redirect chain
    // over a reused connection (status 100, empty body, repeated requests).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Nothing the client remembers may ride along: no cookies or reused credentials. (The manager
    // has no cache; asking for "always network" would add Cache-Control and Pragma headers.)
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager.get(request));
    QPointer<QNetworkReply> guard(reply.get());

    bool timedOut = false;
    bool tooLarge = false;
    QStringList tlsErrors;
    QByteArray body;

    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                     [r = reply.get(), &body]() {
                         const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
                         if (length.isValid() && length.toLongLong() > 0 &&
                             length.toLongLong() <= maxBodyBytes && body.isEmpty())
                             body.reserve(length.toLongLong() + bodyPadding);
                     });
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(),
                     [r = reply.get(), &body, &tooLarge]() {
                         if (tooLarge)
                             return;
                         if (body.size() + r->bytesAvailable() > maxBodyBytes) {
                             tooLarge = true;
                             r->abort();
                             return;
                         }
                         body.append(r->readAll());
                     });
#if QT_CONFIG(ssl)
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                     [&tlsErrors](const QList<QSslError> &errors) {
                         for (const QSslError &e : errors)
                             tlsErrors.append(e.errorString());
                     });
#endif

    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [r = reply.get(), &timedOut]() {
        timedOut = true;
        r->abort();
    });
    timer.start(std::max<qint64>(0, deadline.remainingTime()));

    if (!reply->isFinished())
        co_await reply.get();
    timer.stop();

    if (!guard) {
        // The client went away with its manager mid-request.
        (void)reply.release();
        response.error = QStringLiteral("request cancelled (%1)").arg(address);
        co_return hop;
    }

    reply->disconnect();
    if (!tooLarge && reply->bytesAvailable() > 0)
        body.append(reply->readAll());

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    if (timedOut) {
        response.error = QStringLiteral("no complete answer within %1 ms (%2)")
                             .arg(timeout.count())
                             .arg(address);
        co_return hop;
    }
    if (tooLarge) {
        response.error =
            QStringLiteral("answer larger than %1 bytes (%2)").arg(maxBodyBytes).arg(address);
        co_return hop;
    }
    if (status.isValid() && isRedirectStatus(status.toInt()) && reply->hasRawHeader("Location")) {
        hop.redirectTo = QUrl::fromEncoded(reply->rawHeader("Location"));
        co_return hop;
    }
    if (status.isValid() && status.toInt() != 200) {
        response.outcome = Response::Outcome::BadStatus;
        response.status = status.toInt();
        response.error = QStringLiteral("HTTP status %1 (%2)").arg(response.status).arg(address);
        co_return hop;
    }
    if (error != QNetworkReply::NoError || !status.isValid()) {
        QString description = describeNetworkError(error);
        if (!tlsErrors.isEmpty())
            description += QStringLiteral(": ") + tlsErrors.join(QStringLiteral("; "));
        response.error = QStringLiteral("%1 (%2)").arg(description, address);
        co_return hop;
    }

    response.status = 200;
    const QByteArray contentType = reply->rawHeader("Content-Type");
    reply.reset();

    // Converting a large body takes a while; this is the network thread, not the UI thread.
    QString decodeError;
    std::optional<QByteArray> utf8 = isUtf8Already(contentType)
                                         ? std::optional<QByteArray>(std::move(body))
                                         : toUtf8(body, contentType, &decodeError);
    if (!utf8) {
        response.error = QStringLiteral("%1 (%2)").arg(decodeError, address);
        co_return hop;
    }
    response.outcome = Response::Outcome::Answer;
    response.utf8Body = std::move(*utf8);
    co_return hop;
}
