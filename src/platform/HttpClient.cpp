/*
 * Runs HTTP requests on a network thread and hands each result back to a coroutine. get() checks
 * the address and passes the request to start(), which queues it and wakes the thread. There run()
 * gives it to curl through begin(), onBody() collects the body, and finish() settles it with what
 * outcome() makes of the result. The mutex guards just the queue and the stop flag; the running
 * transfers and the byte count belong to the network thread. Destruction sets the flag, wakes the
 * thread and joins it, after which no request is left open.
 */
#include "HttpClient.h"

#include "platform/BodyBuffer.h"

#include <QCoroFuture>
#include <QPromise>
#include <QStringDecoder>
#include <algorithm>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr long kMaxRedirects = 10;

// What one transfer buffers between reads, whatever the server sends.
constexpr long kReadBufferBytes = 128 * 1024;

// The headers a browser sends with a plain request; curl's own "Accept: */*" is left out.
constexpr const char *kRequestHeaders[] = {"Accept:", "Accept-Language: en-US,*",
                                           "User-Agent: Mozilla/5.0", "Connection: Keep-Alive"};
// Set as a curl option and not as a plain header, so that curl also unpacks the answer. onBody()
// therefore sees and counts unpacked bytes.
constexpr const char *kAcceptEncoding = "gzip, deflate";

bool isHttpScheme(const QUrl &url)
{
    // QUrl keeps the scheme in lower case, so an exact comparison is enough.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (uchar(c) & 0x80) == 0; });
}

// Expects a lower-cased name, as charsetOf() returns it.
bool isUtf8Name(const QByteArray &charset)
{
    return charset == "utf-8" || charset == "utf8";
}

QByteArray mediaTypeOf(const QByteArray &contentType)
{
    // "Application/JSON; charset=x" gives "application/json"; without a semicolon the whole value
    // is taken.
    const qsizetype semicolon = contentType.indexOf(';');
    return contentType.left(semicolon < 0 ? contentType.size() : semicolon).trimmed().toLower();
}

// Whether the body can be handed back as it is, without a decoding pass.
bool isUtf8Already(const QByteArray &contentType)
{
    const QByteArray charset = HttpClient::charsetOf(contentType);
    // A named charset decides alone: "application/json; charset=latin1" still goes through
    // decoding.
    if (!charset.isEmpty())
        return isUtf8Name(charset);
    return mediaTypeOf(contentType) == "application/json";
}

// finish() asks this to decide whether to keep curl's error text, and outcome() to choose the
// message, so both must agree on the same codes.
bool isTlsFailure(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        return false;
    }
}

// Why a transfer ended without an answer, in words of our own: curl's texts may name the
// address.
QString describeFailure(CURLcode code, long redirects)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("connection refused");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("host not found");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("proxy error");
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("connection closed by the server before the whole answer arrived");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return QStringLiteral("malformed HTTP answer");
    // begin() allows curl just http and https, so once a redirect has been counted the refused
    // scheme came from a redirect's target.
    case CURLE_UNSUPPORTED_PROTOCOL:
        return redirects > 0
                   ? QStringLiteral("redirect to a scheme other than http or https refused")
                   : QStringLiteral("unsupported protocol");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("too many redirects");
    default:
        return QStringLiteral("network error %1").arg(int(code));
    }
}

// Several clients may be created at once; call_once makes the later ones wait until curl's global
// state is ready.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Every transfer of one client, driven by one curl multi handle on a thread of its own. Only
// that thread touches the handles, the transfers and the byte count; other threads hand over
// new requests through the queue and wake it.
class HttpClient::Transfers
{
public:
    using Done = std::function<void(Response)>;

    explicit Transfers(qint64 maxBodyBytes)
        : m_maxBodyBytes(maxBodyBytes)
    {
        initialiseCurlOnce();
        m_multi = curl_multi_init();
        for (const char *header : kRequestHeaders)
            m_headers = curl_slist_append(m_headers, header);
        // Started in the constructor's body, when the multi handle, the headers and the members
        // declared after m_thread, such as the mutex and the queue, are ready for run().
        m_thread = std::thread([this] { run(); });
    }

    // The flag is set under the lock, so a request is either queued before it and settled by
    // run(), or turned away by start(). The wake-up cuts short a poll that could last a second.
    // The multi handle and the headers are freed after the join, when no transfer uses them any
    // more.
    ~Transfers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        curl_multi_wakeup(m_multi);
        m_thread.join();
        curl_multi_cleanup(m_multi);
        curl_slist_free_all(m_headers);
    }

    // `done` runs on the network thread, exactly once.
    void start(QUrl url, std::chrono::milliseconds timeout, Done done)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->owner = this;
        transfer->address = describeAddress(url);
        // User info never travels (curl would send it as credentials); the path is sent with
        // repeated "/" folded, as browsers and Qt do.
        transfer->target =
            url.adjusted(QUrl::RemoveUserInfo | QUrl::NormalizePathSegments).toEncoded();
        transfer->timeout = timeout;
        transfer->done = std::move(done);
        {
            std::lock_guard lock(m_mutex);
            if (!m_stopping) {
                m_queue.push_back(std::move(transfer));
                transfer = nullptr;
            }
        }
        // Still set only when the stop flag kept it out of the queue. The callback runs outside
        // the lock, so it cannot deadlock on it.
        if (transfer)
            transfer->done(cancelled(*transfer));
        else
            curl_multi_wakeup(m_multi);
    }

private:
    // One request from start() until its callback has run. It lives on the heap and is passed on
    // by unique_ptr, so its address stays fixed while curl holds pointers to it and to its error
    // buffer.
    struct Transfer
    {
        Transfers *owner = nullptr;
        CURL *easy = nullptr;
        QByteArray target;
        QString address;
        std::chrono::milliseconds timeout{0};
        Done done;
        BodyBuffer body{HttpClient::kBodyPadding};
        bool statusRefused = false; // stopped at the body of a status other than 200
        // Set when the next piece would take all bodies together past the cap.
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    static Response cancelled(const Transfer &transfer)
    {
        Response response;
        response.error = QStringLiteral("request cancelled (%1)").arg(transfer.address);
        return response;
    }

    // curl's write callback. Returning less than it was given makes curl end the transfer with a
    // write error, which says nothing about the cause; the two flags keep the cause for outcome().
    static size_t onBody(char *data, size_t size, size_t count, void *user)
    {
        auto *transfer = static_cast<Transfer *>(user);
        const size_t bytes = size * count;
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            // A redirect's own page is read past, anything else ends the transfer.
            if (status >= 300 && status < 400)
                return bytes;
            transfer->statusRefused = true;
            return 0;
        }
        Transfers &owner = *transfer->owner;
        // Compares with the room left instead of adding up, so nothing can overflow. With a cap of
        // 100 bytes and 70 held by all running transfers, a piece of 30 fits and one of 31 ends
        // this transfer.
        if (qint64(bytes) > owner.m_maxBodyBytes - owner.m_buffered) {
            transfer->tooLarge = true;
            return 0;
        }
        // The declared length is passed on once, with the first piece. It is -1 when the server
        // named none, and for a packed answer it counts the packed bytes, so it is a hint and not
        // the final size.
        if (transfer->body.size() == 0) {
            curl_off_t declared = -1;
            curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            transfer->body.expect(qint64(declared));
        }
        transfer->body.append(data, qsizetype(bytes));
        owner.m_buffered += qint64(bytes);
        return bytes;
    }

    void begin(std::unique_ptr<Transfer> transfer)
    {
        // Ownership stays in `transfer` until curl has accepted the handle; after that m_running
        // holds it.
        CURL *easy = curl_easy_init();
        Transfer *t = transfer.get();
        t->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, t->target.constData());
        // Lets run() get from a finished easy handle back to its transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t);
        // Keeps curl from using signals for its timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
        // get() checks just the first address; these two also bind curl for the redirects it
        // follows by itself.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Zero would mean no deadline at all.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max<qint64>(1, t->timeout.count())));
        // Works on the declared length alone. onBody() catches answers that declare none or grow
        // past the cap when unpacked.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReadBufferBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfers::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, kAcceptEncoding);
        // No proxy from the environment: the settings are the only outside input.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
#ifdef Q_OS_WIN
        // Server certificates are checked against the Windows certificate store.
        curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
        // A refused transfer is in neither m_running nor the byte count, so it is settled here and
        // must not go through release().
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            Response response;
            response.error = QStringLiteral("request could not start (%1)").arg(t->address);
            t->done(std::move(response));
            return;
        }
        m_running.emplace(t, std::move(transfer));
    }

    // Removing the handle mid-transfer closes its connection; a finished one stays for reuse.
    std::unique_ptr<Transfer> release(Transfer *t)
    {
        // `t` must be a key of m_running. The easy handle has to leave the multi handle before it
        // is freed.
        curl_multi_remove_handle(m_multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        // Gives the bytes back while the body is still in its buffer. From here on a finished
        // answer no longer counts towards the cap.
        m_buffered -= t->body.size();
        // extract() takes the entry out without destroying the transfer, so the caller can still
        // settle it.
        auto node = m_running.extract(t);
        return std::move(node.mapped());
    }

    void finish(Transfer *t, CURLcode code)
    {
        // Whatever is needed from the easy handle is read before release() frees it. The content
        // type points into curl's own memory, so it is copied as well.
        long status = 0;
        long redirects = 0;
        const char *type = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_COUNT, &redirects);
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type);
        // Without such a header curl gives null, which makes an empty QByteArray.
        const QByteArray contentType(type);
        const QString tlsText = isTlsFailure(code) ? QString::fromUtf8(t->errorText) : QString();
        std::unique_ptr<Transfer> transfer = release(t);
        transfer->done(outcome(*transfer, code, int(status), redirects, contentType, tlsText));
    }

    // Turns curl's result into a Response, and the order of the checks matters. The cap and the
    // deadline come first because they can strike after a status of 200 has arrived. A refused
    // status comes before the general curl errors because onBody() stops such a transfer by
    // causing one.
    Response outcome(Transfer &t, CURLcode code, int status, long redirects,
                     const QByteArray &contentType, const QString &tlsText) const
    {
        Response response;
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = QStringLiteral("answer larger than %1 bytes (%2)")
                                 .arg(m_maxBodyBytes)
                                 .arg(t.address);
            return response;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            response.error = QStringLiteral("no complete answer within %1 ms (%2)")
                                 .arg(t.timeout.count())
                                 .arg(t.address);
            return response;
        }
        // A 404 without a body ends with CURLE_OK; one with a page is stopped by onBody() and ends
        // with a write error. Both become BadStatus with 404. When the transfer broke off for
        // another reason, the status is left aside and the curl error is reported.
        if ((code == CURLE_OK || t.statusRefused) && status != 200 && status > 0) {
            response.outcome = Response::Outcome::BadStatus;
            response.status = status;
            response.error = QStringLiteral("HTTP status %1 (%2)").arg(status).arg(t.address);
            return response;
        }
        if (code != CURLE_OK) {
            const QString description = isTlsFailure(code)
                                            ? QStringLiteral("TLS handshake failed: ") + tlsText
                                            : describeFailure(code, redirects);
            response.error = QStringLiteral("%1 (%2)").arg(description, t.address);
            return response;
        }

        // Set before decoding, so an answer that cannot be decoded is Failed but still carries
        // status 200.
        response.status = 200;
        QString decodeError;
        QByteArray body = t.body.take();
        // A body that is UTF-8 already is moved through, which spares a large answer a second
        // copy.
        std::optional<QByteArray> utf8 = isUtf8Already(contentType)
                                             ? std::optional<QByteArray>(std::move(body))
                                             : toUtf8(body, contentType, &decodeError);
        if (!utf8) {
            response.error = QStringLiteral("%1 (%2)").arg(decodeError, t.address);
            return response;
        }
        response.outcome = Response::Outcome::Answer;
        response.utf8Body = std::move(*utf8);
        // Changes nothing when the room is already there; a freshly decoded body may be
        // reallocated here.
        response.utf8Body.reserve(response.utf8Body.size() + kBodyPadding);
        return response;
    }

    // Each round takes over the new requests, lets curl move its transfers on, settles the
    // finished ones and sleeps until there is more to do.
    void run()
    {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> arrived;
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    break;
                // The swap empties the queue in one step, so begin() and the callbacks it may run
                // do not hold the lock.
                arrived.swap(m_queue);
            }
            for (auto &transfer : arrived)
                begin(std::move(transfer));

            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                // The message is no longer valid once finish() removes the handle, so the transfer
                // and the result are taken from it first.
                Transfer *t = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
                finish(t, message->data.result);
            }
            // Returns on network activity, on a wake-up or after a second. A wake-up sent before
            // the poll begins is not lost but ends it at once, so a request queued after the swap
            // above does not have to wait.
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }

        // The client is going away: every request still open is settled as cancelled.
        while (!m_running.empty()) {
            // release() removes the entry, so each pass starts again from begin() and the loop
            // ends with an empty map.
            std::unique_ptr<Transfer> transfer = release(m_running.begin()->first);
            transfer->done(cancelled(*transfer));
        }
        // The stop flag is set by now and start() adds nothing more, so this swap takes the last
        // of the queue.
        std::vector<std::unique_ptr<Transfer>> waiting;
        {
            std::lock_guard lock(m_mutex);
            waiting.swap(m_queue);
        }
        for (auto &transfer : waiting)
            transfer->done(cancelled(*transfer));
    }

    const qint64 m_maxBodyBytes;
    // Other threads may call just curl_multi_wakeup() on it while the network thread runs.
    CURLM *m_multi = nullptr;
    // Shared by all transfers, so it has to outlive each of them.
    curl_slist *m_headers = nullptr;
    std::thread m_thread;

    // Guards m_stopping and m_queue.
    std::mutex m_mutex;
    bool m_stopping = false;
    std::vector<std::unique_ptr<Transfer>> m_queue;

    // Network thread only.
    std::unordered_map<Transfer *, std::unique_ptr<Transfer>> m_running;
    qint64 m_buffered = 0; // body bytes held by the running transfers
};

HttpClient::HttpClient(QObject *parent)
    : HttpClient(kDefaultMaxBodyBytes, parent)
{}

HttpClient::HttpClient(qint64 maxBodyBytes, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Transfers>(maxBodyBytes))
{}

// Defined where Transfers is complete, as unique_ptr needs for deleting it. It blocks until the
// network thread has settled the open requests and ended.
HttpClient::~HttpClient() = default;

QString HttpClient::describeAddress(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}
QByteArray HttpClient::charsetOf(const QByteArray &contentType)
{
    // Part 0 is the media type, so the search starts at 1. In `text/html; Charset="UTF-8"` the
    // name matches in any case, the quotes go and "utf-8" comes back. The first charset parameter
    // wins, even with an empty value.
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // The size check keeps a lone quote from counting as both the opening and the closing one.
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
    // One byte above 0x7F sends the whole body through the decoder: 0xE9 in ISO-8859-1 becomes the
    // two bytes 0xC3 0xA9.
    if (asciiCompatible && isAscii(body))
        return body;

    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) {
        if (error)
            *error = QStringLiteral("unsupported charset \"%1\"").arg(QString::fromLatin1(charset));
        return std::nullopt;
    }
    // The call is lazy and runs when it is converted to a QString. With `auto` here, hasError()
    // would be asked before anything was decoded.
    const QString text = decoder(body);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("body is not valid %1").arg(QString::fromLatin1(charset));
        return std::nullopt;
    }
    return text.toUtf8();
}

// The parameters are taken by value because they must live in the coroutine's frame, where a
// reference could dangle after a suspension.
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

    // The response travels in a shared box so that it can be moved out of the future here:
    // the future's own copy would otherwise keep a large body alive until the future is gone.
    using Box = std::shared_ptr<Response>;
    // std::function needs a callable that can be copied, and a QPromise can just be moved, hence
    // the shared pointer.
    auto promise = std::make_shared<QPromise<Box>>();
    QFuture<Box> future = promise->future();
    // Must come before the hand-over, since the network thread may finish the promise at any
    // moment after it.
    promise->start();
    d->start(url, timeout, [promise](Response response) {
        promise->addResult(std::make_shared<Response>(std::move(response)));
        promise->finish();
    });
    // Suspends until the callback finishes the promise. Nothing below uses the client, which may
    // have been destroyed meanwhile.
    const Box box = co_await future;
    Response response = std::move(*box);
    co_return response;
}
