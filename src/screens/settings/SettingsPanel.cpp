/*
 * Turns the account status, the parental control and the history service into values a settings
 * page can show, and passes the page's presses on to them. A change in the account or the parental
 * control is relayed as the panel's own signal, upon which the getters read the service again. The
 * PIN tasks and the history reset share one busy flag: it goes up before their first wait and down
 * at their end, and a press in between is dropped. Saving the blocked categories runs outside that
 * flag.
 */
#include "screens/settings/SettingsPanel.h"

#include "catalogue/ApiService.h"
#include "catalogue/Identifiers.h"
#include "platform/DiagnosticLog.h"
#include "screens/kit/Messages.h"
#include "state/HistoryService.h"
#include "state/ParentalControl.h"

#include <QDateTime>
#include <QPointer>

namespace {

// Day and month are padded to two digits, the year is not: 5 March 2025 becomes "05/03/2025".
QString formatDate(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

} // namespace

SettingsPanel::SettingsPanel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    connect(&m_services.parental, &ParentalControl::stateChanged, this,
            &SettingsPanel::parentalChanged);
    connect(&m_services.account, &AccountStatus::changed, this, &SettingsPanel::accountChanged);
    connect(&m_services.account, &AccountStatus::changed, this, [this] {
        // Where the account section stands: its rows, its spinner or its failure.
        static constexpr const char *kStates[] = {"account loading", "account shown",
                                                  "account failed"};
        // The state's number is the index here, so the names must follow the order of
        // AccountStatus::State, and a state added there needs a name in this array.
        qCDebug(lcTrace).noquote() << kStates[m_services.account.state()];
    });
}

QString SettingsPanel::expiryDateOf(const AccountExpiry &expiry, const QTimeZone &zone)
{
    // The zone decides the day: the same moment can fall on two dates in two zones. An invalid
    // date gives the empty string, which accountRowsOf shows as unlimited.
    const QDate date = expiry.dateIn(zone);
    return date.isValid() ? formatDate(date) : QString();
}

QList<SettingsPanel::AccountRow> SettingsPanel::accountRowsOf(const AccountDetails &details,
                                                              const QTimeZone &zone)
{
    QList<AccountRow> rows;
    rows.append({QStringLiteral("Usuario:"), details.username.value_or(QString()), Plain});

    // A missing status counts as active. The comparison is case-sensitive and any other text is
    // shown as it came, in the Bad tone: "Expired" stays "Expired", and so does "active" in lower
    // case.
    const QString status = details.status.value_or(QStringLiteral("Active"));
    rows.append(status == u"Active"
                    ? AccountRow{QStringLiteral("Estado:"), QStringLiteral("Activa"), Good}
                    : AccountRow{QStringLiteral("Estado:"), status, Bad});

    const QString expiry = expiryDateOf(details.expiry, zone);
    rows.append(expiry.isEmpty()
                    ? AccountRow{QStringLiteral("Expiración:"), QStringLiteral("Ilimitada"), Good}
                    : AccountRow{QStringLiteral("Expiración:"), expiry, Plain});

    // A null limit is no limit, as a missing one.
    rows.append({QStringLiteral("Conexiones:"),
                 details.maxConnections.value_or(QStringLiteral("Ilimitado")), Plain});

    const std::optional<QString> &active = details.activeConnections;
    // Missing, empty, "null" and "0" all mean that no device was reported, and then this one is
    // counted; "3" is shown as "3".
    const bool noneReported = !active || active->isEmpty() || *active == u"null" || *active == u"0";
    rows.append({QStringLiteral("Dispositivos:"),
                 noneReported ? QStringLiteral("1 (Este dispositivo)") : *active, Plain});
    return rows;
}

void SettingsPanel::setSection(int section)
{
    // Only 0 to 3 are sections. Any other number leaves the current one in place and emits
    // nothing.
    if (section < 0 || section > 3 || section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

QVariantList SettingsPanel::accountRows() const
{
    QVariantList rows;
    const std::optional<AccountDetails> &details = m_services.account.details();
    // Rows exist only in the Shown state, so details left from an earlier answer do not appear
    // while the account is loading or has failed.
    if (m_services.account.state() != AccountStatus::Shown || !details)
        return rows;
    // Dates use the system time zone, the default of accountRowsOf. Each row becomes a map whose
    // keys QML reads by name, with the tone as a plain number.
    for (const AccountRow &row : accountRowsOf(*details))
        rows.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("tone"), int(row.tone)}});
    return rows;
}

bool SettingsPanel::pinSet() const
{
    return m_services.parental.isPinSet();
}

QStringList SettingsPanel::blockedCategories() const
{
    return m_services.parental.blockedCategories();
}

QString SettingsPanel::version() const
{
    return ApiService::programVersion;
}

void SettingsPanel::retryAccountInfo()
{
    m_services.account.retry();
}

void SettingsPanel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void SettingsPanel::createPin(const QString &typed)
{
    QCoro::Task<> creating = createPinTask(typed);
}

QCoro::Task<> SettingsPanel::createPinTask(QString typed)
{
    if (m_busy)
        co_return;
    QPointer<SettingsPanel> self(this);
    // Held apart from m_services, which goes with the panel: the message after the wait is shown
    // even when the panel no longer exists. The service itself has to outlive the wait.
    Messages &messages = m_services.messages;
    setBusy(true);
    QCoro::Task<ParentalControl::PinResult> setting = m_services.parental.setParentalPin(typed);
    const ParentalControl::PinResult result = co_await std::move(setting);
    messages.show(result.message);
    if (!self)
        co_return;
    // Lowered before the signals, so a listener that starts another guarded action at once is not
    // turned away. A refused PIN emits neither signal and leaves the typed text in its field.
    setBusy(false);
    if (result.accepted) {
        Q_EMIT pinFieldCleared();
        Q_EMIT blockCategoriesRequested();
    }
}

void SettingsPanel::submitPin(int action, const QString &typed)
{
    // QML hands over a plain number, so one that is no GuardedAction is dropped before the cast.
    if (action != ModifyCategories && action != RemovePin)
        return;
    QCoro::Task<> submitting = submitPinTask(GuardedAction(action), typed);
}

QCoro::Task<> SettingsPanel::submitPinTask(GuardedAction action, QString typed)
{
    if (m_busy)
        co_return;
    QPointer<SettingsPanel> self(this);
    Messages &messages = m_services.messages;
    // Taken as a reference because the removal below also runs when the panel has gone during the
    // check, and m_services could not be read then.
    ParentalControl &parental = m_services.parental;
    setBusy(true);
    QCoro::Task<bool> checking = parental.checkPin(typed);
    const bool matches = co_await std::move(checking);
    if (!matches) {
        messages.show(ParentalControl::wrongPinMessage());
    } else if (action == ModifyCategories) {
        // Opening the blocking dialog needs the panel that emits the signal, while removing the
        // PIN does not.
        if (self)
            Q_EMIT blockCategoriesRequested();
    } else {
        QCoro::Task<QString> clearing = parental.clearParentalControl();
        const QString message = co_await std::move(clearing);
        messages.show(message);
    }
    // A wrong PIN, an opened dialog and a removed PIN all come through here, so none of them
    // leaves the flag up.
    if (self)
        setBusy(false);
}

void SettingsPanel::setCategories(const QString &kind, QList<Category> categories)
{
    // Replaces the list kept for that kind; the other kinds stay as they were.
    m_categories.insert(kind, std::move(categories));
}

QVariantList SettingsPanel::categoriesOf(const QString &kind) const
{
    QVariantList out;
    // A kind that was never set gives an empty list, and so no rows.
    for (const Category &category : m_categories.value(kind)) {
        if (category.id == Identifiers::allCategories)
            continue;
        out.append(QVariantMap{{QStringLiteral("categoryId"), category.id},
                               {QStringLiteral("name"), category.name}});
    }
    return out;
}

void SettingsPanel::saveBlockedCategories(const QStringList &categoryIds)
{
    QCoro::Task<> saving = saveBlockedCategoriesTask(categoryIds);
}

QCoro::Task<> SettingsPanel::saveBlockedCategoriesTask(QStringList categoryIds)
{
    Messages &messages = m_services.messages;
    // No QPointer is needed: after the wait only the local reference to the messages is used,
    // nothing of the panel.
    QCoro::Task<QString> saving = m_services.parental.saveBlockedCategories(categoryIds);
    const QString message = co_await std::move(saving);
    messages.show(message);
}

void SettingsPanel::resetHistory()
{
    QCoro::Task<> resetting = resetHistoryTask();
}

QCoro::Task<> SettingsPanel::resetHistoryTask()
{
    if (m_busy)
        co_return;
    QPointer<SettingsPanel> self(this);
    Messages &messages = m_services.messages;
    setBusy(true);
    QCoro::Task<bool> resetting = m_services.history.resetAllHistory();
    const bool reset = co_await std::move(resetting);
    // Unlike the PIN tasks, this one reports nothing once the panel has gone.
    if (!self)
        co_return;
    // A store failure ends here without a message: nothing was cleared. The lists on screen
    // follow the service's announcement.
    if (reset)
        messages.show(historyClearedMessage());
    setBusy(false);
}
