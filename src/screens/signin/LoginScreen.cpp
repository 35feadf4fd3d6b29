/*
 * Runs two flows over one set of flags: open() reads the terms flag and the vendor's answer side
 * by side, and signInTask() tries panel addresses one after another. The vendor's address feeds
 * the second flow through m_serverUrl, which is still empty if the user signs in before that
 * answer arrives. The screen can be closed or destroyed during a wait, so the coroutines hold a
 * QPointer to it and test it before they touch a member again.
 */
#include "screens/signin/LoginScreen.h"

#include "catalogue/ApiService.h"
#include "catalogue/PanelClient.h"
#include "platform/OnScreenKeyboard.h"
#include "screens/kit/Messages.h"
#include "state/TermsFlag.h"

#include <QJsonValue>
#include <QPointer>

// m_terms takes its flag from m_services, not from the moved-from parameter, so m_services must
// stay declared before m_terms in the class.
LoginScreen::LoginScreen(Services services, QObject *parent)
    : Screen(parent)
    , m_services(std::move(services))
    , m_terms(m_services.termsFlag)
{
    connect(&m_terms, &TermsDialog::accepted, this, &LoginScreen::termsAccepted);
}

QCoro::Task<> LoginScreen::open()
{
    QPointer<LoginScreen> self(this);
    // The terms do not wait for the vendor: its host may accept and never answer.
    QCoro::Task<> terms = checkTerms();
    QCoro::Task<BootstrapConfig> request =
        m_services.vendor.fetchBootstrapConfig(ApiService::dnsEntryName);
    const BootstrapConfig bootstrap = co_await std::move(request);
    if (!self || m_closed)
        co_return;
    if (bootstrap.dnsFound && bootstrap.dnsInfo) {
        const QJsonValue server = bootstrap.dnsInfo->value(QStringLiteral("server_url"));
        const QJsonValue announcement = bootstrap.dnsInfo->value(QStringLiteral("announcement"));
        // A value that is missing or is not a string becomes an empty string, so a malformed
        // answer cannot stop the screen from opening.
        m_serverUrl = server.isString() ? server.toString() : QString();
        m_announcement = announcement.isString() ? announcement.toString() : QString();
        Q_EMIT stateChanged();
    }
    co_await std::move(terms);
}

QCoro::Task<> LoginScreen::checkTerms()
{
    QPointer<LoginScreen> self(this);
    QCoro::Task<bool> reading = m_services.termsFlag.isTermsAccepted();
    const bool accepted = co_await std::move(reading);
    if (!self || m_closed || accepted)
        co_return;
    // The need for the terms and the first frame can come in either order. Each side records its
    // own flag and tests the other's, so whichever comes second opens the dialog.
    m_termsNeeded = true;
    if (m_frameDrawn)
        m_terms.open(true);
}

void LoginScreen::firstFrameDrawn()
{
    if (m_frameDrawn)
        return;
    m_frameDrawn = true;
    // A dialog that is already open is left alone, because open(true) would make the reading start
    // over.
    if (m_termsNeeded && !m_terms.isOpen())
        m_terms.open(true);
}

void LoginScreen::signIn(const QString &user, const QString &password)
{
    if (m_busy || m_closed)
        return;
    // The handle is dropped at once, but a QCoro task starts when called and runs on without it.
    QCoro::Task<> running = signInTask(user, password);
}

QCoro::Task<> LoginScreen::signInTask(QString user, QString password)
{
    if (m_busy)
        co_return;
    QPointer<LoginScreen> self(this);
    // Read afresh for each attempt: m_termsNeeded records only what was found at opening and is
    // not cleared by an acceptance.
    QCoro::Task<bool> reading = m_services.termsFlag.isTermsAccepted();
    const bool accepted = co_await std::move(reading);
    if (!self || m_closed)
        co_return;
    if (!accepted) {
        m_services.messages.show(termsFirstMessage());
        m_terms.open(true);
        co_return;
    }
    // Trimming comes before the empty test, so a field of blanks counts as empty and stray spaces
    // around the password are not sent.
    user = user.trimmed();
    password = password.trimmed();
    if (user.isEmpty() || password.isEmpty()) {
        m_services.messages.show(emptyFieldsMessage());
        co_return;
    }
    setBusy(true);
    std::optional<PanelAccount> account;
    const QStringList addresses =
        ApiService::addressesToTry(m_serverUrl, m_services.builtInPanelServers);
    PanelClient &panel = m_services.panel;
    // One address at a time, stopping at the first that yields an account: if the second of three
    // succeeds, the third is not asked.
    for (const QString &address : addresses) {
        QCoro::Task<std::optional<PanelAccount>> attempt =
            panel.loginDirect(password, address, user);
        account = co_await std::move(attempt);
        if (!self)
            co_return;
        if (account)
            break;
    }
    // Cleared before the outcome is announced, so whoever handles signedIn() finds the screen
    // idle.
    setBusy(false);
    if (account && !m_closed)
        Q_EMIT signedIn(*account);
    else if (!m_closed)
        m_services.messages.show(failedMessage(), Messages::Failure);
}

void LoginScreen::toggleObscurePassword()
{
    m_obscurePassword = !m_obscurePassword;
    Q_EMIT stateChanged();
}

void LoginScreen::openTermsLink()
{
    m_terms.open(false);
}

bool LoginScreen::showKeyboard()
{
    m_services.keyboard.show();
    return m_services.keyboard.inUse();
}

// Back is consumed in every case. The first press hides a visible keyboard, the next asks whether
// to exit, and further presses change nothing while that question is open.
bool LoginScreen::handleBack()
{
    if (m_services.keyboard.isVisible()) {
        Q_EMIT releaseFieldFocus();
        return true;
    }
    if (!m_exitConfirmationOpen) {
        m_exitConfirmationOpen = true;
        Q_EMIT stateChanged();
    }
    return true;
}

void LoginScreen::answerExit(bool yes)
{
    // One question takes one answer, so a repeated press cannot request the exit twice.
    if (!m_exitConfirmationOpen)
        return;
    m_exitConfirmationOpen = false;
    Q_EMIT stateChanged();
    if (yes && !m_closed)
        Q_EMIT exitRequested();
}

void LoginScreen::close()
{
    m_closed = true;
    Q_EMIT clearFields();
}

void LoginScreen::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT stateChanged();
}
