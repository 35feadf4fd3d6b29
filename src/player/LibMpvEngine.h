#pragma once

#include "MpvCore.h"
#include "PlaybackEngine.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>

// The on-demand engine on libmpv. Events are drained on the UI thread: libmpv's wakeup callback
// only posts there.
class LibMpvEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    using Options = QList<QPair<QString, QString>>;

    // `extraOptions` are applied after the player's own; tests use it for a silent audio output.
    explicit LibMpvEngine(const Options &extraOptions = {}, QObject *parent = nullptr);
    // Over a core from prepareCore(), made beforehand (null: no engine, as when libmpv fails).
    explicit LibMpvEngine(std::shared_ptr<MpvCore> preparedCore, QObject *parent = nullptr);
    ~LibMpvEngine() override;

    // The options every core is created with, in order.
    static Options instanceOptions();
    // A core created with those options and `extraOptions`, initialised. Its creation takes
    // libmpv several milliseconds, so it may run on any thread, ahead of the engine; null when
    // libmpv refuses.
    static std::shared_ptr<MpvCore> prepareCore(const Options &extraOptions);

    bool isValid() const { return m_core != nullptr; }
    // Playback under way: a stream loaded, not paused, not waiting for data ("core-idle" off).
    // Unlike playing(), false for a stream that failed or ended.
    bool running() const { return m_running; }
    std::shared_ptr<MpvCore> core() const { return m_core; }

    // The video view switches the core to its own output; open() then waits for the view's render
    // context, since libmpv cannot show a picture without it.
    void attachVideoOutput();
    // 0 contain (whole picture), 1 cover (fills, overflow cut), 2 fill (stretched).
    void setFit(int mode);
    void markRenderContextReady();

    Surface surface() const override { return RenderedSurface; }
    // A libmpv property.
    QCoro::Task<std::optional<QString>> setOption(QString name, QString value) override;
    QCoro::Task<> open(QString url, double startSeconds) override;
    void play() override;
    void pause() override;
    void playOrPause() override;
    void stop() override;
    void seek(double seconds) override;
    void setVolume(int volume) override;
    QCoro::Task<std::optional<QString>> setAudioTrack(TrackInfo track) override;
    QCoro::Task<std::optional<QString>> setSubtitleTrack(TrackInfo track) override;
    void dispose() override;

    bool playing() const override { return m_playing; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool hasTracks() const override { return true; }
    TrackLists tracks() const override { return m_tracks; }
    TrackInfo selectedAudio() const override { return m_selectedAudio; }
    TrackInfo selectedSubtitle() const override { return m_selectedSubtitle; }

    // Parses libmpv's "track-list" node into the three lists with the pseudo-entries first; also
    // gives the selected audio and subtitle entries.
    static TrackLists parseTrackList(const mpv_node &node, TrackInfo *selectedAudio,
                                     TrackInfo *selectedSubtitle);

Q_SIGNALS:
    void renderContextReady();
    void runningChanged(bool running);
    void commandFinished(quint64 id, int error);
    // dispose() let go of the core; a video view lets go of it too.
    void coreReleased();
    // The subtitle line on screen now (empty when none); the video view draws it.
    void subtitleTextChanged(const QString &text);

private:
    // The stream could not even be handed to libmpv: a failure like any other.
    void reportRefusal(const QString &reason);
    // Resumes when `done` holds (true), or when the engine is disposed or destroyed, or after
    // `limit` (false). Awaiting one of the engine's own signals instead would never resume once
    // the engine is destroyed, leaking every waiting frame and what it holds (the stream URL).
    QCoro::Task<bool> waitUntil(std::function<bool()> done, std::chrono::milliseconds limit);
    void drainEvents();
    void onOpenAnswered(const mpv_event_command &reply, int error);
    // Whether a file event belongs to the stream of the latest open().
    bool isOpenEntry(qint64 entry) const;
    void handlePropertyChange(const mpv_event_property &property, quint64 id);
    std::optional<QString> setPropertyNow(const QString &name, const QString &value);
    std::optional<QString> applyTrack(QLatin1StringView property, const TrackInfo &track);
    void command(std::initializer_list<QLatin1StringView> args);

    std::shared_ptr<MpvCore> m_core;
    bool m_disposed = false;
    bool m_awaitingRender = false;
    bool m_renderReady = false;
    // Track changes before playback has (re)started are held back: setting "aid" that early can
    // stall playback.
    bool m_playbackStarted = false;
    bool m_fileLoaded = false;
    std::optional<double> m_pendingSeek;
    std::optional<TrackInfo> m_pendingAudio;
    std::optional<TrackInfo> m_pendingSubtitle;
    quint64 m_nextCommandId = 1000;
    // "loadfile" commands libmpv has not answered yet.
    QSet<quint64> m_openCommands;
    // The latest open(): its command, its playlist entry once libmpv has answered (kAnyEntry
    // when the answer does not name it), and whether that entry has started. Errors and ends
    // of other entries belong to streams already left.
    static constexpr qint64 kAnyEntry = -1;
    quint64 m_latestOpen = 0;
    std::optional<qint64> m_openEntry;
    bool m_openStarted = false;

    bool m_playing = false;
    double m_position = 0;
    double m_duration = 0;
    bool m_pausedForCache = false;
    bool m_running = false;
    TrackLists m_tracks;
    TrackInfo m_selectedAudio = TrackInfo::autoTrack();
    TrackInfo m_selectedSubtitle = TrackInfo::autoTrack();
};
