/*
 * Drives one libVLC player through the bridge's function table and turns the bridge's events into
 * the engine's signals. Control calls go straight to the bridge and leave `m_playing` alone; that
 * flag follows the events, apart from its reset in dispose(). Pictures take a separate path, from
 * the bridge through pushFrame() into the shared frame store. When no player could be made,
 * `m_player` stays null and the controls do nothing.
 */
#include "LibVlcEngine.h"

#include "VlcBridge.h"
#include "VlcFrameStore.h"
#include "platform/DiagnosticLog.h"

#include <vector>

namespace {

void pushFrame(void *context, const unsigned char *pixels, unsigned width, unsigned height,
               unsigned pitch)
{
    static_cast<VlcFrameStore *>(context)->push(pixels, width, height, pitch);
}

} // namespace

LibVlcEngine::LibVlcEngine(const QStringList &options, QObject *parent)
    : PlaybackEngine(parent)
    , m_frames(std::make_shared<VlcFrameStore>())
{
    if (!VlcBridge::isLoaded()) {
        qCWarning(lcVlc) << "the libVLC bridge is not loaded";
        return;
    }
    std::vector<QByteArray> bytes;
    std::vector<const char *> argv;
    for (const QString &option : options)
        bytes.push_back(option.toUtf8());
    // These pointers borrow the text held in `bytes`, so it must stay unchanged until
    // player_create has returned.
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());
    const auto &api = VlcBridge::api();
    m_player = api.player_create(playerNumber, argv.data(), int(argv.size()));
    if (!m_player) {
        qCWarning(lcVlc) << "libVLC could not start a player";
        return;
    }
    m_serial = api.player_serial(m_player);
    // The sink holds a bare pointer, so `m_frames` must outlive the player; the destructor ensures
    // this by calling dispose() before the members go.
    api.player_set_frame_sink(m_player, pushFrame, m_frames.get());
    connect(VlcBridge::instance(), &VlcBridge::playerEvent, this, &LibVlcEngine::onPlayerEvent);
}

LibVlcEngine::~LibVlcEngine()
{
    dispose();
}

QCoro::Task<> LibVlcEngine::open(QString url, double)
{
    // From now on, events of the media left behind carry an older serial and are dropped.
    if (m_player)
        m_serial = VlcBridge::api().player_open_network(m_player, url.toUtf8().constData());
    co_return;
}

void LibVlcEngine::play()
{
    if (m_player)
        VlcBridge::api().player_play(m_player);
}

void LibVlcEngine::pause()
{
    if (m_player)
        VlcBridge::api().player_pause(m_player);
}

void LibVlcEngine::playOrPause()
{
    if (m_player)
        VlcBridge::api().player_toggle_pause(m_player);
}

void LibVlcEngine::stop()
{
    if (m_player)
        VlcBridge::api().player_stop(m_player);
}

void LibVlcEngine::setVolume(int volume)
{
    // Out-of-range volumes are clamped: 130 is sent as 100, -5 as 0.
    if (m_player)
        VlcBridge::api().player_set_volume(m_player, qBound(0, volume, 100));
}

void LibVlcEngine::dispose()
{
    // A repeated call ends here, so disposed() is emitted at most once.
    if (!m_player)
        return;
    disconnect(VlcBridge::instance(), nullptr, this, nullptr);
    // Releasing unregisters the frame sink before it returns, so the store is no longer written.
    VlcBridge::api().player_release(std::exchange(m_player, nullptr));
    m_playing = false;
    Q_EMIT disposed();
}

void LibVlcEngine::onPlayerEvent(int playerId, unsigned serial, int event, double value)
{
    // Late events of a player released before this one, or of a media this one has left,
    // carry another serial.
    if (playerId != playerNumber || serial != m_serial || !m_player)
        return;
    switch (event) {
    case VVB_EVENT_PLAYING:
        m_playing = true;
        Q_EMIT playingChanged(true);
        Q_EMIT streamStarted();
        break;
    case VVB_EVENT_PAUSED:
    case VVB_EVENT_STOPPED:
        m_playing = false;
        Q_EMIT playingChanged(false);
        break;
    // The flag is cleared first, so a directly connected endReached() handler already sees
    // playing() as false.
    case VVB_EVENT_END_REACHED:
        m_playing = false;
        Q_EMIT playingChanged(false);
        Q_EMIT endReached();
        break;
    // A value of 40 emits true, 100 emits false; `m_playing` stays as it was.
    case VVB_EVENT_BUFFERING:
        Q_EMIT bufferingChanged(isBuffering(value));
        break;
    case VVB_EVENT_ERROR:
        m_playing = false;
        // The bridge says no more than that an error happened.
        Q_EMIT errorOccurred(QStringLiteral("libVLC error"));
        break;
    default:
        break;
    }
}
