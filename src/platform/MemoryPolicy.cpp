#include "MemoryPolicy.h"

#include <QThreadPool>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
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

void adviseLargePages(const void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    if (bytes < kLargePage)
        return;
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = std::uintptr_t(data) & ~(page - 1);
    const auto end = (std::uintptr_t(data) + bytes + page - 1) & ~(page - 1);
    // Advice only: where it is refused the buffer simply keeps small pages.
    madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace MemoryPolicy
