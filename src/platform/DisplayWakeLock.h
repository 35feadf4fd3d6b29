#pragma once

#include <functional>

// Keeps the display awake while at least one video surface plays. Surfaces share one count:
// each acquire() adds one, each release() removes one; after every change the system is asked to
// keep the display on while the count is at least one, and told it may turn it off at zero.
class DisplayWakeLock
{
public:
    // keepAwake true: keep the display on; false: release.
    using SystemCall = std::function<void(bool keepAwake)>;

    explicit DisplayWakeLock(SystemCall call);
    DisplayWakeLock(const DisplayWakeLock &) = delete;
    DisplayWakeLock &operator=(const DisplayWakeLock &) = delete;

    // The process-wide lock, calling the operating system.
    static DisplayWakeLock &shared();

    void acquire();
    void release();
    int count() const { return m_count; }

private:
    // Implemented once per operating system.
    static SystemCall platformCall();

    SystemCall m_call;
    int m_count = 0;
};
