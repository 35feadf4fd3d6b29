#pragma once

/* C interface of the libVLC bridge module. The program loads the module at run time from its
 * own folder and resolves these symbols by name; nothing else crosses the boundary.
 *
 * Every player runs its libVLC calls on a thread of its own, in the order they were made, so
 * that no call (stopping a network stream can take a while) ever blocks the caller. */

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

/* Raised whenever the interface changes in a way the program must match. */
#define VVB_ABI_VERSION 3

enum vvb_event
{
    VVB_EVENT_PLAYING = 1,
    VVB_EVENT_PAUSED = 2,
    VVB_EVENT_STOPPED = 3,
    VVB_EVENT_BUFFERING = 4, /* value: percent 0..100 */
    VVB_EVENT_ERROR = 5,
    VVB_EVENT_END_REACHED = 6
};

enum vvb_log_level
{
    VVB_LOG_WARNING = 3,
    VVB_LOG_ERROR = 4
};

typedef struct vvb_player vvb_player;

/* Called from libVLC's threads: the receiver copies what it needs and returns at once.
 * `serial` names the media an event belongs to (each player's first serial stands for the player
 * before any media), so late events of a released player, or of a media already replaced, can be
 * dropped. */
typedef void (*vvb_event_port)(void *context, int player_id, unsigned serial, int event,
                               double value);
/* libVLC's own messages; the receiver must treat the text as untrusted (it may carry URLs). */
typedef void (*vvb_log_port)(void *context, int level, const char *text);
/* One decoded picture, 32-bit BGRA; called on libVLC's display thread. */
typedef void (*vvb_frame_sink)(void *context, const unsigned char *pixels, unsigned width,
                               unsigned height, unsigned pitch);

VVB_EXPORT int vvb_abi_version(void);
/* The libVLC version text, for the diagnostic log. */
VVB_EXPORT const char *vvb_libvlc_version(void);
/* Registers the one port every player reports to; returns 0 on success. */
VVB_EXPORT int vvb_register_event_port(vvb_event_port port, void *context);
/* Registers where libVLC's warnings and errors go (nothing else is kept); returns 0 on success. */
VVB_EXPORT int vvb_register_log_port(vvb_log_port port, void *context);

/* A player with its own libVLC instance, created with the given command-line options (the
 * program passes none). libVLC starts on the player's own thread; when it cannot, the player
 * reports VVB_EVENT_ERROR and ignores every later call. */
VVB_EXPORT vvb_player *vvb_player_create(int player_id, const char *const *options,
                                         int option_count);
/* The serial events carry now: the latest media's once it has replaced the one before. */
VVB_EXPORT unsigned vvb_player_serial(const vvb_player *player);
/* Where pictures go; NULL unregisters. Once this returns with NULL, the old sink is not called
 * again. */
VVB_EXPORT void vvb_player_set_frame_sink(vvb_player *player, vvb_frame_sink sink, void *context);
/* Opens the URL as a network media and starts it. Returns the serial that the events of this
 * media will carry; the media it replaces reports under its own until it has stopped. */
VVB_EXPORT unsigned vvb_player_open_network(vvb_player *player, const char *url);
VVB_EXPORT void vvb_player_play(vvb_player *player);
VVB_EXPORT void vvb_player_pause(vvb_player *player);
VVB_EXPORT void vvb_player_toggle_pause(vvb_player *player);
VVB_EXPORT void vvb_player_stop(vvb_player *player);
/* 0 to 100. */
VVB_EXPORT void vvb_player_set_volume(vvb_player *player, int percent);
/* Stops and frees the player in the background; the frame sink is unregistered before this
 * returns. The handle is invalid afterwards. */
VVB_EXPORT void vvb_player_release(vvb_player *player);

#ifdef __cplusplus
}
#endif
