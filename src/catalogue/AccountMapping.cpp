/*
 * Maps the panel's sign-in and account answers to the program's own types, walking the JSON
 * forward through PanelJson. mapSignIn collects a fixed set of "user_info" fields and builds a
 * PanelAccount once they authorise the user. mapAccountInfo converts "user_info" whole and leaves
 * its reading to AccountDetails, then works out the expiry warning. In both, malformed JSON is a
 * failure, whereas an answer without "user_info" is a success that holds no account or details.
 * Both check the end of the document before they use what they read.
 */
#include "catalogue/CatalogueMapping.h"
#include "catalogue/PanelJson.h"
#include "catalogue/PanelText.h"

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
    // Has to stay last, so that its value equals the number of keys before it.
    Count
};
constexpr auto userInfoKeys =
    PanelJson::keyTable<UserInfoKey>({{UserInfoKey::Auth, "auth"},
                                      {UserInfoKey::Status, "status"},
                                      {UserInfoKey::ExpDate, "exp_date"},
                                      {UserInfoKey::IsTrial, "is_trial"},
                                      {UserInfoKey::ActiveCons, "active_cons"},
                                      {UserInfoKey::MaxConnections, "max_connections"}});

// `absent` is the text to parse when the value has none, and `unreadable` is the result when the
// text is no integer or lies outside int. The range is tested before the cast, so 3000000000 gives
// `unreadable` and not a wrapped number.
int intOr(const Value &value, std::string_view absent, int unreadable)
{
    const auto number = PanelText::integerOf(value.textOr(absent));
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return unreadable;
    return int(*number);
}

// The address, user name and password are the ones the caller signed in with; the answer supplies
// only the expiry, status, trial flag and connection counts.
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
    // An expiry that is missing or unreadable leaves expDate as PanelAccount initialises it.
    if (expDate.hasText()) {
        const AccountExpiry expiry = AccountExpiry::fromText(expDate.string());
        if (expiry.isKnown())
            account.expDate = expiry.moment.toLocalTime();
    }
    account.status = status.stringOr(account.status);
    // The text "1" or a JSON true marks a trial; a JSON number 1 does not.
    account.isTrial = (trial.kind == Value::Text && trial.text == "1") ||
                      (trial.kind == Value::Boolean && trial.boolean);
    account.activeCons = intOr(active, "0", 0);
    // A limit that cannot be read counts as one connection, while an unreadable active count above
    // becomes 0.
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
        // Integers are tried first, and a number readable neither way becomes 0. QJsonValue
        // reports both forms as Double, so an "exp_date" of 1735689600 reaches AccountDetails as a
        // number and is written out there as "1735689600".
        if (const auto integer = PanelText::integerOf(scalar.text))
            return QJsonValue(*integer);
        return PanelText::numberOf(scalar.text).value_or(0.0);
    default:
        return QJsonValue::Null;
    }
}

// "user_info" converted whole, so an answer too deep to convert fails here as anywhere else.
error_code readUserInfo(od::object object, QJsonObject &out)
{
    for (auto result : object) {
        od::field field;
        if (const auto error = std::move(result).get(field))
            return error;
        std::string_view rawKey;
        // The key is read before the value because the parser only moves forward through the text.
        if (const auto error = field.unescaped_key().get(rawKey))
            return error;
        const QString key = QString::fromUtf8(rawKey.data(), qsizetype(rawKey.size()));
        od::value value = field.value();
        od::json_type type;
        if (const auto error = value.type().get(type))
            return error;
        // Containers need the recursive conversion; everything else is read as one scalar below.
        if (type == od::json_type::object || type == od::json_type::array) {
            QJsonValue converted;
            if (const auto error = PanelJson::toJsonValue(value, converted))
                return error;
            out.insert(key, converted);
            continue;
        }
        Value scalar;
        if (const auto error = PanelJson::read(value, scalar))
            return error;
        // Inserting replaces an earlier entry, so the last of several equal keys wins.
        out.insert(key, jsonOf(scalar));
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
    // Comes before any field is judged, so a body that fails here cannot sign anyone in.
    if (auto failure = document.expectEnd())
        return *failure;
    if (!hasUserInfo)
        return std::optional<PanelAccount>();

    // The number 1, not the text "1"; either test alone is enough.
    const Value &auth = user[UserInfoKey::Auth], &status = user[UserInfoKey::Status];
    const bool authorised = auth.kind == Value::Number && PanelText::numberOf(auth.text) == 1.0;
    const bool active = status.kind == Value::Text && status.text == "Active";
    // With "auth" 0 and "status" "Active" the sign-in passes; with the text "1" and "Expired" it
    // is refused. A refusal is an empty optional, not a failure, so callers can tell it from a
    // malformed answer.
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
    for (auto result : answer) {
        od::field field;
        std::string_view key;
        auto error = std::move(result).get(field);
        if (!error)
            error = PanelJson::keyOf(field, key);
        if (!error && key == "user_info") {
            // Clears what an earlier "user_info" gave, so the last one decides, even when it is
            // null.
            info.details.reset();
            od::value value = field.value();
            od::json_type type;
            error = value.type().get(type);
            if (!error && type == od::json_type::object) {
                od::object object;
                QJsonObject converted;
                error = value.get_object().get(object);
                if (!error)
                    error = readUserInfo(object, converted);
                // Also runs after a conversion error, but the error test below then returns before
                // these partial details can leave the function.
                info.details = AccountDetails::fromUserInfo(converted);
            } else if (!error && type != od::json_type::null) {
                return PanelJson::malformed(QStringLiteral("\"user_info\" is not an object"));
            }
        }
        if (error)
            return PanelJson::malformed(QStringLiteral("account answer"), error);
    }
    if (auto failure = document.expectEnd())
        return *failure;

    if (checkExpiry && info.details) {
        const std::optional<qint64> days = info.details->expiry.daysFrom(now);
        // Days are whole and truncated: 3 days 20 hours left counts as 3 and warns, 4 days does
        // not. An unknown expiry gives no count and so no warning.
        if (days && *days >= 0 && *days <= 3)
            info.expiryWarningDays = int(*days);
    }
    return info;
}

} // namespace CatalogueMapping
