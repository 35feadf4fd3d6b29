/*
 * Fetches account details from the panel and derives the visible state from two things: the
 * details held and the number of requests running. Each refresh calls update before and after its
 * request, and changed is emitted from there alone.
 */
#include "AccountStatus.h"

#include "catalogue/PanelClient.h"

#include <QPointer>

AccountStatus::AccountStatus(PanelClient &panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{}

QCoro::Task<std::optional<int>> AccountStatus::refresh(std::optional<PanelAccount> account,
                                                       bool checkExpiry)
{
    QPointer<AccountStatus> self(this);
    m_account = account;
    if (!account) {
        update(false);
        co_return std::nullopt;
    }
    ++m_requests;
    update(false);
    QCoro::Task<std::optional<CatalogueMapping::AccountInfo>> request =
        m_panel.fetchAccountInfo(*account, checkExpiry);
    const std::optional<CatalogueMapping::AccountInfo> info = co_await std::move(request);
    // The object may be destroyed while the answer is awaited, so no member is touched before this
    // test.
    if (!self)
        co_return std::nullopt;
    --m_requests;
    // An answer without "user_info" leaves nothing to show, as a failure does.
    const bool answered = info.has_value() && info->details != m_details;
    if (answered)
        m_details = info->details;
    update(answered);
    const std::optional<int> daysLeft = info ? info->expiryWarningDays : std::nullopt;
    co_return daysLeft;
}

void AccountStatus::retry()
{
    if (m_state == Loading)
        return;
    QCoro::Task<std::optional<int>> refreshing = refresh(m_account, false);
}

void AccountStatus::update(bool detailsChanged)
{
    // Held details outrank a running request, so a refresh does not switch back to Loading.
    const State state = m_details ? Shown : m_requests > 0 ? Loading : Failed;
    if (state == m_state && !detailsChanged)
        return;
    m_state = state;
    Q_EMIT changed();
}
