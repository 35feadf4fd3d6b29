#include "DisplayWakeLock.h"

#include <utility>

DisplayWakeLock::DisplayWakeLock(SystemCall call)
    : m_call(std::move(call))
{}

DisplayWakeLock &DisplayWakeLock::shared()
{
    static DisplayWakeLock lock(platformCall());
    return lock;
}

void DisplayWakeLock::acquire()
{
    ++m_count;
    m_call(true);
}

void DisplayWakeLock::release()
{
    // A surface that never acquired must not take the count below zero.
    if (m_count == 0)
        return;
    --m_count;
    m_call(m_count > 0);
}
