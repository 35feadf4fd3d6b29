#include "PanelClient.h"

#include "catalogue/Identifiers.h"
#include "platform/DiagnosticLog.h"
#include "platform/HttpClient.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString playerApiPath = QStringLiteral("/player_api.php");

void logFailure(const QString &prefix, const QString &description)
{
    qCWarning(lcPanel).noquote() << prefix + description;
}

// Worker-side entry points: plain functions, so nothing captured by a coroutine lambda crosses
// the thread (and GCC 12 miscompiles lambdas inside co_await expressions).
MappingResult<QList<Category>> mapCategoriesOnWorker(QByteArray body)
{
    return CatalogueMapping::mapCategories(body);
}

MappingResult<QList<ContentItem>> mapListOnWorker(
    MappingResult<QList<ContentItem>> (*mapper)(const QByteArray &, const MappingContext &),
    QByteArray body, MappingContext context)
{
    return mapper(body, context);
}

MappingResult<SeriesDetails> mapSeriesInfoOnWorker(QByteArray body, MappingContext context)
{
    return CatalogueMapping::mapSeriesInfo(body, context);
}

MappingResult<std::optional<QString>> mapVodBackdropOnWorker(QByteArray body, QString serverUrl)
{
    return CatalogueMapping::mapVodBackdrop(body, serverUrl);
}

MappingResult<CatalogueMapping::AccountInfo> mapAccountInfoOnWorker(QByteArray body,
                                                                    bool checkExpiry, QDateTime now)
{
    return CatalogueMapping::mapAccountInfo(body, checkExpiry, now);
}

MappingResult<std::optional<PanelAccount>> mapSignInOnWorker(QByteArray body, QString password,
                                                             QString serverUrl, QString username)
{
    return CatalogueMapping::mapSignIn(body, password, serverUrl, username);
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
    if (!m_clock)
        m_clock = systemClock();
}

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
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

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

QCoro::Task<QList<Category>> PanelClient::fetchCategories(PanelAccount account, QString action)
{
    const QString prefix = QStringLiteral("Error obteniendo categorias %1: ").arg(action);
    const QUrl url = panelUrl(account, {{QStringLiteral("action"), action}});
    HttpClient::Response response = co_await m_http.get(url, m_timeouts.categories);
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return QList<Category>();
    if (!response.isAnswer()) {
        logFailure(prefix, response.error);
        co_return QList<Category>();
    }
    QFuture<MappingResult<QList<Category>>> future =
        QtConcurrent::run(&mapCategoriesOnWorker, std::move(response.utf8Body));
    MappingResult<QList<Category>> result = co_await future;
    if (result.isMalformed())
        logFailure(prefix, result.failure().description);
    if (!result.ok())
        co_return QList<Category>();
    co_return std::move(result).value();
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

QCoro::Task<QList<ContentItem>> PanelClient::fetchStreamList(PanelAccount account, QString action,
                                                             QString categoryId, ListMapper mapper,
                                                             QString logPrefix)
{
    QList<QPair<QString, QString>> params{{QStringLiteral("action"), action}};
    if (Identifiers::isRealCategory(categoryId))
        params.append({QStringLiteral("category_id"), categoryId});
    const QUrl url = panelUrl(account, std::move(params));

    HttpClient::Response response = co_await m_http.get(url, m_timeouts.streams);
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return QList<ContentItem>();
    if (!response.isAnswer()) {
        logFailure(logPrefix, response.error);
        co_return QList<ContentItem>();
    }
    QFuture<MappingResult<QList<ContentItem>>> future =
        QtConcurrent::run(&mapListOnWorker, mapper, std::move(response.utf8Body),
                          MappingContext::of(account, m_placeholderImageEndpoint));
    MappingResult<QList<ContentItem>> result = co_await future;
    if (result.isMalformed())
        logFailure(logPrefix, result.failure().description);
    if (!result.ok())
        co_return QList<ContentItem>();
    co_return std::move(result).value();
}

QCoro::Task<QList<ContentItem>> PanelClient::fetchLiveStreams(PanelAccount account,
                                                              QString categoryId)
{
    return fetchStreamList(std::move(account), QStringLiteral("get_live_streams"),
                           std::move(categoryId), &CatalogueMapping::mapLiveStreams,
                           QStringLiteral("Error obteniendo Canales Live: "));
}

QCoro::Task<QList<ContentItem>> PanelClient::fetchVodStreams(PanelAccount account,
                                                             QString categoryId)
{
    return fetchStreamList(std::move(account), QStringLiteral("get_vod_streams"),
                           std::move(categoryId), &CatalogueMapping::mapVodStreams,
                           QStringLiteral("Error obteniendo VOD de XUI.ONE: "));
}

QCoro::Task<QList<ContentItem>> PanelClient::fetchSeries(PanelAccount account, QString categoryId)
{
    return fetchStreamList(std::move(account), QStringLiteral("get_series"), std::move(categoryId),
                           &CatalogueMapping::mapSeriesList,
                           QStringLiteral("Error obteniendo Series: "));
}

QCoro::Task<std::optional<SeriesDetails>> PanelClient::fetchSeriesInfo(PanelAccount account,
                                                                       QString seriesId)
{
    const QString prefix = QStringLiteral("Error obteniendo detalle de serie: ");
    const QUrl url = panelUrl(
        account,
        {{QStringLiteral("action"), QStringLiteral("get_series_info")},
         {QStringLiteral("series_id"), Identifiers::withoutPrefix(seriesId, Identifiers::series)}});
    HttpClient::Response response = co_await m_http.get(url, m_timeouts.seriesInfo);
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return std::nullopt;
    if (!response.isAnswer()) {
        logFailure(prefix, response.error);
        co_return std::nullopt;
    }
    QFuture<MappingResult<SeriesDetails>> future =
        QtConcurrent::run(&mapSeriesInfoOnWorker, std::move(response.utf8Body),
                          MappingContext::of(account, m_placeholderImageEndpoint));
    MappingResult<SeriesDetails> result = co_await future;
    if (result.isMalformed())
        logFailure(prefix, result.failure().description);
    if (!result.ok())
        co_return std::nullopt;
    co_return std::move(result).value();
}

QCoro::Task<std::optional<QString>> PanelClient::fetchVodBackdrop(PanelAccount account,
                                                                  QString movieId)
{
    const QString prefix = QStringLiteral("Error obteniendo VOD Backdrop: ");
    const QUrl url = panelUrl(account, {{QStringLiteral("action"), QStringLiteral("get_vod_info")},
                                        {QStringLiteral("vod_id"), movieId}});
    HttpClient::Response response = co_await m_http.get(url, m_timeouts.vodInfo);
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return std::nullopt;
    if (!response.isAnswer()) {
        logFailure(prefix, response.error);
        co_return std::nullopt;
    }
    QFuture<MappingResult<std::optional<QString>>> future =
        QtConcurrent::run(&mapVodBackdropOnWorker, std::move(response.utf8Body), account.serverUrl);
    MappingResult<std::optional<QString>> result = co_await future;
    // Here an answer of the wrong type (panels answer an unknown movie with an array) is logged.
    if (!result.ok()) {
        logFailure(prefix, result.failure().description);
        co_return std::nullopt;
    }
    co_return std::move(result).value();
}

QCoro::Task<std::optional<CatalogueMapping::AccountInfo>>
PanelClient::fetchAccountInfo(PanelAccount account, bool checkExpiry)
{
    const QUrl url = panelUrl(account, {});
    HttpClient::Response response = co_await m_http.get(url, m_timeouts.accountInfo);
    if (!response.isAnswer())
        co_return std::nullopt;
    QFuture<MappingResult<CatalogueMapping::AccountInfo>> future = QtConcurrent::run(
        &mapAccountInfoOnWorker, std::move(response.utf8Body), checkExpiry, m_clock());
    MappingResult<CatalogueMapping::AccountInfo> result = co_await future;
    if (!result.ok())
        co_return std::nullopt;
    co_return std::move(result).value();
}

QCoro::Task<std::optional<PanelAccount>>
PanelClient::loginDirect(QString password, QString serverAddress, QString username)
{
    const QString prefix = QStringLiteral("Error en login directo Xtream: ");
    if (serverAddress.endsWith(QLatin1Char('/')))
        serverAddress.chop(1);

    PanelAccount credentials;
    credentials.username = username;
    credentials.password = password;
    const QUrl url = panelUrl(serverAddress, credentials, {});
    HttpClient::Response response = co_await m_http.get(url, m_timeouts.login);
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return std::nullopt;
    if (!response.isAnswer()) {
        logFailure(prefix, response.error);
        co_return std::nullopt;
    }
    QFuture<MappingResult<std::optional<PanelAccount>>> future = QtConcurrent::run(
        &mapSignInOnWorker, std::move(response.utf8Body), password, serverAddress, username);
    MappingResult<std::optional<PanelAccount>> result = co_await future;
    if (!result.ok()) {
        logFailure(prefix, result.failure().description);
        co_return std::nullopt;
    }
    std::optional<PanelAccount> account = std::move(result).value();
    if (!account)
        co_return std::nullopt;

    bool saved = false;
    if (m_saveAccount)
        saved = co_await m_saveAccount(*account);
    if (!saved) {
        logFailure(prefix, QStringLiteral("the account could not be stored"));
        co_return std::nullopt;
    }
    co_return account;
}
