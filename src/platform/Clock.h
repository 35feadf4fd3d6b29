#pragma once

#include <QDateTime>
#include <functional>

// Where every service reads "now": expiry days, upcoming events, history time stamps, profile
// ids. Tests substitute their own.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
