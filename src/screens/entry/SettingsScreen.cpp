/*
 * Backs the settings view: account details, parental control and clearing the history. Account
 * data comes in through setAccount and is turned into labelled text rows on each read. Work that
 * waits on a service runs in a QCoro coroutine, started by a plain method that does not wait, and
 * the coroutine shows its outcome through Messages. The PIN and history tasks share one busy flag
 * and return at once while it is set.
 */
#include "SettingsScreen.h"

#include "catalogue/ApiService.h"
#include "catalogue/Identifiers.h"
#include "screens/components/Messages.h"
#include "state/HistoryService.h"
#include "state/ParentalControl.h"

#include <QDateTime>
#include <QJsonValue>
#include <QPointer>
#include <cmath>

namespace {

// Every value is shown as text; JSON numbers in decimal. Nothing for a missing key or a null.
std::optional<QString> textOf(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers below 9.0e15 are within the range a double holds exactly (up to 2^53), so
        // the cast to qint64 loses nothing and 1735689600.0 prints as "1735689600".
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // Seventeen significant digits identify a double exactly, so 0.1 prints as
        // "0.10000000000000001".
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Arrays and objects end here too and count as missing.
    default:
        return std::nullopt;
    }
}

// The text "null" counts as blank as well; the match is case-sensitive, and spaces alone are not
// blank.
bool isBlank(const std::optional<QString> &text)
{
    return !text || text->isEmpty() || *text == u"null";
}

QString formatDate(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

} // namespace

SettingsScreen::SettingsScreen(Services services, Shell shell, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shell(std::move(shell))
{
    // The signal is passed on because pinSet and blockedCategories keep no copy here and ask
    // ParentalControl on each call.
    connect(&m_services.parental, &ParentalControl::stateChanged, this,
            &SettingsScreen::parentalChanged);
}

QString SettingsScreen::expiryDateOf(const QJsonObject &userInfo, const QTimeZone &zone)
{
    std::optional<QString> candidate;
    // The first key with a usable value wins. When all are blank, candidate holds the last one
    // tried, so the check after the loop still sees a blank.
    for (QLatin1StringView key : {QLatin1StringView("exp_date"), QLatin1StringView("expiration"),
                                  QLatin1StringView("created_at")}) {
        candidate = textOf(userInfo, key);
        if (!isBlank(candidate))
            break;
    }
    if (isBlank(candidate))
        return {};
    const QString text = candidate->trimmed();
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    if (isNumber) {
        // Below 10000000001 the panel counts seconds, above it milliseconds.
        const qint64 msecs = number < 10000000001LL ? number * 1000 : number;
        // The zone decides the day: 1735689600 is taken as seconds and gives 01/01/2025 in UTC,
        // but 31/12/2024 in a zone behind it.
        return formatDate(QDateTime::fromMSecsSinceEpoch(msecs, zone).date());
    }
    QString iso = text;
    // "2025-01-31 23:59:59" becomes "2025-01-31T23:59:59". The size check keeps at(10) in range
    // for a bare ten-character date.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    // The date as written, whatever offset follows it.
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    if (moment.isValid())
        return formatDate(moment.date());
    // Text that is no date either gives an empty string, which accountRowsOf shows as "Ilimitada".
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    return day.isValid() ? formatDate(day) : QString();
}

// The rows come in a fixed order, and a missing field changes a row's value, never the number of
// rows.
QList<SettingsScreen::AccountRow> SettingsScreen::accountRowsOf(const QJsonObject &userInfo,
                                                                const QTimeZone &zone)
{
    QList<AccountRow> rows;
    rows.append({QStringLiteral("Usuario:"),
                 textOf(userInfo, QLatin1StringView("username")).value_or(QString()), Plain});

    // A missing or null status counts as "Active"; other text, such as "Banned", is shown as it
    // came with the Bad tone.
    const QString status =
        textOf(userInfo, QLatin1StringView("status")).value_or(QStringLiteral("Active"));
    rows.append(status == u"Active"
                    ? AccountRow{QStringLiteral("Estado:"), QStringLiteral("Activa"), Good}
                    : AccountRow{QStringLiteral("Estado:"), status, Bad});

    const QString expiry = expiryDateOf(userInfo, zone);
    rows.append(expiry.isEmpty()
                    ? AccountRow{QStringLiteral("Expiración:"), QStringLiteral("Ilimitada"), Good}
                    : AccountRow{QStringLiteral("Expiración:"), expiry, Plain});

    // A null limit is no limit, as a missing one.
    rows.append({QStringLiteral("Conexiones:"),
                 textOf(userInfo, QLatin1StringView("max_connections"))
                     .value_or(QStringLiteral("Ilimitado")),
                 Plain});

    const std::optional<QString> active = textOf(userInfo, QLatin1StringView("active_cons"));
    // isBlank is tested first, so active is dereferenced only when it holds text. Both the number
    // 0 and the string "0" arrive here as "0".
    rows.append(
        {QStringLiteral("Dispositivos:"),
         isBlank(active) || *active == u"0" ? QStringLiteral("1 (Este dispositivo)") : *active,
         Plain});
    return rows;
}

void SettingsScreen::setSection(int section)
{
    // Sections run from 0 to 3; a value outside that range leaves the current one in place.
    if (section < 0 || section > 3 || section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

QVariantList SettingsScreen::accountRows() const
{
    QVariantList rows;
    // Rows exist only in the AccountShown state, even if m_userInfo holds data in another.
    if (m_accountState != AccountShown)
        return rows;
    for (const AccountRow &row : accountRowsOf(m_userInfo))
        rows.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("tone"), int(row.tone)}});
    return rows;
}

bool SettingsScreen::pinSet() const
{
    return m_services.parental.isPinSet();
}

QStringList SettingsScreen::blockedCategories() const
{
    return m_services.parental.blockedCategories();
}

QString SettingsScreen::version() const
{
    return ApiService::programVersion;
}

void SettingsScreen::setAccount(AccountState state, const QJsonObject &userInfo)
{
    if (state == m_accountState && userInfo == m_userInfo)
        return;
    // Both members are set before the signal, so a handler that calls accountRows sees a state and
    // data that belong together.
    m_accountState = state;
    m_userInfo = userInfo;
    Q_EMIT accountChanged();
}

void SettingsScreen::retryAccountInfo()
{
    // A retry during loading is ignored, and the callback may be unset. The state itself changes
    // only in setAccount.
    if (m_accountState != AccountLoading && m_shell.refreshAccountInfo)
        m_shell.refreshAccountInfo();
}

void SettingsScreen::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void SettingsScreen::createPin(const QString &typed)
{
    // QCoro starts the coroutine at once and lets it finish after this handle is destroyed, so the
    // call returns at the first suspension.
    QCoro::Task<> creating = createPinTask(typed);
}

// The text is taken by value because the coroutine outlives createPin's reference argument.
QCoro::Task<> SettingsScreen::createPinTask(QString typed)
{
    if (m_busy)
        co_return;
    // The screen can be destroyed during the wait, which turns self null. Messages is bound
    // beforehand because m_services goes with the screen; the object behind it must live longer.
    QPointer<SettingsScreen> self(this);
    Messages &messages = m_services.messages;
    setBusy(true);
    QCoro::Task<ParentalControl::PinResult> setting = m_services.parental.setParentalPin(typed);
    const ParentalControl::PinResult result = co_await std::move(setting);
    messages.show(result.message);
    if (!self)
        co_return;
    // Busy is cleared before the signals go out, so a handler that starts another guarded action
    // is not turned away.
    setBusy(false);
    if (result.accepted) {
        Q_EMIT pinFieldCleared();
        Q_EMIT blockCategoriesRequested();
    }
}

void SettingsScreen::submitPin(int action, const QString &typed)
{
    // The number is checked before the cast, which lets submitPinTask treat whatever is not
    // ModifyCategories as RemovePin.
    if (action != ModifyCategories && action != RemovePin)
        return;
    QCoro::Task<> submitting = submitPinTask(GuardedAction(action), typed);
}

QCoro::Task<> SettingsScreen::submitPinTask(GuardedAction action, QString typed)
{
    if (m_busy)
        co_return;
    QPointer<SettingsScreen> self(this);
    Messages &messages = m_services.messages;
    ParentalControl &parental = m_services.parental;
    setBusy(true);
    QCoro::Task<bool> checking = parental.checkPin(typed);
    const bool matches = co_await std::move(checking);
    if (!matches) {
        messages.show(ParentalControl::wrongPinMessage());
    } else if (action == ModifyCategories) {
        if (self)
            Q_EMIT blockCategoriesRequested();
    } else {
        // Reached only after the PIN matched. It uses the local reference, so clearing goes ahead
        // and reports even if the screen closed during the check.
        QCoro::Task<QString> clearing = parental.clearParentalControl();
        const QString message = co_await std::move(clearing);
        messages.show(message);
    }
    if (self)
        setBusy(false);
}

QVariantList SettingsScreen::categoriesOf(const QString &kind) const
{
    QVariantList out;
    if (!m_shell.categories)
        return out;
    for (const Category &category : m_shell.categories(kind)) {
        // The entry that stands for all categories is left out, so the list offers only single
        // ones.
        if (category.id == Identifiers::allCategories)
            continue;
        out.append(QVariantMap{{QStringLiteral("categoryId"), category.id},
                               {QStringLiteral("name"), category.name}});
    }
    return out;
}

void SettingsScreen::saveBlockedCategories(const QStringList &categoryIds)
{
    QCoro::Task<> saving = saveBlockedCategoriesTask(categoryIds);
}

// After the wait this touches only locals, so it needs no QPointer. It neither checks nor sets the
// busy flag.
QCoro::Task<> SettingsScreen::saveBlockedCategoriesTask(QStringList categoryIds)
{
    Messages &messages = m_services.messages;
    QCoro::Task<QString> saving = m_services.parental.saveBlockedCategories(categoryIds);
    const QString message = co_await std::move(saving);
    messages.show(message);
}

void SettingsScreen::resetHistory()
{
    QCoro::Task<> resetting = resetHistoryTask();
}

QCoro::Task<> SettingsScreen::resetHistoryTask()
{
    if (m_busy)
        co_return;
    QPointer<SettingsScreen> self(this);
    Messages &messages = m_services.messages;
    setBusy(true);
    QCoro::Task<bool> resetting = m_services.history.resetAllHistory();
    const bool reset = co_await std::move(resetting);
    // m_shell is a member, so the screen must still exist before the reload callback is read.
    if (!self)
        co_return;
    // A store failure ends here without a message: nothing was cleared.
    if (reset && m_shell.reloadHistory) {
        QCoro::Task<> reloading = m_shell.reloadHistory();
        co_await std::move(reloading);
        // The message waits for the reload, so it appears only once the cleared history has been
        // read again.
        messages.show(historyClearedMessage());
    }
    if (self)
        setBusy(false);
}
