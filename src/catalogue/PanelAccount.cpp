/*
 * Turns a signed-in account into its saved JSON text and back. Writing joins the eight keys by
 * hand through JsonText. Reading goes through StoredJson, collects the fields first, rejects the
 * whole record if one has the wrong type or a count does not fit an int, and only then fills the
 * account. Status, trial flag and counts fall back to the defaults the struct declares, so keep
 * the two in step.
 */
#include "catalogue/PanelAccount.h"

#include "catalogue/JsonText.h"
#include "catalogue/StoredJson.h"

#include <limits>

namespace {

constexpr QStringView localIsoFormat = u"yyyy-MM-dd'T'HH:mm:ss.zzz";

// Narrows without wrapping: 2147483648 gives nullopt rather than a negative count, and fromJson
// then refuses the record.
std::optional<int> toInt(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

QByteArray PanelAccount::toJson() const
{
    QByteArray out;
    // A first guess that leaves some room for escaped characters; the buffer still grows if the
    // text is longer.
    out.reserve(160 + 2 * (serverUrl.size() + username.size() + password.size()));
    out.append("{\"serverUrl\":");
    JsonText::appendString(out, serverUrl);
    out.append(",\"username\":");
    JsonText::appendString(out, username);
    out.append(",\"password\":");
    JsonText::appendString(out, password);
    out.append(",\"status\":");
    JsonText::appendString(out, status);
    out.append(",\"expDate\":");
    // The format carries no zone, so the value is turned into local time first; fromJson reads
    // such a text as local time again.
    if (expDate.isValid())
        JsonText::appendString(out, expDate.toLocalTime().toString(localIsoFormat));
    else
        out.append("null");
    out.append(",\"isTrial\":");
    out.append(isTrial ? "true" : "false");
    out.append(",\"activeCons\":");
    out.append(QByteArray::number(activeCons));
    out.append(",\"maxCons\":");
    out.append(QByteArray::number(maxCons));
    out.append('}');
    return out;
}

std::optional<PanelAccount> PanelAccount::fromJson(const QByteArray &json)
{
    const auto object = StoredJson::parseObject(json);
    if (!object)
        return std::nullopt;
    return fromJson(*object);
}

std::optional<PanelAccount> PanelAccount::fromJson(const QJsonObject &object)
{
    const auto server = StoredJson::text(object, u"serverUrl");
    const auto user = StoredJson::text(object, u"username");
    const auto pass = StoredJson::text(object, u"password");
    const auto status = StoredJson::text(object, u"status");
    const auto expiry = StoredJson::text(object, u"expDate");
    const auto trial = StoredJson::boolean(object, u"isTrial");
    const auto active = StoredJson::integer(object, u"activeCons");
    const auto max = StoredJson::integer(object, u"maxCons");
    for (const auto *field : {&server, &user, &pass, &status, &expiry}) {
        if (field->wrongType())
            return std::nullopt;
    }
    if (trial.wrongType() || active.wrongType() || max.wrongType())
        return std::nullopt;
    const auto activeCons = toInt(active.valueOr(0));
    const auto maxCons = toInt(max.valueOr(1));
    if (!activeCons || !maxCons)
        return std::nullopt;

    PanelAccount account;
    account.serverUrl = server.value;
    account.username = user.value;
    account.password = pass.value;
    account.status = status.valueOr(QStringLiteral("Active"));
    if (expiry.present()) {
        // Qt reads a zone designator or offset when there is one and local time otherwise; a
        // text that is no date-time gives an invalid value, i.e. no expiry.
        const QDateTime parsed = QDateTime::fromString(expiry.value, Qt::ISODateWithMs);
        // An unreadable date leaves expDate invalid and the rest of the account is kept, whereas a
        // value of the wrong JSON type has already failed above.
        if (parsed.isValid())
            account.expDate = parsed.toLocalTime();
    }
    account.isTrial = trial.valueOr(false);
    account.activeCons = *activeCons;
    account.maxCons = *maxCons;
    return account;
}
