/*
 * Turns the loosely typed "user_info" object of a panel answer into text fields and one expiry.
 * fromUserInfo reads each member through textOf, then passes the first expiry candidate that is
 * not blank to AccountExpiry::fromText. The resulting moment and written day are what dateIn and
 * daysFrom work from later.
 */
#include "AccountDetails.h"

#include <QJsonValue>
#include <cmath>

namespace {

std::optional<QString> textOf(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers of this size are exact in a double and fit a qint64, so 1700000000.0
        // becomes "1700000000", which fromText can read as a count.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

// Instants QDateTime cannot hold in every zone give no expiry rather than an arbitrary one.
bool withinYears(qint64 secondsSinceEpoch)
{
    constexpr qint64 earliest = -62135596800 + 14 * 3600; // 0001-01-01T00:00:00Z, any offset
    constexpr qint64 latest = 253402300799 - 14 * 3600;   // 9999-12-31T23:59:59Z, any offset
    return secondsSinceEpoch >= earliest && secondsSinceEpoch <= latest;
}

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->isEmpty() || *text == u"null";
}

} // namespace

AccountExpiry AccountExpiry::fromText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u"null")
        return {};
    bool isNumber = false;
    const qint64 number = trimmed.toLongLong(&isNumber);
    if (isNumber) {
        constexpr qint64 lastSecondsCount = 10'000'000'000;
        // 1700000000 is taken as seconds, while 1700000000000 is taken as milliseconds and divided
        // to 1700000000 for the range check.
        const qint64 seconds = number > lastSecondsCount ? number / 1000 : number;
        if (!withinYears(seconds))
            return {};
        // The range check has already bounded a count of seconds, so the multiplication cannot
        // overflow.
        const qint64 msecs = number > lastSecondsCount ? number : number * 1000;
        return {QDateTime::fromMSecsSinceEpoch(msecs), QDate()};
    }
    QString iso = trimmed.toString();
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    // The date is taken in the text's own offset: "2025-03-01T23:30:00-05:00" keeps 1 March,
    // although it is already 2 March in UTC.
    if (moment.isValid())
        return withinYears(moment.toSecsSinceEpoch()) ? AccountExpiry{moment, moment.date()}
                                                      : AccountExpiry{};
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    if (!day.isValid() || !withinYears(day.startOfDay().toSecsSinceEpoch()))
        return {};
    return {day.startOfDay(), day};
}

QDate AccountExpiry::dateIn(const QTimeZone &zone) const
{
    if (writtenDate.isValid())
        return writtenDate;
    return moment.isValid() ? moment.toTimeZone(zone).date() : QDate();
}

std::optional<qint64> AccountExpiry::daysFrom(const QDateTime &now) const
{
    if (!moment.isValid())
        return std::nullopt;
    constexpr qint64 day = 24 * 60 * 60 * 1000;
    return (moment.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) / day;
}

AccountDetails AccountDetails::fromUserInfo(const QJsonObject &userInfo)
{
    AccountDetails details;
    details.username = textOf(userInfo, QLatin1StringView("username"));
    details.status = textOf(userInfo, QLatin1StringView("status"));
    details.maxConnections = textOf(userInfo, QLatin1StringView("max_connections"));
    details.activeConnections = textOf(userInfo, QLatin1StringView("active_cons"));
    for (QLatin1StringView key : {QLatin1StringView("exp_date"), QLatin1StringView("expiration"),
                                  QLatin1StringView("created_at")}) {
        const std::optional<QString> candidate = textOf(userInfo, key);
        // The first candidate that is not blank ends the search even when fromText cannot read it,
        // so an unreadable "exp_date" gives no expiry rather than that of a later key.
        if (!isBlank(candidate)) {
            details.expiry = AccountExpiry::fromText(*candidate);
            break;
        }
    }
    return details;
}
