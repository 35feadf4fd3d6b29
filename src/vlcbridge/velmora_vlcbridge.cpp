#include "velmora_vlcbridge.h"

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <vlc/vlc.h>

namespace {

template<typename Port> struct Registration
{
    std::mutex mutex;
    Port port = nullptr;
    void *context = nullptr;
};

Registration<vvb_event_port> &eventPort()
{
    static Registration<vvb_event_port> registration;
    return registration;
}

Registration<vvb_log_port> &logPort()
{
    static Registration<vvb_log_port> registration;
    return registration;
}

std::atomic<unsigned> nextSerial{1};

// Runs queued calls one after another on a thread of its own.
class Worker
{
public:
    Worker()
        : m_thread([this] { run(); })
    {}

    void post(std::function<void()> task)
    {
        // Notified under the lock: once it is released, the worker may run the last task and
        // delete this object, condition variable included.
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_wake.notify_one();
    }

    // Lets the thread finish the queue and end by itself.
    void finishDetached()
    {
        // Detached first: the thread deletes this object when it reaches the end of the queue.
        m_thread.detach();
        post([this] { m_stopping = true; });
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
            if (m_stopping) {
                delete this;
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

void logCallback(void *, int level, const libvlc_log_t *, const char *format, va_list args)
{
    if (level < LIBVLC_WARNING)
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    Registration<vvb_log_port> &target = logPort();
    const std::lock_guard lock(target.mutex);
    if (target.port)
        target.port(target.context, level >= LIBVLC_ERROR ? VVB_LOG_ERROR : VVB_LOG_WARNING, text);
}

} // namespace

struct vvb_player
{
    int id = 0;
    // Written by the worker when a media takes over, read on libVLC's threads.
    std::atomic<unsigned> serial{0};
    libvlc_instance_t *instance = nullptr;
    libvlc_media_player_t *player = nullptr;
    Worker *worker = nullptr;

    // Frames: the decoder writes into `pixels` between lock and unlock; display hands them on.
    std::mutex frameMutex;
    std::vector<unsigned char> pixels;
    unsigned width = 0;
    unsigned height = 0;
    vvb_frame_sink sink = nullptr;
    void *sinkContext = nullptr;

    void report(int event, double value) const
    {
        Registration<vvb_event_port> &target = eventPort();
        const std::lock_guard lock(target.mutex);
        if (target.port)
            target.port(target.context, id, serial, event, value);
    }
};

namespace {

void onEvent(const libvlc_event_t *event, void *data)
{
    auto *p = static_cast<vvb_player *>(data);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        p->report(VVB_EVENT_PLAYING, 1);
        break;
    case libvlc_MediaPlayerPaused:
        p->report(VVB_EVENT_PAUSED, 0);
        break;
    case libvlc_MediaPlayerStopped:
        p->report(VVB_EVENT_STOPPED, 0);
        break;
    case libvlc_MediaPlayerBuffering:
        p->report(VVB_EVENT_BUFFERING, double(event->u.media_player_buffering.new_cache));
        break;
    case libvlc_MediaPlayerEncounteredError:
        p->report(VVB_EVENT_ERROR, 0);
        break;
    case libvlc_MediaPlayerEndReached:
        p->report(VVB_EVENT_END_REACHED, 0);
        break;
    default:
        break;
    }
}

unsigned setupFormat(void **opaque, char *chroma, unsigned *width, unsigned *height,
                     unsigned *pitches, unsigned *lines)
{
    auto *p = static_cast<vvb_player *>(*opaque);
    std::memcpy(chroma, "RV32", 4);
    const std::lock_guard lock(p->frameMutex);
    p->width = *width;
    p->height = *height;
    pitches[0] = *width * 4;
    lines[0] = *height;
    p->pixels.assign(size_t(pitches[0]) * lines[0], 0);
    return 1;
}

void cleanupFormat(void *opaque)
{
    auto *p = static_cast<vvb_player *>(opaque);
    const std::lock_guard lock(p->frameMutex);
    p->pixels.clear();
    p->pixels.shrink_to_fit();
}

void *lockFrame(void *opaque, void **planes)
{
    auto *p = static_cast<vvb_player *>(opaque);
    p->frameMutex.lock();
    planes[0] = p->pixels.data();
    return nullptr;
}

void unlockFrame(void *opaque, void *, void *const *)
{
    static_cast<vvb_player *>(opaque)->frameMutex.unlock();
}

void displayFrame(void *opaque, void *)
{
    auto *p = static_cast<vvb_player *>(opaque);
    const std::lock_guard lock(p->frameMutex);
    if (p->sink && !p->pixels.empty())
        p->sink(p->sinkContext, p->pixels.data(), p->width, p->height, p->width * 4);
}

// Runs on the player's thread after its creation; skipped when libVLC could not start there
// (which was reported as an error).
void post(vvb_player *p, std::function<void(vvb_player *)> task)
{
    if (p)
        p->worker->post([p, task = std::move(task)] {
            if (p->player)
                task(p);
        });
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
    Registration<vvb_event_port> &target = eventPort();
    const std::lock_guard lock(target.mutex);
    target.port = port;
    target.context = context;
    return 0;
}

int vvb_register_log_port(vvb_log_port port, void *context)
{
    Registration<vvb_log_port> &target = logPort();
    const std::lock_guard lock(target.mutex);
    target.port = port;
    target.context = context;
    return 0;
}

vvb_player *vvb_player_create(int player_id, const char *const *options, int option_count)
{
    auto *p = new vvb_player;
    p->id = player_id;
    p->serial = nextSerial++;
    p->worker = new Worker;
    // Starting libVLC (its modules, its threads) takes tens of milliseconds: it happens on the
    // player's own thread, before anything posted after it, so the caller's thread never waits.
    std::vector<std::string> arguments(options, options + (options ? option_count : 0));
    p->worker->post([q = p, arguments = std::move(arguments)] {
        std::vector<const char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(argument.c_str());
        libvlc_instance_t *instance = libvlc_new(int(argv.size()), argv.data());
        libvlc_media_player_t *mp = instance ? libvlc_media_player_new(instance) : nullptr;
        if (!mp) {
            if (instance)
                libvlc_release(instance);
            q->report(VVB_EVENT_ERROR, 0);
            return;
        }
        // Everything libVLC says goes through the log port, never straight to the terminal: its
        // messages carry stream URLs with credentials in them.
        libvlc_log_set(instance, logCallback, nullptr);
        q->instance = instance;
        q->player = mp;
        libvlc_video_set_format_callbacks(mp, setupFormat, cleanupFormat);
        libvlc_video_set_callbacks(mp, lockFrame, unlockFrame, displayFrame, q);
        libvlc_event_manager_t *events = libvlc_media_player_event_manager(mp);
        for (libvlc_event_e type :
             {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerPaused, libvlc_MediaPlayerStopped,
              libvlc_MediaPlayerBuffering, libvlc_MediaPlayerEncounteredError,
              libvlc_MediaPlayerEndReached})
            libvlc_event_attach(events, type, onEvent, q);
    });
    return p;
}

unsigned vvb_player_serial(const vvb_player *player)
{
    return player ? player->serial.load() : 0;
}

void vvb_player_set_frame_sink(vvb_player *player, vvb_frame_sink sink, void *context)
{
    if (!player)
        return;
    const std::lock_guard lock(player->frameMutex);
    player->sink = sink;
    player->sinkContext = context;
}

unsigned vvb_player_open_network(vvb_player *player, const char *url)
{
    if (!player)
        return 0;
    const unsigned serial = nextSerial++;
    // Not skipped when libVLC could not start: the media then fails under its own serial, which
    // is the one the caller listens for by now.
    player->worker->post([p = player, serial, location = std::string(url ? url : "")] {
        libvlc_media_t *media =
            p->instance ? libvlc_media_new_location(p->instance, location.c_str()) : nullptr;
        if (!media) {
            p->serial = serial;
            p->report(VVB_EVENT_ERROR, 0);
            return;
        }
        // The media left behind has stopped, and sent its last events, when this returns.
        libvlc_media_player_set_media(p->player, media);
        p->serial = serial;
        libvlc_media_release(media);
        libvlc_media_player_play(p->player);
    });
    return serial;
}

void vvb_player_play(vvb_player *player)
{
    post(player, [](vvb_player *p) { libvlc_media_player_set_pause(p->player, 0); });
}

void vvb_player_pause(vvb_player *player)
{
    post(player, [](vvb_player *p) { libvlc_media_player_set_pause(p->player, 1); });
}

void vvb_player_toggle_pause(vvb_player *player)
{
    post(player, [](vvb_player *p) { libvlc_media_player_pause(p->player); });
}

void vvb_player_stop(vvb_player *player)
{
    post(player, [](vvb_player *p) { libvlc_media_player_stop(p->player); });
}

void vvb_player_set_volume(vvb_player *player, int percent)
{
    post(player, [percent](vvb_player *p) {
        libvlc_audio_set_volume(p->player, percent < 0 ? 0 : percent > 100 ? 100 : percent);
    });
}

void vvb_player_release(vvb_player *player)
{
    if (!player)
        return;
    vvb_player_set_frame_sink(player, nullptr, nullptr);
    Worker *worker = player->worker;
    worker->post([player] {
        if (!player->player) {
            delete player;
            return;
        }
        libvlc_event_manager_t *events = libvlc_media_player_event_manager(player->player);
        for (libvlc_event_e type :
             {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerPaused, libvlc_MediaPlayerStopped,
              libvlc_MediaPlayerBuffering, libvlc_MediaPlayerEncounteredError,
              libvlc_MediaPlayerEndReached})
            libvlc_event_detach(events, type, onEvent, player);
        libvlc_media_player_stop(player->player);
        libvlc_media_player_release(player->player);
        libvlc_release(player->instance);
        delete player;
    });
    worker->finishDetached();
}
}
