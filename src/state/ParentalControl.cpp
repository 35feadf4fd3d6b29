#include "ParentalControl.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"
#include "platform/DiagnosticLog.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <sodium.h>

namespace {

bool verify(const QString &digest, const QString &typed)
{
    const QByteArray stored = digest.toLatin1();
    const QByteArray pin = typed.toUtf8();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // crypto_pwhash_str_verify wants the digest in a buffer of crypto_pwhash_STRBYTES.
    char buffer[crypto_pwhash_STRBYTES] = {};
    std::copy(stored.cbegin(), stored.cend(), buffer);
    return crypto_pwhash_str_verify(buffer, pin.constData(), quint64(pin.size())) == 0;
}

} // namespace

ParentalControl::DigestCost ParentalControl::DigestCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

ParentalControl::DigestCost ParentalControl::DigestCost::minimum()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

ParentalControl::ParentalControl(PreferencesStore &store, QObject *parent)
    : ParentalControl(store, DigestCost::interactive(), parent)
{}

ParentalControl::ParentalControl(PreferencesStore &store, DigestCost cost, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_cost(cost)
{
    if (sodium_init() < 0)
        qCCritical(lcStore) << "libsodium could not be initialised";
}

bool ParentalControl::isValidPin(const QString &text)
{
    return text.size() == 4 &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool ParentalControl::requiresPin(const QString &categoryId) const
{
    return m_pin.has_value() && m_blocked.contains(categoryId);
}

std::optional<QString> ParentalControl::digest(const QString &pin, DigestCost cost)
{
    const QByteArray bytes = pin.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), cost.opsLimit,
                          cost.memLimit) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

QCoro::Task<> ParentalControl::loadParentalState()
{
    QPointer<ParentalControl> self(this);
    const bool opened = co_await m_store.open();
    if (self) {
        m_pin = opened ? m_store.readText(StoreKeys::parentalPin()) : std::nullopt;
        m_blocked =
            opened ? m_store.readTextList(StoreKeys::blockedCategories()).value_or(QStringList())
                   : QStringList();
        Q_EMIT stateChanged();
    }
}

// Coroutines here return named values only, and bind every argument of an awaited call to a
// name first: GCC 12 destroys temporaries of such expressions twice in coroutines that can
// return early.
QCoro::Task<ParentalControl::PinResult> ParentalControl::setParentalPin(QString typed)
{
    PinResult result{false, pinFormatMessage()};
    if (!isValidPin(typed))
        co_return result;
    // The store outlives this object; after each wait only `store` and a checked `self` are used.
    PreferencesStore &store = m_store;
    QPointer<ParentalControl> self(this);
    // Argon2id takes a noticeable moment and much memory: keep it off the interface thread.
    const DigestCost cost = m_cost;
    QFuture<std::optional<QString>> job =
        QtConcurrent::run([typed, cost] { return digest(typed, cost); });
    const std::optional<QString> hashed = co_await job;
    // The PIN counts only once it is stored: a parent must not believe categories are locked
    // when the next start will have no PIN.
    bool stored = false;
    if (hashed && co_await store.open()) {
        const QString key = StoreKeys::parentalPin();
        stored = co_await store.writeText(key, *hashed);
    }
    if (!stored) {
        qCWarning(lcStore) << "the parental PIN could not be stored";
        result = PinResult{false, pinNotSavedMessage()};
        co_return result;
    }
    result = PinResult{true, pinSetMessage()};
    if (self) {
        m_pin = *hashed;
        Q_EMIT stateChanged();
    }
    co_return result;
}

QCoro::Task<QString> ParentalControl::saveBlockedCategories(QStringList categoryIds)
{
    categoryIds.removeDuplicates();
    PreferencesStore &store = m_store;
    QPointer<ParentalControl> self(this);
    bool stored = false;
    if (co_await store.open()) {
        const QString key = StoreKeys::blockedCategories();
        stored = co_await store.writeTextList(key, categoryIds);
    }
    // The list in memory follows the stored one, so what the screens enforce is what the next
    // start will enforce.
    if (!stored) {
        qCWarning(lcStore) << "the blocked categories could not be stored";
        const QString failure = blockedNotSavedMessage();
        co_return failure;
    }
    if (self) {
        m_blocked = categoryIds;
        Q_EMIT stateChanged();
    }
    const QString message = blockedSavedMessage();
    co_return message;
}

QCoro::Task<QString> ParentalControl::clearParentalControl()
{
    m_pin.reset();
    m_blocked.clear();
    Q_EMIT stateChanged();
    PreferencesStore &store = m_store;
    if (co_await store.open()) {
        store.unset(StoreKeys::parentalPin());
        const quint64 ticket = store.unset(StoreKeys::blockedCategories());
        co_await store.persisted(ticket);
    }
    const QString message = disabledMessage();
    co_return message;
}

QCoro::Task<bool> ParentalControl::checkPin(QString typed)
{
    bool matches = false;
    if (!m_pin)
        co_return matches;
    const QString stored = *m_pin;
    if (stored.size() != 4) {
        QFuture<bool> job = QtConcurrent::run([stored, typed] { return verify(stored, typed); });
        matches = co_await job;
        co_return matches;
    }
    if (typed != stored)
        co_return matches;
    matches = true;
    PreferencesStore &store = m_store;
    QPointer<ParentalControl> self(this);
    const DigestCost cost = m_cost;
    QFuture<std::optional<QString>> job =
        QtConcurrent::run([typed, cost] { return digest(typed, cost); });
    const std::optional<QString> hashed = co_await job;
    // The upgrade is best effort: the PIN matched either way.
    if (self && hashed && m_pin == stored) {
        m_pin = *hashed;
        if (co_await store.open()) {
            const QString key = StoreKeys::parentalPin();
            co_await store.writeText(key, *hashed);
        }
    }
    co_return matches;
}
