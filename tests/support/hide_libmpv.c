/* Preloaded by the start-up tests: makes every libmpv library that is looked up by bare name
 * unloadable, as on a machine without libmpv. Paths (LIBMPV_LIBRARY_PATH) still load. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

void *dlopen(const char *file, int mode)
{
    static void *(*real_dlopen)(const char *, int) = NULL;
    if (!real_dlopen)
        real_dlopen = (void *(*)(const char *, int))dlsym(RTLD_NEXT, "dlopen");
    if (file && strchr(file, '/') == NULL && strstr(file, "mpv") != NULL)
        return NULL;
    return real_dlopen(file, mode);
}
