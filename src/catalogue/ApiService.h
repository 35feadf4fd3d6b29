#pragma once

#include "catalogue/BootstrapConfig.h"
#include "platform/ProductInfo.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

class HttpClient;

// The vendor service: the bootstrap answer (panel address, announcement, sponsor banners,
// avatars), asked for without credentials. Failures yield the empty configuration.
class ApiService
{
public:
    // The DNS entry the login screen and the main shell ask about.
    static inline const QString dnsEntryName = QStringLiteral("server1");
    static inline const QString programVersion = ProductInfo::version();

    // An empty `vendorEndpoint` means there is no vendor service: nothing is requested.
    ApiService(HttpClient &http, QString vendorEndpoint,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // GET vendorEndpoint + "/api/app_bootstrap.php" with dns, country=ALL, city=ALL. Never fails:
    // a non-200 status or a "status" other than "success" gives the empty configuration
    // silently; anything else that goes wrong gives it with one log line.
    QCoro::Task<BootstrapConfig> fetchBootstrapConfig(QString dnsName = QString());

    // Reads a bootstrap answer (UTF-8 JSON). Nothing with `error` set when it is malformed;
    // the empty configuration (error empty) when its "status" is not "success".
    static std::optional<BootstrapConfig> parseBootstrap(const QByteArray &body, QString *error);

    // The order in which sign-in tries panel addresses: the proposed one when it is not empty,
    // then each built-in server not already listed (exact text comparison).
    static QStringList addressesToTry(const QString &proposed, const QStringList &builtInServers);

    // The avatar pictures offered until a bootstrap answer brings its own.
    static QStringList builtInAvatars(const QString &placeholderImageEndpoint);

private:
    HttpClient &m_http;
    QString m_vendorEndpoint;
    std::chrono::milliseconds m_timeout;
};
