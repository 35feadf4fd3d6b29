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
    if (!self)
        co_return;
    m_pin = opened ? m_store.readText(StoreKeys::parentalPin()) : std::nullopt;
    m_blocked = opened
                    ? m_store.readTextList(StoreKeys::blockedCategories()).value_or(QStringList())
                    : QStringList();
    Q_EMIT stateChanged();
}

QCoro::Task<ParentalControl::PinResult> ParentalControl::setParentalPin(QString typed)
{
    if (!isValidPin(typed))
        co_return PinResult{false, pinFormatMessage()};
    // The store outlives this object; after each wait only `store` and a checked `self` are used.
    PreferencesStore &store = m_store;
    QPointer<ParentalControl> self(this);
    // Argon2id takes a noticeable moment and much memory: keep it off the interface thread.
    const std::optional<QString> hashed =
        co_await QtConcurrent::run([typed, cost = m_cost] { return digest(typed, cost); });
    if (!self)
        co_return PinResult{false, QString()};
    if (!hashed)
        // Held in memory only; the first match digests and stores it.
        qCWarning(lcStore) << "PIN digest could not be made; PIN kept in memory only";
    m_pin = hashed.value_or(typed);
    Q_EMIT stateChanged();
    if (hashed && co_await store.open())
        co_await store.writeText(StoreKeys::parentalPin(), *hashed);
    co_return PinResult{true, pinSetMessage()};
}

QCoro::Task<QString> ParentalControl::saveBlockedCategories(QStringList categoryIds)
{
    categoryIds.removeDuplicates();
    m_blocked = categoryIds;
    Q_EMIT stateChanged();
    PreferencesStore &store = m_store;
    if (co_await store.open())
        co_await store.writeTextList(StoreKeys::blockedCategories(), categoryIds);
    co_return blockedSavedMessage();
}

QCoro::Task<QString> ParentalControl::clearParentalControl()
{
    m_pin.reset();
    m_blocked.clear();
    Q_EMIT stateChanged();
    PreferencesStore &store = m_store;
    if (co_await store.open()) {
        store.unset(StoreKeys::parentalPin());
        co_await store.persisted(store.unset(StoreKeys::blockedCategories()));
    }
    co_return disabledMessage();
}

QCoro::Task<bool> ParentalControl::checkPin(QString typed)
{
    if (!m_pin)
        co_return false;
    const QString stored = *m_pin;
    if (stored.size() != 4)
        co_return co_await QtConcurrent::run([stored, typed] { return verify(stored, typed); });
    if (typed != stored)
        co_return false;
    PreferencesStore &store = m_store;
    QPointer<ParentalControl> self(this);
    const std::optional<QString> hashed =
        co_await QtConcurrent::run([typed, cost = m_cost] { return digest(typed, cost); });
    // The upgrade is best effort: the PIN matched either way.
    if (self && hashed && m_pin == stored) {
        m_pin = *hashed;
        if (co_await store.open())
            co_await store.writeText(StoreKeys::parentalPin(), *hashed);
    }
    co_return true;
}
