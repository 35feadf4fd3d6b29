#include "DisplayWakeLock.h"

#include <windows.h>

DisplayWakeLock::SystemCall DisplayWakeLock::platformCall()
{
    return [](bool keepAwake) {
        SetThreadExecutionState(keepAwake ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED) : ES_CONTINUOUS);
    };
}
