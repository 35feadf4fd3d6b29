#include "velmora_vlcbridge.h"

#include <mutex>
#include <vlc/vlc.h>

namespace {

struct EventPort
{
    std::mutex mutex;
    vvb_event_port port = nullptr;
    void *context = nullptr;
};

EventPort &eventPort()
{
    static EventPort port;
    return port;
}

} // namespace

extern "C" {

int vvb_abi_version(void)
{
    return VVB_ABI_VERSION;
}

const char *vvb_libvlc_version(void)
{
    return libvlc_get_version();
}

int vvb_register_event_port(vvb_event_port port, void *context)
{
    if (!port)
        return -1;
    EventPort &target = eventPort();
    const std::lock_guard lock(target.mutex);
    target.port = port;
    target.context = context;
    return 0;
}
}
