#pragma once

/* C interface of the libVLC bridge module. The program loads the module at run time from its
 * own folder and resolves these symbols by name; nothing else crosses the boundary. */

#ifdef _WIN32
#ifdef VVB_BUILDING
#define VVB_EXPORT __declspec(dllexport)
#else
#define VVB_EXPORT __declspec(dllimport)
#endif
#else
#define VVB_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever the header changes in a way the program must match. */
#define VVB_ABI_VERSION 1

enum vvb_event
{
    VVB_EVENT_PLAYING = 1,
    VVB_EVENT_PAUSED = 2,
    VVB_EVENT_STOPPED = 3,
    VVB_EVENT_BUFFERING = 4, /* value: percent 0..100 */
    VVB_EVENT_ERROR = 5,
    VVB_EVENT_END_REACHED = 6
};

/* Called from libVLC's threads: the receiver copies what it needs and returns at once. */
typedef void (*vvb_event_port)(void *context, int player_id, int event, double value);

VVB_EXPORT int vvb_abi_version(void);
/* The libVLC version text, for the diagnostic log. */
VVB_EXPORT const char *vvb_libvlc_version(void);
/* Registers the one port every player reports to; returns 0 on success. */
VVB_EXPORT int vvb_register_event_port(vvb_event_port port, void *context);

#ifdef __cplusplus
}
#endif
