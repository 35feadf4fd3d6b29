/*
 * Asks the vendor service for its bootstrap answer and turns it into a BootstrapConfig.
 * fetchBootstrapConfig sends the request, hands the body to parseBootstrap on a worker thread and
 * resumes with the result, replacing every failure by an empty configuration. parseBootstrap
 * itself keeps malformed answers apart from unsuccessful ones, which decides whether a log line is
 * written. The remaining functions build the lists of server addresses and avatar pictures.
 */
#include "ApiService.h"

#include "catalogue/Identifiers.h"
#include "catalogue/PanelClient.h"
#include "platform/DiagnosticLog.h"
#include "platform/HttpClient.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace {

// The text of a value: a string as it is, a number in its usual decimal form, a boolean as
// true or false, null (or absent) as "null"; containers as their compact JSON.
QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Below 2 to the power 53 a double holds whole numbers exactly, so 12.0 is written "12"
        // without loss; larger or fractional values take the shortest form that reads back the
        // same.
        if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QStringLiteral("null");
    }
}

// Optional members may be left out or sent as null, and both count as not given.
bool isPresent(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

// Carries the configuration or the reason for its absence back from the worker in one value.
struct Parsed
{
    std::optional<BootstrapConfig> config;
    QString error;
};

// Takes the body by value, so the worker owns its bytes however long the caller waits.
Parsed parseOnWorker(QByteArray body)
{
    Parsed out;
    out.config = ApiService::parseBootstrap(body, &out.error);
    return out;
}

} // namespace

ApiService::ApiService(HttpClient &http, QString vendorEndpoint, std::chrono::milliseconds timeout)
    : m_http(http)
    , m_vendorEndpoint(std::move(vendorEndpoint))
    , m_timeout(timeout)
{}

std::optional<BootstrapConfig> ApiService::parseBootstrap(const QByteArray &body, QString *error)
{
    // Callers that do not want the reason may pass a null `error`.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::optional<BootstrapConfig>();
    };

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("answer is not JSON (%1 at offset %2)")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("answer is not a JSON object"));
    const QJsonObject answer = document.object();

    BootstrapConfig config;
    // Whatever else it holds, only a "success" answer counts.
    const QJsonValue status = answer.value(QLatin1String("status"));
    // Returns an empty configuration and not a failure, so the caller logs nothing.
    if (!status.isString() || status.toString() != QLatin1String("success"))
        return config;

    const QJsonValue banners = answer.value(QLatin1String("banners"));
    if (isPresent(banners)) {
        if (!banners.isArray())
            return fail(QStringLiteral("\"banners\" is not an array"));
        for (const QJsonValue &element : banners.toArray()) {
            // One malformed banner rejects the whole answer, including avatars and DNS data that
            // might be readable.
            if (!element.isObject())
                return fail(QStringLiteral("a banner is not an object"));
            const QJsonObject banner = element.toObject();
            // Checked before the slide is filled, so the toString calls below meet only a text, or
            // a null or missing value, which gives an empty string.
            for (const char *key : {"title", "image_url", "target_url"}) {
                const QJsonValue value = banner.value(QLatin1String(key));
                if (isPresent(value) && !value.isString())
                    return fail(
                        QStringLiteral("banner \"%1\" is not a text").arg(QLatin1String(key)));
            }
            FeaturedSlide slide;
            // The number 7 and the text "7" give the same id, the sponsor prefix followed by 7.
            slide.id = Identifiers::sponsorSlide + textOf(banner.value(QLatin1String("id")));
            const QJsonValue title = banner.value(QLatin1String("title"));
            // The default title replaces a missing or null one; an empty text is kept as it is.
            slide.title = title.isString() ? title.toString() : QStringLiteral("Patrocinado");
            slide.imageUrl = banner.value(QLatin1String("image_url")).toString();
            slide.isSponsor = true;
            slide.rating = 0.0;
            config.banners.append(slide);
        }
        config.banners = newestFirst(std::move(config.banners), Identifiers::sponsorSlide);
    }

    const QJsonValue avatars = answer.value(QLatin1String("avatars"));
    if (isPresent(avatars)) {
        if (!avatars.isArray())
            return fail(QStringLiteral("\"avatars\" is not an array"));
        // Elements are not checked for type: a number 3 becomes the text "3".
        for (const QJsonValue &avatar : avatars.toArray())
            config.avatars.append(textOf(avatar));
    }

    // Only a JSON true counts; the text "true" or the number 1 leaves dnsFound false.
    config.dnsFound = answer.value(QLatin1String("dns_found")) == QJsonValue(true);
    const QJsonValue dnsInfo = answer.value(QLatin1String("dns_info"));
    if (isPresent(dnsInfo)) {
        if (!dnsInfo.isObject())
            return fail(QStringLiteral("\"dns_info\" is not an object"));
        config.dnsInfo = dnsInfo.toObject();
    }
    return config;
}

QCoro::Task<BootstrapConfig> ApiService::fetchBootstrapConfig(QString dnsName)
{
    if (m_vendorEndpoint.isEmpty())
        co_return BootstrapConfig();

    const QUrl url =
        PanelClient::buildUrl(m_vendorEndpoint, QStringLiteral("/api/app_bootstrap.php"),
                              {{QStringLiteral("dns"), dnsName},
                               {QStringLiteral("country"), QStringLiteral("ALL")},
                               {QStringLiteral("city"), QStringLiteral("ALL")}});
    HttpClient::Response response = co_await m_http.get(url, m_timeout);
    // Tested ahead of isAnswer because that branch logs, and a bad status is meant to stay silent.
    if (response.outcome == HttpClient::Response::Outcome::BadStatus)
        co_return BootstrapConfig();
    if (!response.isAnswer()) {
        qCWarning(lcVendor).noquote()
            << QStringLiteral("Error en ApiService.fetchBootstrapConfig: ") + response.error;
        co_return BootstrapConfig();
    }
    // Parsing runs on a pool thread so that a large body does not hold up the calling thread; the
    // body is moved there and must not be read from `response` afterwards.
    QFuture<Parsed> future = QtConcurrent::run(&parseOnWorker, std::move(response.utf8Body));
    Parsed parsed = co_await future;
    if (!parsed.config) {
        qCWarning(lcVendor).noquote()
            << QStringLiteral("Error en ApiService.fetchBootstrapConfig: ") + parsed.error;
        co_return BootstrapConfig();
    }
    // The move is needed because returning the dereferenced optional would copy the configuration.
    co_return std::move(*parsed.config);
}

QStringList ApiService::addressesToTry(const QString &proposed, const QStringList &builtInServers)
{
    QStringList addresses;
    if (!proposed.isEmpty())
        addresses.append(proposed);
    for (const QString &server : builtInServers) {
        // Testing against the growing list also drops repeats among the built-in servers: proposed
        // B with built-in A, B, A gives B, A.
        if (!addresses.contains(server))
            addresses.append(server);
    }
    return addresses;
}

QStringList ApiService::builtInAvatars(const QString &placeholderImageEndpoint)
{
    QStringList avatars;
    // Gives four addresses, ending in /seed/av1/200/200 through /seed/av4/200/200.
    for (int i = 1; i <= 4; ++i)
        avatars.append(placeholderImageEndpoint + QStringLiteral("/seed/av%1/200/200").arg(i));
    return avatars;
}
