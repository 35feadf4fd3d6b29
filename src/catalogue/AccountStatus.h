#pragma once

#include "catalogue/AccountDetails.h"
#include "catalogue/PanelAccount.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

class PanelClient;

// Where the account's details stand: asked for, shown, or failed with nothing to show. The
// details of the last answer stay until another answer comes, so a failed retry keeps them;
// an answer without "user_info" leaves none. Loading until the first request.
class AccountStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main shell")
    Q_PROPERTY(State state READ state NOTIFY changed)

public:
    enum State
    {
        Loading, // a request runs, or none has been made
        Shown,
        Failed, // no request runs and none gave details
    };
    Q_ENUM(State)

    explicit AccountStatus(PanelClient &panel, QObject *parent = nullptr);

    State state() const { return m_state; }
    const std::optional<AccountDetails> &details() const { return m_details; }
    bool requesting() const { return m_requests > 0; }

    // Asks the panel about `account` (none: fails at once). With `checkExpiry`, the 0 to 3 days
    // left before the expiry of the answer; never otherwise.
    QCoro::Task<std::optional<int>> refresh(std::optional<PanelAccount> account, bool checkExpiry);
    // Asks again for the account of the last request, unless one runs.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

private:
    void update(bool detailsChanged);

    PanelClient &m_panel;
    State m_state = Loading;
    std::optional<AccountDetails> m_details;
    std::optional<PanelAccount> m_account;
    int m_requests = 0;
};
