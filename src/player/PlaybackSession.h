#pragma once

#include "EngineFactory.h"
#include "PlaybackEngine.h"
#include "catalogue/ContentItem.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QtQmlIntegration>
#include <chrono>
#include <functional>
#include <memory>

// The playback of one open player: starts an item in an engine that fits its kind, keeps the
// state of its stream (loading, quality label, no-audio notice, failure, end), resumes, and
// releases, recording the position reached for anything that is not live, once its stream has
// played. That position is also recorded while the item plays (every progressInterval), when it
// pauses and when it ends, so a crash or a power cut loses little of it.
//
// Everything it needs arrives as arguments (the item, the mute state) or at construction (the
// profile the progress belongs to); what it finds out it publishes as properties and signals.
// It never calls its owner. UI thread only; it owns the one engine it plays in, made by the
// factory for the kind of item started: a live channel in the live engine, anything else in the
// on-demand engine. A move to another item stays in the engine running when it can play it (a
// live channel reached from an episode plays in the on-demand engine).
//
// Failures: a stream that cannot be opened, or breaks off with an error, stops the loading
// indicator and sets playbackFailed (one log line, no URL). A live stream that drops after it
// played (an error or an end) is opened again once first; the allowance comes back once it has
// played steadily again (steadyPlay), so an answer that only looks like a stream for a moment
// ends in the failure instead of a loop of reopens. The engine stays, so the viewer can still
// move or leave.
//
// Tracks: the automatic language rule (TrackChoice) runs on every list the engine reports, until
// the viewer chooses a track of that kind (chooseTrack); from then on, until another item is
// opened, that kind is the viewer's.
class PlaybackSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the player screen")
    // The engine in use and how its picture is drawn; the video view of that surface takes the
    // engine. Null before the first start and after a release.
    Q_PROPERTY(PlaybackEngine *engine READ engine NOTIFY engineChanged)
    Q_PROPERTY(PlaybackEngine::Surface surface READ surface NOTIFY engineChanged)
    // The current stream, reset whenever an item is opened; one signal for them all, since an
    // opening resets them together and a failure ends loading as it sets playbackFailed.
    Q_PROPERTY(bool loading READ loading NOTIFY streamStateChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY streamStateChanged)
    Q_PROPERTY(bool noAudio READ noAudio NOTIFY streamStateChanged)
    Q_PROPERTY(bool playbackFailed READ playbackFailed NOTIFY streamStateChanged)
    // An on-demand item played to its end; cleared by a seek or another item.
    Q_PROPERTY(bool ended READ ended NOTIFY streamStateChanged)
public:
    // Records the position reached (item, position and duration in seconds, profile id); not
    // awaited.
    using ProgressRecorder =
        std::function<void(const ContentItem &, double, double, const QString &)>;

    struct Timings
    {
        // How long an on-demand engine playing a live channel may go without an audio track
        // before the no-audio notice shows.
        std::chrono::milliseconds noAudioDelay{5000};
        // How long a reopened live stream must play before it earns another reopen.
        std::chrono::milliseconds steadyPlay{10000};
        // How often the position is recorded while an item plays.
        std::chrono::milliseconds progressInterval{30000};
    };

    // `factory` must outlive the engines; progress is recorded for `profileId`.
    PlaybackSession(EngineFactory *factory, QString profileId, ProgressRecorder recordProgress,
                    QObject *parent = nullptr);
    // Tests shorten the delays.
    PlaybackSession(EngineFactory *factory, QString profileId, ProgressRecorder recordProgress,
                    Timings timings, QObject *parent = nullptr);
    ~PlaybackSession() override;

    PlaybackEngine *engine() const { return m_engine.get(); }
    // With no engine, the live engine's surface, which then draws nothing.
    PlaybackEngine::Surface surface() const;
    // Until the first start, nothing plays yet: loading.
    bool loading() const { return m_stream.loading; }
    QString qualityLabel() const { return m_stream.qualityLabel; }
    bool noAudio() const { return m_stream.noAudio; }
    bool playbackFailed() const { return m_stream.failed; }
    bool ended() const { return m_stream.ended; }
    // Asked to play and not paused: true from an engine's start until it reports otherwise, and
    // without an engine.
    bool playing() const { return m_playing; }
    // Seconds; 0 without an engine, and for a live channel.
    double position() const;
    double duration() const;
    // The lists of the engine in use and its choices; empty for an engine without tracks.
    TrackLists tracks() const;
    TrackInfo selectedAudio() const;
    TrackInfo selectedSubtitle() const;

    // Playback of `item` from scratch, releasing whatever played before; an on-demand item
    // starts at its lastPosition. Completes once the stream is opened.
    QCoro::Task<> start(ContentItem item, bool muted);
    void release();
    void applyMute(bool muted);
    void togglePlayPause();
    void pause();
    void play();
    void seekTo(qint64 seconds);
    void seekBy(qint64 seconds);
    // The viewer's choice of an audio (`audio`) or subtitle track for the on-demand item playing.
    void chooseTrack(bool audio, const TrackInfo &track);

    // A move to `item` inside the running engine, without a resume; the position reached in the
    // item left is recorded first. The engine keeps its volume. Returns false when a fresh start
    // is needed instead.
    bool openInRunningEngine(const ContentItem &item);

    // Live URLs play as MPEG-TS in the live engine: ".m3u8" at the very end becomes ".ts", and
    // ".ts" is appended when the URL does not end with it.
    static QString liveTsUrl(const QString &url);

Q_SIGNALS:
    // Another engine, or none: the playing state and the position may have changed with it.
    void engineChanged();
    // Once per change of any of loading, qualityLabel, noAudio, playbackFailed and ended.
    void streamStateChanged();
    void playingChanged();
    void positionChanged();
    // The engine reported new track lists.
    void tracksChanged();

private:
    struct StreamState
    {
        bool loading = true;
        QString qualityLabel;
        bool noAudio = false;
        bool failed = false;
        bool ended = false;
        bool operator==(const StreamState &) const = default;
    };

    QCoro::Task<> startInNewEngine(ContentItem item, bool muted);
    // Subscribed at once: a move may supersede a start at any await, and the engine it leaves
    // running must still report.
    void subscribe(PlaybackEngine *engine);
    // The URL of `item` as the engine in use opens it.
    QString urlFor(const ContentItem &item) const;
    void onTracks(const TrackLists &tracks);
    void onPlayingChanged(bool playing);
    void onStreamPlaying();
    void onStreamFailed(const QString &reason);
    void onStreamEnded();
    // The current item's stream is being (re)opened: loading, nothing known about it yet.
    void resetStreamState();
    void clearEnded();
    void setStream(const StreamState &next);
    void setLoading(bool loading);
    void onVideoParams(const VideoParams &params);
    // After noAudioDelay, an audio list without real tracks raises the no-audio notice.
    void armNoAudioCheck();
    void checkAudio();
    void recordProgress();
    void recordProgressWhilePlaying();
    void disconnectEngine();

    EngineFactory *m_factory;
    QString m_profileId;
    ProgressRecorder m_recordProgress;
    Timings m_timings;
    std::unique_ptr<PlaybackEngine> m_engine;
    // The engine was made for a live channel: it opens MPEG-TS URLs, and plays nothing else.
    bool m_liveEngine = false;
    QList<QMetaObject::Connection> m_subscriptions;
    QTimer m_audioCheck;
    QTimer m_progressTimer;
    // The item the engine plays, or was last asked to.
    ContentItem m_item;
    StreamState m_stream;
    bool m_playing = true;
    // The current stream has played since it was opened, and since when; a dropped live stream
    // was reopened.
    bool m_streamPlayed = false;
    QElapsedTimer m_playingSince;
    bool m_reopened = false;
    // The viewer chose a track of that kind for the current item: the automatic rule keeps off.
    bool m_viewerChoseAudio = false;
    bool m_viewerChoseSubtitle = false;
    // Changes with every start, move and release, so a start still waiting knows it is outdated.
    quint64 m_generation = 0;
};
