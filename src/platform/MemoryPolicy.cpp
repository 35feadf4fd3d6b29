#include "MemoryPolicy.h"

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

} // namespace MemoryPolicy
