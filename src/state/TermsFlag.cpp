#include "TermsFlag.h"

#include "PreferencesStore.h"
#include "StoreKeys.h"

TermsFlag::TermsFlag(PreferencesStore &store)
    : m_store(store)
{}

QCoro::Task<bool> TermsFlag::isTermsAccepted()
{
    if (!co_await m_store.open())
        co_return false;
    co_return m_store.readFlag(StoreKeys::termsAccepted()).value_or(false);
}

QCoro::Task<bool> TermsFlag::setTermsAccepted()
{
    if (!co_await m_store.open())
        co_return false;
    co_return co_await m_store.writeFlag(StoreKeys::termsAccepted(), true);
}
