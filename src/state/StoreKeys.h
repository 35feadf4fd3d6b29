/*
 * Builds the key texts for the preferences store; changing a literal leaves whatever was saved
 * under the old key unread.
 */
#pragma once

#include <QString>

// The keys of the preferences store. No other key is read or written.
namespace StoreKeys {

inline QString account()
{
    return QStringLiteral("velmora_xtream_account_direct");
}
inline QString profiles()
{
    return QStringLiteral("velmora_profiles_v1");
}
inline QString activeProfile()
{
    return QStringLiteral("velmora_active_profile_v1");
}
inline QString favorites()
{
    return QStringLiteral("velmora_favorites");
}
// The id follows the prefix directly: "1" gives "velmora_history_1", so each distinct id has its
// own history.
inline QString history(const QString &profileId)
{
    return QStringLiteral("velmora_history_") + profileId;
}
inline QString parentalPin()
{
    return QStringLiteral("velmora_parental_pin");
}
inline QString blockedCategories()
{
    return QStringLiteral("velmora_blocked_cats");
}
inline QString termsAccepted()
{
    return QStringLiteral("terms_accepted");
}

} // namespace StoreKeys
