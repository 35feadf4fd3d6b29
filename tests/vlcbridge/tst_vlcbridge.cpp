// The bridge over real libVLC, through its C interface: players created and released over and
// over, in every state a viewer can leave one in. Also run under the sanitizers, where a worker
// touched after it deleted itself, or a player never freed, fails the run.
#include "MediaServer.h"
#include "velmora_vlcbridge.h"

#include <QDir>
#include <QTest>
#include <atomic>
#include <mutex>
#include <set>
#include <vlc/vlc.h>

namespace {

constexpr int kPlayerId = 69420;

struct Events
{
    std::mutex mutex;
    std::set<unsigned> playing; // serials that reported playing
    std::set<unsigned> failed;  // serials that reported an error
    std::atomic<int> frames{0};
};
Events events;

void onEvent(void *, int playerId, unsigned serial, int event, double)
{
    if (playerId != kPlayerId)
        return;
    const std::lock_guard lock(events.mutex);
    if (event == VVB_EVENT_PLAYING)
        events.playing.insert(serial);
    else if (event == VVB_EVENT_ERROR)
        events.failed.insert(serial);
}

void onLog(void *, int, const char *) {}

void onFrame(void *context, const unsigned char *, unsigned, unsigned, unsigned)
{
    ++*static_cast<std::atomic<int> *>(context);
}

bool reportedPlaying(unsigned serial)
{
    const std::lock_guard lock(events.mutex);
    return events.playing.count(serial) > 0;
}

bool reportedError(unsigned serial)
{
    const std::lock_guard lock(events.mutex);
    return events.failed.count(serial) > 0;
}

// Released players finish on threads of their own; this is how many are left.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

class TestVlcBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // libVLC unloads its plugins with its last instance, and what a plugin keeps for the
        // life of the process would then be reported as leaked by an unknown module. One
        // instance held for the whole run keeps them loaded.
        static libvlc_instance_t *const keepPluginsLoaded = libvlc_new(0, nullptr);
        QVERIFY(keepPluginsLoaded);
        QCOMPARE(vvb_abi_version(), VVB_ABI_VERSION);
        QCOMPARE(vvb_register_event_port(onEvent, nullptr), 0);
        QCOMPARE(vvb_register_log_port(onLog, nullptr), 0);
    }

    void createAndReleasePlayersInALoop()
    {
        const int threadsBefore = threadCount();
        {
            MediaServer server(QStringLiteral(MEDIA_DIR), QStringLiteral(MEDIA_DIR "/live.ts"),
                               6.0);
            const QByteArray live = (server.baseUrl() + QStringLiteral("/live/u/p/1.ts")).toUtf8();
            const QByteArray refused = QByteArrayLiteral("http://127.0.0.1:1/live/u/p/2.ts");
            const char *const options[] = {"--aout=adummy"};
            for (int round = 0; round < 24; ++round) {
                vvb_player *player = vvb_player_create(kPlayerId, options, 1);
                QVERIFY(player);
                vvb_player_set_frame_sink(player, onFrame, &events.frames);
                switch (round % 4) {
                case 0: // released untouched
                    break;
                case 1: // released while it connects
                    vvb_player_open_network(player, live.constData());
                    break;
                case 2: // released after a connection that failed
                    vvb_player_open_network(player, refused.constData());
                    vvb_player_set_volume(player, 0);
                    break;
                case 3: { // released while it plays, after the viewer's calls
                    const unsigned serial = vvb_player_open_network(player, live.constData());
                    QTRY_VERIFY_WITH_TIMEOUT(reportedPlaying(serial) && events.frames > 0, 20000);
                    vvb_player_toggle_pause(player);
                    vvb_player_play(player);
                    vvb_player_set_volume(player, 40);
                    vvb_player_stop(player);
                    break;
                }
                }
                vvb_player_release(player);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 30000);
    }

    // libVLC starts on the player's thread: when it cannot, the caller still gets a player, hears
    // an error, and every later call is ignored rather than reaching a libVLC that is not there.
    void libVlcThatCannotStartReportsAnError()
    {
        const int threadsBefore = threadCount();
        const char *const options[] = {"--no-such-option-anywhere"};
        vvb_player *player = vvb_player_create(kPlayerId, options, 1);
        QVERIFY(player);
        const unsigned serial = vvb_player_serial(player);
        QTRY_VERIFY_WITH_TIMEOUT(reportedError(serial), 10000);
        vvb_player_set_frame_sink(player, onFrame, &events.frames);
        // A media opened afterwards fails under its own serial: a caller that opened one before
        // the first error reached it listens for that serial, and is told too.
        const unsigned opened = vvb_player_open_network(player, "http://127.0.0.1:1/l/u/p/3.ts");
        QTRY_VERIFY_WITH_TIMEOUT(reportedError(opened), 10000);
        vvb_player_play(player);
        vvb_player_set_volume(player, 10);
        vvb_player_release(player);
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 10000);
    }
};

QTEST_GUILESS_MAIN(TestVlcBridge)
#include "tst_vlcbridge.moc"
