#pragma once

#include "PlaybackEngine.h"

#include <QStringList>
#include <memory>

struct vvb_player;
class VlcFrameStore;

// The live engine on the libVLC bridge. libVLC's calls run on the bridge's own thread; its
// events come back queued to the UI thread.
class LibVlcEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    // Every live player is addressed by this number.
    static constexpr int playerNumber = 69420;

    // The player passes no libVLC options; tests pass a silent audio output.
    explicit LibVlcEngine(const QStringList &options = {}, QObject *parent = nullptr);
    ~LibVlcEngine() override;

    bool isValid() const { return m_player != nullptr; }
    // Where the pictures land; the video view draws from it.
    std::shared_ptr<VlcFrameStore> frames() const { return m_frames; }

    // libVLC reports buffering as a percentage; below 100 the stream still waits for data, and
    // a value that is not a number counts as complete.
    static bool isBuffering(double percent) { return percent < 100.0; }

    Surface surface() const override { return FrameSurface; }
    // Opens the URL as a network media and starts it at once; a live stream has no start
    // position, so `startSeconds` is not used.
    QCoro::Task<> open(QString url, double startSeconds) override;
    void play() override;
    void pause() override;
    void playOrPause() override;
    void stop() override;
    void setVolume(int volume) override;
    void dispose() override;
    bool playing() const override { return m_playing; }

Q_SIGNALS:
    void disposed();

private:
    void onPlayerEvent(int playerId, unsigned serial, int event, double value);

    vvb_player *m_player = nullptr;
    unsigned m_serial = 0;
    bool m_playing = false;
    std::shared_ptr<VlcFrameStore> m_frames;
};
