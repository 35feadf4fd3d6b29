#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <optional>

// When the subscription ends, read one way wherever it is needed: a count since the epoch
// (seconds up to 10000000000, milliseconds above), or an ISO date or date-time with a space or
// "T" before the time. Empty text, "null" and anything else unreadable give no expiry, as do
// instants outside years 1 to 9999.
struct AccountExpiry
{
    QDateTime moment; // invalid: no expiry known
    // The calendar day an ISO text writes, whatever offset follows it; invalid for a count.
    QDate writtenDate;

    static AccountExpiry fromText(QStringView text);

    bool isKnown() const { return moment.isValid(); }
    // The day to show: the one written, or the moment's day in `zone`.
    QDate dateIn(const QTimeZone &zone) const;
    // Whole days from `now` to the moment, truncated toward zero (-5 hours is 0 days).
    std::optional<qint64> daysFrom(const QDateTime &now) const;

    friend bool operator==(const AccountExpiry &, const AccountExpiry &) = default;
};

// The subscription as the panel's "user_info" describes it, made once from that object. Values
// are kept as text (JSON numbers in decimal, booleans as "true"/"false"); nothing for a missing
// key or a null.
struct AccountDetails
{
    std::optional<QString> username;
    std::optional<QString> status;
    std::optional<QString> maxConnections;
    std::optional<QString> activeConnections;
    // From the first of "exp_date", "expiration" and "created_at" that is neither missing, empty
    // nor "null".
    AccountExpiry expiry;

    static AccountDetails fromUserInfo(const QJsonObject &userInfo);

    friend bool operator==(const AccountDetails &, const AccountDetails &) = default;
};
