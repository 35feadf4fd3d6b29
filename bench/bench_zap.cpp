// Zapping between live channels over loopback: the time from the key press to the first picture
// of the next channel in the player, against libVLC alone doing the same switch on the same
// server in the same run; and the resident memory after 100 zaps against after 10.
//
//   build/ci/bin/bench_zap --benchmark_counters_tabular=true
//
// Neighbouring channels have pictures of different sizes (1280x720 and 960x540), so the first
// frame of the next channel is the first frame of the other size.
#include "MediaServer.h"
#include "player/EngineFactory.h"
#include "player/LibVlcEngine.h"
#include "player/PlayerScreen.h"
#include "player/VlcBridge.h"
#include "player/VlcFrameStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <vlc/vlc.h>

namespace {

using Clock = std::chrono::steady_clock;

// Two drivers, one around PlayerScreen and one around bare libVLC, report the width of each
// picture to a FrameWaiter, and the benchmarks time or repeat channel switches through them. A
// switch keeps one order: arm the waiter with the next channel's width, trigger the switch, then
// wait while Qt events run; the timed runs read the clock just before the trigger. Pictures can
// arrive on libVLC's threads while the benchmark's thread waits, so the waiter's mutex guards the
// handover. Both drivers play from one local media server.
const QStringList silentVlc{QStringLiteral("--aout=adummy")};

MediaServer &server()
{
    // Built on the first call, which comes after main has created the application; a
    // namespace-scope object would be built before it.
    static MediaServer media(QStringLiteral(MEDIA_DIR), QStringLiteral(MEDIA_DIR "/live.ts"), 6.0,
                             QStringLiteral(MEDIA_DIR "/live-odd.ts"));
    return media;
}

QString channelUrl(int id)
{
    return server().baseUrl() + QStringLiteral("/live/demo/demo/%1.m3u8").arg(id);
}

// Waits, on the benchmark's thread, for the first picture of a given width.
class FrameWaiter
{
public:
    // Frames of another width are ignored, so late pictures of the outgoing channel do not count,
    // and repeats of the wanted width do not move the time. The time is taken here, on the calling
    // thread, so the polling in wait() adds nothing to it.
    void frame(unsigned width)
    {
        const std::lock_guard lock(m_mutex);
        if (width == m_wanted && !m_seen) {
            m_seen = true;
            m_at = Clock::now();
            m_ready.notify_all();
        }
    }
    // Call this before triggering the switch, or a fast first picture could be missed. Going from
    // channel 4 to 5 arms 960, so the remaining 1280 frames of channel 4 pass unnoticed.
    void expect(unsigned width)
    {
        const std::lock_guard lock(m_mutex);
        m_wanted = width;
        m_seen = false;
    }
    // Keeps the Qt event loop turning while waiting; false after 20 seconds.
    bool wait(Clock::time_point *at)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        std::unique_lock lock(m_mutex);
        while (!m_seen && Clock::now() < deadline) {
            // The mutex is released while Qt handlers run: it is not recursive, so a handler that
            // led to frame() on this thread would deadlock.
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            lock.lock();
            // A short sleep keeps the loop from spinning and soon returns to the Qt events; a
            // matching frame ends it early.
            m_ready.wait_for(lock, std::chrono::milliseconds(2));
        }
        *at = m_at;
        return m_seen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    unsigned m_wanted = 0;
    bool m_seen = false;
    Clock::time_point m_at;
};

// Must agree with the pictures the server sends for even and odd ids. Adjacent channels must
// differ in width, since width is the only thing that tells them apart.
unsigned widthOf(int channel)
{
    return channel % 2 ? 960 : 1280;
}

// Resident memory after handing freed heap back to the system, so that what remains is what
// is really held.
long residentKiB()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // For a line such as "VmRSS:   20480 kB", substr(6) drops the label, and stol skips the
        // blanks and stops at the unit, giving 20480. Without such a line the result is 0.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

struct PlayerUnderTest
{
    NativeEngineFactory factory{NativeEngineFactory::TestOptions{{}, silentVlc}};
    QList<ContentItem> channels;
    std::unique_ptr<PlayerScreen> screen;
    FrameWaiter waiter;

    // Starts channel 0 and waits for its picture, so that the first zap leaves a channel already
    // playing. The count must be at least 1, because channels[0] is read.
    explicit PlayerUnderTest(int count)
    {
        for (int i = 0; i < count; ++i)
            channels << ContentItem(QStringLiteral("live_%1").arg(i),
                                    QStringLiteral("Canal %1").arg(i), {}, channelUrl(i),
                                    QStringLiteral("live"));
        screen = std::make_unique<PlayerScreen>(channels[0], QStringLiteral("bench"), channels, 0,
                                                PlayerScreen::Services{}, &factory, nullptr);
        waiter.expect(widthOf(0));
        screen->startPlayback();
        auto *vlc = qobject_cast<LibVlcEngine *>(screen->playback()->engine());
        // Attached after playback starts, so earlier frames go unreported; any later frame of the
        // same width still satisfies the wait. The captured frames pointer is raw and does not
        // keep the store alive.
        vlc->frames()->setListener(
            [this, frames = vlc->frames().get()] { waiter.frame(frames->frameSize().width()); });
        Clock::time_point at;
        waiter.wait(&at);
    }

    // One press of the Right key with the overlay hidden; the time to the next channel's picture.
    bool zap(double *seconds)
    {
        // Done before the clock starts, so dealing with the overlay is not part of the measured
        // time.
        if (screen->controlsVisible())
            screen->click();
        const int next = screen->currentIndex() + 1;
        waiter.expect(widthOf(next));
        const auto pressed = Clock::now();
        screen->handleKey(Qt::Key_Right);
        Clock::time_point shown;
        if (!waiter.wait(&shown))
            return false;
        *seconds = std::chrono::duration<double>(shown - pressed).count();
        return true;
    }
};

void BM_ZapPlayer(benchmark::State &state)
{
    // Each zap moves one channel on from index 0, so 20 iterations end at index 20 of 22 channels,
    // with one to spare.
    PlayerUnderTest player(int(state.max_iterations) + 2);
    for (auto _ : state) {
        double seconds = 0;
        if (!player.zap(&seconds)) {
            state.SkipWithError("no picture from the next channel");
            break;
        }
        // The benchmark is registered with manual time, so this value is what gets reported, not
        // the duration of the loop body.
        state.SetIterationTime(seconds);
    }
}

// libVLC alone: one media player with the same frame callbacks, switched with set_media + play.
struct VlcAlone
{
    libvlc_instance_t *instance = nullptr;
    libvlc_media_player_t *player = nullptr;
    std::vector<unsigned char> pixels;
    unsigned width = 0;
    std::mutex mutex;
    FrameWaiter waiter;

    VlcAlone()
    {
        const char *args[] = {"--aout=adummy"};
        instance = libvlc_new(1, args);
        libvlc_log_unset(instance);
        // The empty handler discards libVLC's messages, so printing them does not disturb the
        // timing.
        libvlc_log_set(
            instance, [](void *, int, const libvlc_log_t *, const char *, va_list) {}, nullptr);
        player = libvlc_media_player_new(instance);
        libvlc_video_set_format_callbacks(
            player,
            [](void **opaque, char *chroma, unsigned *w, unsigned *h, unsigned *pitches,
               unsigned *lines) -> unsigned {
                // Here libVLC passes the address of the opaque pointer, while the three callbacks
                // below get the pointer itself.
                auto *self = static_cast<VlcAlone *>(*opaque);
                std::memcpy(chroma, "RV32", 4);
                const std::lock_guard lock(self->mutex);
                self->width = *w;
                // RV32 takes 4 bytes per pixel: a 1280x720 picture has a pitch of 5120 and needs
                // 3,686,400 bytes. The buffer is sized anew whenever the format is set up, as the
                // channels differ in size.
                pitches[0] = *w * 4;
                lines[0] = *h;
                self->pixels.assign(size_t(pitches[0]) * lines[0], 0);
                // The number of picture buffers provided; 0 would tell libVLC that the setup
                // failed.
                return 1;
            },
            nullptr);
        libvlc_video_set_callbacks(
            player,
            [](void *opaque, void **planes) -> void * {
                auto *self = static_cast<VlcAlone *>(opaque);
                // Held until the unlock callback, so the format callback cannot reallocate the
                // pixels while libVLC writes into them.
                self->mutex.lock();
                planes[0] = self->pixels.data();
                return nullptr;
            },
            [](void *opaque, void *, void *const *) {
                static_cast<VlcAlone *>(opaque)->mutex.unlock();
            },
            [](void *opaque, void *) {
                auto *self = static_cast<VlcAlone *>(opaque);
                unsigned w;
                {
                    // The width is copied under the lock and the lock released before the waiter
                    // takes its own, so the two are not held together.
                    const std::lock_guard lock(self->mutex);
                    w = self->width;
                }
                self->waiter.frame(w);
            },
            this);
    }
    ~VlcAlone()
    {
        // Stopping first ends the callbacks, which use the buffer, mutex and waiter of this
        // object, before those members are destroyed.
        libvlc_media_player_stop(player);
        libvlc_media_player_release(player);
        libvlc_release(instance);
    }
    void open(int channel)
    {
        libvlc_media_t *media = libvlc_media_new_location(
            instance, channelUrl(channel)
                          .replace(QStringLiteral(".m3u8"), QStringLiteral(".ts"))
                          .toUtf8()
                          .constData());
        libvlc_media_player_set_media(player, media);
        // The player keeps its own reference to the media, so the one created here is dropped at
        // once; otherwise each switch would leak one.
        libvlc_media_release(media);
        libvlc_media_player_play(player);
    }
};

void BM_ZapLibVlcAlone(benchmark::State &state)
{
    VlcAlone vlc;
    int channel = 0;
    vlc.waiter.expect(widthOf(channel));
    vlc.open(channel);
    Clock::time_point at;
    vlc.waiter.wait(&at);
    for (auto _ : state) {
        ++channel;
        vlc.waiter.expect(widthOf(channel));
        const auto pressed = Clock::now();
        vlc.open(channel);
        if (!vlc.waiter.wait(&at)) {
            state.SkipWithError("no picture from the next channel");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(at - pressed).count());
    }
}

// Resident memory after 10 and after 100 zaps in one player.
void BM_ZapMemory(benchmark::State &state)
{
    for (auto _ : state) {
        // 100 zaps from index 0 end at index 100, within the 110 channels.
        PlayerUnderTest player(110);
        double seconds = 0;
        long after10 = 0;
        for (int zap = 1; zap <= 100; ++zap) {
            if (!player.zap(&seconds)) {
                state.SkipWithError("no picture from the next channel");
                return;
            }
            // The baseline is taken after ten zaps, so what start-up and the first switches
            // allocate is not counted as growth.
            if (zap == 10)
                after10 = residentKiB();
        }
        const long after100 = residentKiB();
        state.counters["rss_after_10_MiB"] = double(after10) / 1024;
        state.counters["rss_after_100_MiB"] = double(after100) / 1024;
        state.counters["growth_MiB"] = double(after100 - after10) / 1024;
    }
}

// The same for libVLC alone, to tell its own growth from the player's.
void BM_ZapMemoryLibVlcAlone(benchmark::State &state)
{
    for (auto _ : state) {
        VlcAlone vlc;
        Clock::time_point at;
        long after10 = 0;
        // Channel 0 is the initial opening, not a switch, so channel 10 marks ten switches and
        // channel 100 a hundred, as in the player's run.
        for (int channel = 0; channel <= 100; ++channel) {
            vlc.waiter.expect(widthOf(channel));
            vlc.open(channel);
            if (!vlc.waiter.wait(&at)) {
                state.SkipWithError("no picture from the next channel");
                return;
            }
            if (channel == 10)
                after10 = residentKiB();
        }
        const long after100 = residentKiB();
        state.counters["rss_after_10_MiB"] = double(after10) / 1024;
        state.counters["rss_after_100_MiB"] = double(after100) / 1024;
        state.counters["growth_MiB"] = double(after100 - after10) / 1024;
    }
}

} // namespace

BENCHMARK(BM_ZapLibVlcAlone)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZapPlayer)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
// One iteration is enough, as the body makes all its switches itself and reports through counters.
BENCHMARK(BM_ZapMemoryLibVlcAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ZapMemory)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    if (!VlcBridge::load(QCoreApplication::applicationDirPath(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
