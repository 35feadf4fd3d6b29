#include "catalogue/CatalogueMapping.h"
#include "catalogue/PanelJson.h"
#include "catalogue/PanelText.h"

#include <QtNumeric>
#include <limits>

namespace CatalogueMapping {

using PanelJson::error_code;
namespace od = PanelJson::od;
using PanelJson::Value;
using PanelJson::Values;

namespace {

enum class UserInfoKey
{
    Auth,
    Status,
    ExpDate,
    IsTrial,
    ActiveCons,
    MaxConnections,
    Count
};
constexpr auto userInfoKeys =
    PanelJson::keyTable<UserInfoKey>({{UserInfoKey::Auth, "auth"},
                                      {UserInfoKey::Status, "status"},
                                      {UserInfoKey::ExpDate, "exp_date"},
                                      {UserInfoKey::IsTrial, "is_trial"},
                                      {UserInfoKey::ActiveCons, "active_cons"},
                                      {UserInfoKey::MaxConnections, "max_connections"}});

int intOr(const Value &value, std::string_view absent, int unreadable)
{
    const auto number = PanelText::integerOf(value.textOr(absent));
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return unreadable;
    return int(*number);
}

// Seconds since the epoch as local time. Instants QDateTime cannot hold (beyond year 9999 or
// before year 1) give no expiry rather than an arbitrary one.
QDateTime localFromSeconds(qint64 seconds)
{
    constexpr qint64 earliest = -62135596800; // 0001-01-01T00:00:00Z
    constexpr qint64 latest = 253402300799;   // 9999-12-31T23:59:59Z
    if (seconds < earliest || seconds > latest)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds);
}

PanelAccount accountFromUserInfo(const Values<UserInfoKey> &user, const QString &password,
                                 const QString &serverUrl, const QString &username)
{
    const Value &status = user[UserInfoKey::Status], &expDate = user[UserInfoKey::ExpDate],
                &trial = user[UserInfoKey::IsTrial], &active = user[UserInfoKey::ActiveCons],
                &max = user[UserInfoKey::MaxConnections];
    PanelAccount account;
    account.serverUrl = serverUrl;
    account.username = username;
    account.password = password;
    // Only seconds are expected here (the expiry warning also reads milliseconds).
    if (expDate.hasText() && expDate.text != "null") {
        if (const auto seconds = PanelText::integerOf(expDate.text))
            account.expDate = localFromSeconds(*seconds);
    }
    account.status = status.stringOr(account.status);
    account.isTrial = (trial.kind == Value::Text && trial.text == "1") ||
                      (trial.kind == Value::Boolean && trial.boolean);
    account.activeCons = intOr(active, "0", 0);
    account.maxCons = intOr(max, "1", 1);
    return account;
}

QJsonValue jsonOf(const Value &scalar)
{
    switch (scalar.kind) {
    case Value::Text:
        return scalar.string();
    case Value::Boolean:
        return scalar.boolean;
    case Value::Number:
        if (const auto integer = PanelText::integerOf(scalar.text))
            return QJsonValue(*integer);
        return PanelText::numberOf(scalar.text).value_or(0.0);
    default:
        return QJsonValue::Null;
    }
}

// "user_info" as an object for the account page, with the expiry text on the side.
error_code readUserInfo(od::object object, QJsonObject &out, QString &expDate, bool &hasExpDate,
                        QString &expiration)
{
    for (auto result : object) {
        od::field field;
        if (const auto error = std::move(result).get(field))
            return error;
        std::string_view rawKey;
        if (const auto error = field.unescaped_key().get(rawKey))
            return error;
        const QString key = QString::fromUtf8(rawKey.data(), qsizetype(rawKey.size()));
        od::value value = field.value();
        od::json_type type;
        if (const auto error = value.type().get(type))
            return error;
        if (type == od::json_type::object || type == od::json_type::array) {
            QJsonValue converted;
            if (const auto error = PanelJson::toJsonValue(value, converted))
                return error;
            out.insert(key, converted);
            if (key == u"exp_date")
                hasExpDate = true, expDate.clear();
            continue;
        }
        Value scalar;
        if (const auto error = PanelJson::read(value, scalar))
            return error;
        out.insert(key, jsonOf(scalar));
        if (key == u"exp_date") {
            hasExpDate = scalar.isPresent();
            expDate = scalar.string();
        } else if (key == u"expiration") {
            expiration = scalar.string();
        }
    }
    return simdjson::SUCCESS;
}

} // namespace

MappingResult<std::optional<PanelAccount>> mapSignIn(const QByteArray &body,
                                                     const QString &password,
                                                     const QString &serverUrl,
                                                     const QString &username)
{
    PanelJson::Document document(body);
    od::object answer;
    if (auto failure = document.top(answer))
        return *failure;

    Values<UserInfoKey> user;
    bool hasUserInfo = false;
    if (auto failure = PanelJson::readMemberFields(
            answer, "user_info", QStringLiteral("sign-in answer"), userInfoKeys, user, hasUserInfo))
        return *failure;
    if (auto failure = document.expectEnd())
        return *failure;
    if (!hasUserInfo)
        return std::optional<PanelAccount>();

    // The number 1, not the text "1"; either test alone is enough.
    const Value &auth = user[UserInfoKey::Auth], &status = user[UserInfoKey::Status];
    const bool authorised = auth.kind == Value::Number && PanelText::numberOf(auth.text) == 1.0;
    const bool active = status.kind == Value::Text && status.text == "Active";
    if (!authorised && !active)
        return std::optional<PanelAccount>();
    return std::optional<PanelAccount>(accountFromUserInfo(user, password, serverUrl, username));
}

MappingResult<AccountInfo> mapAccountInfo(const QByteArray &body, bool checkExpiry,
                                          const QDateTime &now)
{
    PanelJson::Document document(body);
    od::object answer;
    if (auto failure = document.top(answer))
        return *failure;

    AccountInfo info;
    QString expDate, expiration;
    bool hasExpDate = false;
    for (auto result : answer) {
        od::field field;
        std::string_view key;
        auto error = std::move(result).get(field);
        if (!error)
            error = PanelJson::keyOf(field, key);
        if (!error && key == "user_info") {
            info.userInfo.reset();
            expDate.clear(), expiration.clear(), hasExpDate = false;
            od::value value = field.value();
            od::json_type type;
            error = value.type().get(type);
            if (!error && type == od::json_type::object) {
                od::object object;
                QJsonObject converted;
                error = value.get_object().get(object);
                if (!error)
                    error = readUserInfo(object, converted, expDate, hasExpDate, expiration);
                info.userInfo = std::move(converted);
            } else if (!error && type != od::json_type::null) {
                return PanelJson::malformed(QStringLiteral("\"user_info\" is not an object"));
            }
        }
        if (error)
            return PanelJson::malformed(QStringLiteral("account answer"), error);
    }
    if (auto failure = document.expectEnd())
        return *failure;

    if (checkExpiry && info.userInfo) {
        // "expiration" stands in only when "exp_date" is absent or null.
        const auto days = daysUntilExpiry(hasExpDate ? expDate : expiration, now);
        if (days && *days >= 0 && *days <= 3)
            info.expiryWarningDays = int(*days);
    }
    return info;
}

std::optional<qint64> daysUntilExpiry(const QString &expiry, const QDateTime &now)
{
    if (expiry.isEmpty() || expiry == u"null")
        return std::nullopt;
    const auto value = PanelText::integerOf(QStringView(expiry));
    if (!value)
        return std::nullopt;
    qint64 milliseconds = *value;
    if (*value <= 10'000'000'000 && qMulOverflow(*value, qint64(1000), &milliseconds))
        return std::nullopt;
    qint64 difference = 0;
    if (qSubOverflow(milliseconds, now.toMSecsSinceEpoch(), &difference))
        return std::nullopt;
    constexpr qint64 day = 24 * 60 * 60 * 1000;
    return difference / day; // truncates toward zero: -5 hours is 0 days
}

} // namespace CatalogueMapping
