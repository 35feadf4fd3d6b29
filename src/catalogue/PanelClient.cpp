/*
 * Asks the panel for lists, details and sign-in over HTTP and hands back mapped records. Each
 * request takes the same path: panelUrl joins address, credentials and parameters, then call()
 * awaits the download, runs the mapping function on a pool thread and turns a failed download or
 * mapping into a default-made result, an empty list or nullopt. The public methods differ in
 * action, timeout, mapper and how much is logged. Only loginDirect does more: it uses the save
 * callback after the mapping, so the client must outlive the whole sign-in.
 */
#include "PanelClient.h"

#include "catalogue/Identifiers.h"
#include "platform/DiagnosticLog.h"
#include "platform/HttpClient.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString playerApiPath = QStringLiteral("/player_api.php");
// Each action and its failure text serve both the plain fetch and its tryFetch twin, which send
// the same request and log the same prefix.
const QString liveStreamsAction = QStringLiteral("get_live_streams");
const QString vodStreamsAction = QStringLiteral("get_vod_streams");
const QString seriesAction = QStringLiteral("get_series");
const QString liveStreamsFailure = QStringLiteral("Error obteniendo Canales Live: ");
const QString vodStreamsFailure = QStringLiteral("Error obteniendo VOD de XUI.ONE: ");
const QString seriesFailure = QStringLiteral("Error obteniendo Series: ");

void logFailure(const QString &prefix, const QString &description)
{
    qCWarning(lcPanel).noquote() << prefix + description;
}

} // namespace

PanelClient::PanelClient(HttpClient &http, SaveAccount saveAccount,
                         QString placeholderImageEndpoint, Clock clock)
    : PanelClient(http, std::move(saveAccount), std::move(placeholderImageEndpoint),
                  std::move(clock), Timeouts())
{}

PanelClient::PanelClient(HttpClient &http, SaveAccount saveAccount,
                         QString placeholderImageEndpoint, Clock clock, Timeouts timeouts)
    : m_http(http)
    , m_saveAccount(std::move(saveAccount))
    , m_placeholderImageEndpoint(std::move(placeholderImageEndpoint))
    , m_clock(std::move(clock))
    , m_timeouts(timeouts)
{
    // The clock may come in empty; fetchAccountInfo calls it without checking, so the default has
    // to be set here.
    if (!m_clock)
        m_clock = systemClock();
}

// Encodes the UTF-8 form byte by byte: letters, digits and - . _ ~ stay, a space becomes +, the
// rest %XX. So "a b&ñ" becomes a+b%26%C3%B1, and an & or = inside a password cannot split the
// query.
QByteArray PanelClient::formEncode(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto u = uchar(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '.' || u == '_' || u == '~') {
            out.append(c);
        } else if (u == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(hex[u >> 4]);
            out.append(hex[u & 0x0F]);
        }
    }
    return out;
}

QUrl PanelClient::buildUrl(const QString &base, const QString &path,
                           const QList<QPair<QString, QString>> &params)
{
    // Plain text concatenation: a base with a path keeps it.
    QUrl url(base + path, QUrl::StrictMode);
    QByteArray query;
    for (const auto &[key, value] : params) {
        if (!query.isEmpty())
            query.append('&');
        query.append(formEncode(key));
        query.append('=');
        query.append(formEncode(value));
    }
    // The query is pure ASCII by now, so the Latin-1 conversion changes nothing. It must not be
    // encoded a second time, or %26 would turn into %2526.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

// Takes the base address apart from the credentials because loginDirect has no finished account
// yet; credentials.serverUrl is not read here.
QUrl PanelClient::panelUrl(const QString &base, const PanelAccount &credentials,
                           QList<QPair<QString, QString>> extra) const
{
    QList<QPair<QString, QString>> params{{QStringLiteral("username"), credentials.username},
                                          {QStringLiteral("password"), credentials.password}};
    params.append(std::move(extra));
    return buildUrl(base, playerApiPath, params);
}

QUrl PanelClient::panelUrl(const PanelAccount &account, QList<QPair<QString, QString>> extra) const
{
    return panelUrl(account.serverUrl, account, std::move(extra));
}

// Params is deduced from the mapper's signature alone; the extra arguments are converted to it and
// held by value, so they last even if the caller has returned before the answer comes. Mapped may
// differ from Result as long as it can be assigned to it: a list fits both a list and an optional
// list.
template<typename Result, typename Mapped, typename... Params>
QCoro::Task<Result> PanelClient::call(QUrl url, std::chrono::milliseconds timeout,
                                      QString logPrefix, Logged logged,
                                      MappingResult<Mapped> (*map)(const QByteArray &, Params...),
                                      std::decay_t<Params>... extra)
{
    Result out;
    HttpClient::Response response = co_await m_http.get(url, timeout);
    // A bad HTTP status ends quietly, even under Logged::AllFailures; only the failures below can
    // reach the log.
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return out;
    if (!response.isAnswer()) {
        if (logged != Logged::Nothing)
            logFailure(logPrefix, response.error);
        co_return out;
    }
    // The worker gets its own copies of everything and a plain function: nothing a coroutine
    // captured crosses the thread.
    QFuture<MappingResult<Mapped>> future =
        QtConcurrent::run(map, std::move(response.utf8Body), std::move(extra)...);
    // Suspends instead of blocking, so the calling thread stays free while a long list is parsed.
    MappingResult<Mapped> result = co_await future;
    if (!result.ok()) {
        // Logged::Malformed passes over WrongShape, so an answer whose top level has the wrong
        // type gives a default result without a log line.
        if (logged == Logged::AllFailures || (logged == Logged::Malformed && result.isMalformed()))
            logFailure(logPrefix, result.failure().description);
        co_return out;
    }
    out = std::move(result).value();
    co_return out;
}

QCoro::Task<QList<Category>> PanelClient::fetchCategories(PanelAccount account, QString action)
{
    const QUrl url = panelUrl(account, {{QStringLiteral("action"), action}});
    return call<QList<Category>>(url, m_timeouts.categories,
                                 QStringLiteral("Error obteniendo categorias %1: ").arg(action),
                                 Logged::Malformed, &CatalogueMapping::mapCategories);
}

QCoro::Task<QList<Category>> PanelClient::fetchLiveCategories(PanelAccount account)
{
    return fetchCategories(std::move(account), QStringLiteral("get_live_categories"));
}

QCoro::Task<QList<Category>> PanelClient::fetchVodCategories(PanelAccount account)
{
    return fetchCategories(std::move(account), QStringLiteral("get_vod_categories"));
}

QCoro::Task<QList<Category>> PanelClient::fetchSeriesCategories(PanelAccount account)
{
    return fetchCategories(std::move(account), QStringLiteral("get_series_categories"));
}

// Result decides how failure looks: a plain list comes back empty, while std::optional gives
// nullopt and so tells a failed request from a category with no entries. This is no coroutine: it
// only builds the arguments, and call() holds its own copies after account is gone.
template<typename Result>
QCoro::Task<Result> PanelClient::fetchStreamList(PanelAccount account, QString action,
                                                 QString categoryId, ListMapper mapper,
                                                 QString logPrefix)
{
    QList<QPair<QString, QString>> params{{QStringLiteral("action"), action}};
    // An empty id or "ALL" leaves category_id out, so the request names no category.
    if (Identifiers::isRealCategory(categoryId))
        params.append({QStringLiteral("category_id"), categoryId});
    const QUrl url = panelUrl(account, std::move(params));
    return call<Result>(url, m_timeouts.streams, std::move(logPrefix), Logged::Malformed, mapper,
                        MappingContext::of(account, m_placeholderImageEndpoint));
}

QCoro::Task<QList<ContentItem>> PanelClient::fetchLiveStreams(PanelAccount account,
                                                              QString categoryId)
{
    return fetchStreamList<QList<ContentItem>>(
        std::move(account), liveStreamsAction, std::move(categoryId),
        &CatalogueMapping::mapLiveStreams, liveStreamsFailure);
}

QCoro::Task<QList<ContentItem>> PanelClient::fetchVodStreams(PanelAccount account,
                                                             QString categoryId)
{
    return fetchStreamList<QList<ContentItem>>(std::move(account), vodStreamsAction,
                                               std::move(categoryId),
                                               &CatalogueMapping::mapVodStreams, vodStreamsFailure);
}

QCoro::Task<QList<ContentItem>> PanelClient::fetchSeries(PanelAccount account, QString categoryId)
{
    return fetchStreamList<QList<ContentItem>>(std::move(account), seriesAction,
                                               std::move(categoryId),
                                               &CatalogueMapping::mapSeriesList, seriesFailure);
}

QCoro::Task<std::optional<QList<ContentItem>>>
PanelClient::tryFetchLiveStreams(PanelAccount account, QString categoryId)
{
    return fetchStreamList<std::optional<QList<ContentItem>>>(
        std::move(account), liveStreamsAction, std::move(categoryId),
        &CatalogueMapping::mapLiveStreams, liveStreamsFailure);
}

QCoro::Task<std::optional<QList<ContentItem>>> PanelClient::tryFetchVodStreams(PanelAccount account,
                                                                               QString categoryId)
{
    return fetchStreamList<std::optional<QList<ContentItem>>>(
        std::move(account), vodStreamsAction, std::move(categoryId),
        &CatalogueMapping::mapVodStreams, vodStreamsFailure);
}

QCoro::Task<std::optional<QList<ContentItem>>> PanelClient::tryFetchSeries(PanelAccount account,
                                                                           QString categoryId)
{
    return fetchStreamList<std::optional<QList<ContentItem>>>(
        std::move(account), seriesAction, std::move(categoryId), &CatalogueMapping::mapSeriesList,
        seriesFailure);
}

QCoro::Task<std::optional<SeriesDetails>> PanelClient::fetchSeriesInfo(PanelAccount account,
                                                                       QString seriesId)
{
    // The panel knows the series by its bare id: series_45 is sent as 45, and an id without the
    // prefix goes out unchanged.
    const QUrl url = panelUrl(
        account,
        {{QStringLiteral("action"), QStringLiteral("get_series_info")},
         {QStringLiteral("series_id"), Identifiers::withoutPrefix(seriesId, Identifiers::series)}});
    return call<std::optional<SeriesDetails>>(
        url, m_timeouts.seriesInfo, QStringLiteral("Error obteniendo detalle de serie: "),
        Logged::Malformed, &CatalogueMapping::mapSeriesInfo,
        MappingContext::of(account, m_placeholderImageEndpoint));
}

// The movie id goes out as given, with no prefix removed as in fetchSeriesInfo, so callers pass
// the panel's own id. The mapper takes only the server address, not a whole MappingContext.
QCoro::Task<std::optional<QString>> PanelClient::fetchVodBackdrop(PanelAccount account,
                                                                  QString movieId)
{
    const QUrl url = panelUrl(account, {{QStringLiteral("action"), QStringLiteral("get_vod_info")},
                                        {QStringLiteral("vod_id"), movieId}});
    // Here an answer of the wrong type (panels answer an unknown movie with an array) is logged.
    return call<std::optional<QString>>(
        url, m_timeouts.vodInfo, QStringLiteral("Error obteniendo VOD Backdrop: "),
        Logged::AllFailures, &CatalogueMapping::mapVodBackdrop, account.serverUrl);
}

// Sends the credentials with no action. The clock is read when the request is built, not when the
// answer arrives, so the mapper gets the time of asking. Failures leave no log line, hence the
// empty prefix.
QCoro::Task<std::optional<CatalogueMapping::AccountInfo>>
PanelClient::fetchAccountInfo(PanelAccount account, bool checkExpiry)
{
    const QUrl url = panelUrl(account, {});
    return call<std::optional<CatalogueMapping::AccountInfo>>(
        url, m_timeouts.accountInfo, QString(), Logged::Nothing, &CatalogueMapping::mapAccountInfo,
        checkExpiry, m_clock());
}

// Signs in, then stores the account; both must succeed for a result. The three parameters share
// one type and go on to mapSignIn in this order, so a swapped pair would still compile.
QCoro::Task<std::optional<PanelAccount>>
PanelClient::loginDirect(QString password, QString serverAddress, QString username)
{
    const QString prefix = QStringLiteral("Error en login directo Xtream: ");
    // The request path brings its own slash, so one left here would give //player_api.php; the
    // trimmed form is also what mapSignIn receives.
    if (serverAddress.endsWith(QLatin1Char('/')))
        serverAddress.chop(1);

    PanelAccount credentials;
    credentials.username = username;
    credentials.password = password;
    const QUrl url = panelUrl(serverAddress, credentials, {});
    QCoro::Task<std::optional<PanelAccount>> signIn = call<std::optional<PanelAccount>>(
        url, m_timeouts.login, prefix, Logged::AllFailures, &CatalogueMapping::mapSignIn, password,
        serverAddress, username);
    std::optional<PanelAccount> account = co_await std::move(signIn);
    if (!account)
        co_return std::nullopt;

    // Stays false without a save callback, so the sign-in then fails even though the panel
    // accepted it.
    bool saved = false;
    if (m_saveAccount)
        saved = co_await m_saveAccount(*account);
    if (!saved) {
        logFailure(prefix, QStringLiteral("the account could not be stored"));
        co_return std::nullopt;
    }
    co_return account;
}
