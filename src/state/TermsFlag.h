#pragma once

#include <qcoro/qcorotask.h>

class PreferencesStore;

// Whether the legal notice was accepted. Only ever written true; never removed.
class TermsFlag
{
public:
    explicit TermsFlag(PreferencesStore &store);

    // True only when the stored flag is true; false when absent or when the store fails.
    QCoro::Task<bool> isTermsAccepted();
    // True when the acceptance is on disk.
    QCoro::Task<bool> setTermsAccepted();

private:
    PreferencesStore &m_store;
};
