#include "MemoryPolicy.h"

#include <QThreadPool>
#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryPolicy {

void apply()
{
#if defined(__GLIBC__)
    constexpr int kOwnPagesFrom = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

void releaseFreed()
{
#if defined(__GLIBC__)
    // Walks every heap under its lock: some milliseconds, which the UI thread must not spend.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

} // namespace MemoryPolicy
