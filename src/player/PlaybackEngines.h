#pragma once

#include "EngineFactory.h"
#include "MpvEngine.h"
#include "VlcEngine.h"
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

// The engines of one open player: starts an item in the engine that fits its kind, keeps the
// state of its stream (loading, quality label, no-audio notice, failure, end), resumes, and
// releases, recording the position reached for anything that is not live, once its stream has
// played. That position is also recorded while the item plays (every progressInterval), when it
// pauses and when it ends, so a crash or a power cut loses little of it.
//
// Everything it needs arrives as arguments (the item, the mute state) or at construction (the
// profile the progress belongs to); what it finds out it publishes as properties and signals.
// It never calls its owner. UI thread only; it owns the engines it creates.
//
// Failures: a stream that cannot be opened, or breaks off with an error, stops the loading
// indicator and sets playbackFailed (one log line, no URL). A live stream that drops after it
// played (an error or an end) is opened again once first; the allowance comes back once it has
// played steadily again (steadyPlay), so an answer that only looks like a stream for a moment
// ends in the failure instead of a loop of reopens. The engines stay, so the viewer can still
// move or leave.
//
// Tracks: the automatic language rule (TrackChoice) runs on every list the engine reports, until
// the viewer chooses a track of that kind (chooseTrack); from then on, until another item is
// opened, that kind is the viewer's.
class PlaybackEngines : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(MpvEngine *mpv READ mpv NOTIFY enginesChanged)
    Q_PROPERTY(VlcEngine *vlc READ vlc NOTIFY enginesChanged)
    // The engine whose picture is shown: the one playing the current item.
    Q_PROPERTY(bool showsMpvPicture READ showsMpvPicture NOTIFY enginesChanged)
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

    // `factory` must outlive the engines; progress is recorded for `profileId`.
    PlaybackEngines(EngineFactory *factory, QString profileId, ProgressRecorder recordProgress,
                    QObject *parent = nullptr);
    ~PlaybackEngines() override;

    MpvEngine *mpv() const { return m_mpv.get(); }
    VlcEngine *vlc() const { return m_vlc.get(); }
    bool showsMpvPicture() const { return m_mpv && !m_vlc; }
    // Until the first start, nothing plays yet: loading.
    bool loading() const { return m_stream.loading; }
    QString qualityLabel() const { return m_stream.qualityLabel; }
    bool noAudio() const { return m_stream.noAudio; }
    bool playbackFailed() const { return m_stream.failed; }
    bool ended() const { return m_stream.ended; }

    // Playback of `item` from scratch, releasing whatever played before; an on-demand item
    // starts at its lastPosition. Completes once the stream is opened.
    QCoro::Task<> start(ContentItem item, bool muted);
    void release();
    void applyMute(bool muted);
    void togglePlayPause();
    void pauseAll();
    void playAll();
    void seekTo(qint64 seconds);
    void seekBy(qint64 seconds);
    // The viewer's choice of an audio (`audio`) or subtitle track for the on-demand item playing.
    void chooseTrack(bool audio, const TrackInfo &track);

    // A move to `item` inside the running engines, without a resume; the position reached in
    // the item left is recorded first. The engine keeps its volume. Returns false when a fresh
    // start is needed instead.
    bool openInRunningEngine(const ContentItem &item);

    // Live URLs play as MPEG-TS: ".m3u8" at the very end becomes ".ts", and ".ts" is appended
    // when the URL does not end with it.
    static QString liveTsUrl(const QString &url);

    // The delays, shortened by tests.
    std::chrono::milliseconds noAudioDelay{5000};
    std::chrono::milliseconds steadyPlay{10000};
    std::chrono::milliseconds progressInterval{30000};

Q_SIGNALS:
    void enginesChanged();
    // Once per change of any of loading, qualityLabel, noAudio and playbackFailed.
    void streamStateChanged();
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

    QCoro::Task<> startMpv(ContentItem item, bool muted);
    void startVlc(const ContentItem &item, bool muted);
    void onTracks(const TrackLists &tracks);
    void onStreamPlaying();
    void onStreamFailed(const QString &reason);
    void onStreamEnded();
    // The current item's stream is being (re)opened: loading, nothing known about it yet.
    void resetStreamState();
    void clearEnded();
    void setStream(const StreamState &next);
    void setLoading(bool loading);
    void onVideoParams(const VideoParams &params);
    // After 5 seconds, an audio list without real tracks raises the no-audio notice.
    void armNoAudioCheck();
    void recordProgress();
    void recordProgressWhilePlaying();
    void disconnectEngines();

    EngineFactory *m_factory;
    QString m_profileId;
    ProgressRecorder m_recordProgress;
    std::unique_ptr<MpvEngine> m_mpv;
    std::unique_ptr<VlcEngine> m_vlc;
    QList<QMetaObject::Connection> m_subscriptions;
    QTimer m_audioCheck;
    QTimer m_progressTimer;
    // The item the engines play, or were last asked to.
    ContentItem m_item;
    StreamState m_stream;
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
