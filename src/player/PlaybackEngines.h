#pragma once

#include "EngineFactory.h"
#include "MpvEngine.h"
#include "PlaybackScreen.h"
#include "VlcEngine.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QtQmlIntegration>
#include <chrono>
#include <functional>
#include <memory>

// The engines of one open player screen: starts the item in the engine that fits its kind,
// keeps the screen's loading indicator, quality label and no-audio notice in step, resumes,
// and releases, recording the position reached for anything that is not live.
//
// Failures: a stream that cannot be opened, or breaks off with an error, stops the loading
// indicator and marks the screen's playback as failed (one log line, no URL). A live stream
// that drops after it played (an error or an end) is opened again once first; the allowance
// comes back once it plays again. The engines stay, so the viewer can still move or leave.
class PlaybackEngines : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(MpvEngine *mpv READ mpv NOTIFY enginesChanged)
    Q_PROPERTY(VlcEngine *vlc READ vlc NOTIFY enginesChanged)
    // The engine whose picture is shown: the one playing the current item.
    Q_PROPERTY(bool showsMpvPicture READ showsMpvPicture NOTIFY enginesChanged)
public:
    // Records the position reached (item, position and duration in seconds, profile id); not
    // awaited.
    using ProgressRecorder =
        std::function<void(const ContentItem &, double, double, const QString &)>;

    PlaybackEngines(PlaybackScreen *screen, EngineFactory *factory, ProgressRecorder recordProgress,
                    QObject *parent = nullptr);
    ~PlaybackEngines() override;

    MpvEngine *mpv() const { return m_mpv.get(); }
    VlcEngine *vlc() const { return m_vlc.get(); }
    bool showsMpvPicture() const { return m_mpv && !m_vlc; }

    // Playback of the screen's current item from scratch. Completes once the stream is opened
    // and, for on-demand items, the resume seek is scheduled.
    QCoro::Task<> start();
    void release();
    void setMuted();
    void togglePlayPause();
    void pauseAll();
    void playAll();
    void seekTo(qint64 seconds);
    void seekBy(qint64 seconds);

    // A move inside the running engines to the screen's (new) current item, without a resume.
    // Returns false when a fresh start is needed instead.
    bool openInRunningEngine();
    // Records the position of the item being left, when the libmpv engine plays it.
    void recordProgressOf(const ContentItem &item);

    // The no-audio check: after 5 seconds, an audio list without real tracks raises the notice.
    void armNoAudioCheck();

    // Live URLs play as MPEG-TS: ".m3u8" at the very end becomes ".ts", and ".ts" is appended
    // when the URL does not end with it.
    static QString liveTsUrl(const QString &url);

    // The delays, shortened by tests.
    std::chrono::milliseconds resumeDelay{300};
    std::chrono::milliseconds noAudioDelay{5000};

Q_SIGNALS:
    void enginesChanged();

private:
    QCoro::Task<> startMpv(ContentItem item);
    void startVlc(const ContentItem &item);
    void onTracks(const TrackLists &tracks);
    void onStreamPlaying();
    void onStreamFailed(const QString &reason);
    void onStreamEnded();
    // The current item's stream has just been (re)opened.
    void resetStreamState();
    void onVideoParams(const VideoParams &params);
    void disconnectEngines();

    PlaybackScreen *m_screen;
    EngineFactory *m_factory;
    ProgressRecorder m_recordProgress;
    std::unique_ptr<MpvEngine> m_mpv;
    std::unique_ptr<VlcEngine> m_vlc;
    QList<QMetaObject::Connection> m_subscriptions;
    QTimer m_audioCheck;
    // The current stream has played since it was opened; a dropped live stream was reopened.
    bool m_streamPlayed = false;
    bool m_reopened = false;
    // Changes with every start, move and release, so a start still waiting knows it is outdated.
    quint64 m_generation = 0;
};
