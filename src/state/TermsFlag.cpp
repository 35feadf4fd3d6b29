/*
 * Reads and sets one acceptance flag in the preferences store, opening the store before each
 * access.
 */
#include "TermsFlag.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"

TermsFlag::TermsFlag(PreferencesStore &store)
    : m_store(store)
{}

QCoro::Task<bool> TermsFlag::isTermsAccepted()
{
    bool accepted = false;
    if (co_await m_store.open())
        accepted = m_store.readFlag(StoreKeys::termsAccepted()).value_or(false);
    co_return accepted;
}

QCoro::Task<bool> TermsFlag::setTermsAccepted()
{
    // When the store cannot be opened, the write is not attempted.
    if (!co_await m_store.open())
        co_return false;
    const QString key = StoreKeys::termsAccepted();
    auto awaited = co_await m_store.writeFlag(key, true);
    co_return awaited;
}
