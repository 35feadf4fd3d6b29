#pragma once

#include "catalogue/PanelAccount.h"

#include <optional>
#include <qcoro/qcorotask.h>

class DataProtector;
class PreferencesStore;

// The saved sign-in. The password is stored protected; a record whose password is still plain
// text is read unchanged and written protected by the next save.
class AccountStore
{
public:
    AccountStore(PreferencesStore &store, DataProtector &protector);

    // Nothing when no account is saved, the record cannot be read, its password cannot be
    // opened, or the store fails.
    QCoro::Task<std::optional<PanelAccount>> loadSavedAccount();
    // False when the store fails or the password cannot be protected (it is never written in
    // the clear).
    QCoro::Task<bool> saveAccount(PanelAccount account);
    // Removes the saved account only (logout keeps everything else).
    QCoro::Task<bool> clearSavedAccount();

private:
    PreferencesStore &m_store;
    DataProtector &m_protector;
};
