#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// The signed-in subscription. Only serverUrl, username and password take part in requests; the
// rest is kept as the panel reported it at sign-in.
struct PanelAccount
{
    Q_GADGET
    QML_VALUE_TYPE(panelAccount)
    Q_PROPERTY(QString serverUrl MEMBER serverUrl)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QDateTime expDate MEMBER expDate)
    Q_PROPERTY(bool hasExpiry READ hasExpiry)
    Q_PROPERTY(bool isTrial MEMBER isTrial)
    Q_PROPERTY(int activeCons MEMBER activeCons)
    Q_PROPERTY(int maxCons MEMBER maxCons)

public:
    QString serverUrl; // scheme, host and port, no trailing "/"
    QString username;
    QString password;
    QString status = QStringLiteral("Active");
    QDateTime expDate; // local time; invalid means no expiry known
    bool isTrial = false;
    int activeCons = 0;
    int maxCons = 1;

    bool hasExpiry() const { return expDate.isValid(); }

    // The eight-key saved form, compact, keys in fixed order; "expDate" is the local date-time
    // as yyyy-MM-ddTHH:mm:ss.mmm without zone, or null.
    QByteArray toJson() const;

    // nullopt when the text is not a JSON object or a value has the wrong type. An "expDate"
    // with a zone or offset is that instant; without one it is local time.
    static std::optional<PanelAccount> fromJson(const QByteArray &json);
    static std::optional<PanelAccount> fromJson(const QJsonObject &object);

    friend bool operator==(const PanelAccount &, const PanelAccount &) = default;
};
