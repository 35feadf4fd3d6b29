/*
 * Moves a single account record between memory and the preferences store, with the password
 * passing through the protector in each direction. The store is opened first in every method, and
 * loading and saving also wait for the protector's prepare() before they use it. Failures come
 * back as an empty result or false.
 */
#include "AccountStore.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"
#include "catalogue/StoredJson.h"
#include "platform/DataProtector.h"
#include "platform/DiagnosticLog.h"

AccountStore::AccountStore(PreferencesStore &store, DataProtector &protector)
    : m_store(store)
    , m_protector(protector)
{}

QCoro::Task<std::optional<PanelAccount>> AccountStore::loadSavedAccount()
{
    if (!co_await m_store.open())
        co_return std::nullopt;
    co_await m_protector.prepare();
    const std::optional<QString> text = m_store.readText(StoreKeys::account());
    if (!text)
        co_return std::nullopt;
    std::optional<QJsonObject> record = StoredJson::parseObject(text->toUtf8());
    if (!record)
        co_return std::nullopt;
    // A password that is missing or not a string is left for PanelAccount::fromJson() to judge.
    // One that cannot be opened gives up the whole record, so that sealed text is not taken for
    // the password.
    const QJsonValue password = record->value(QLatin1String("password"));
    if (password.isString()) {
        const std::optional<QString> plain = m_protector.unprotect(password.toString());
        if (!plain) {
            qCWarning(lcStore) << "saved account: password cannot be opened on this account";
            co_return std::nullopt;
        }
        record->insert(QLatin1String("password"), *plain);
    }
    const std::optional<PanelAccount> account = PanelAccount::fromJson(*record);
    co_return account;
}

QCoro::Task<bool> AccountStore::saveAccount(PanelAccount account)
{
    if (!co_await m_store.open())
        co_return false;
    co_await m_protector.prepare();
    const std::optional<QString> sealed = m_protector.protect(account.password);
    if (!sealed) {
        qCWarning(lcStore) << "saved account: password cannot be protected; not saved";
        co_return false;
    }
    // `account` was passed by value, so the sealed text replaces the password only in this copy.
    account.password = *sealed;
    const QString key = StoreKeys::account();
    const QString text = QString::fromUtf8(account.toJson());
    auto awaited = co_await m_store.writeText(key, text);
    co_return awaited;
}

QCoro::Task<bool> AccountStore::clearSavedAccount()
{
    if (!co_await m_store.open())
        co_return false;
    const QString key = StoreKeys::account();
    const bool removed = co_await m_store.removeKey(key);
    co_return removed;
}
