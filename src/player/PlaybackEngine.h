#pragma once

#include "TrackInfo.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// One engine as the player uses it, whichever library runs it underneath; tests drive the player
// logic with fakes. Every word means the same thing on the same scale in every engine.
//
// States, as the engine reports them:
// - playing: the viewer's side, asked to play and not paused or stopped (playingChanged);
// - waiting for data, or not (bufferingChanged);
// - the stream started, picture and sound moving, on opening or after a wait (streamStarted);
// - the stream reached its end (endReached): for a live channel, the connection dropped;
// - the stream failed (errorOccurred).
//
// Errors: errorOccurred carries a short English reason for the log, never shown and never
// holding the URL. Operations the engine cannot do (seeking a live stream, choosing its tracks)
// change nothing; a track it cannot set is answered with a reason.
class PlaybackEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the engine factory")
public:
    // How the video view draws the engine's picture: through the engine's own renderer, or from
    // the frames the engine hands over.
    enum Surface
    {
        RenderedSurface,
        FrameSurface
    };
    Q_ENUM(Surface)

    using QObject::QObject;

    virtual Surface surface() const = 0;

    // An option of the library underneath, set before a stream is opened; yields the reason
    // when it cannot be set.
    virtual QCoro::Task<std::optional<QString>> setOption(QString name, QString value);
    // Loads the URL and starts playing it at `startSeconds` (0: its beginning); completes once
    // the engine has taken it.
    virtual QCoro::Task<> open(QString url, double startSeconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playOrPause() = 0;
    virtual void stop() = 0;
    virtual void seek(double seconds);
    // 0 (silent) to 100 (full).
    virtual void setVolume(int volume) = 0;
    virtual QCoro::Task<std::optional<QString>> setAudioTrack(TrackInfo track);
    virtual QCoro::Task<std::optional<QString>> setSubtitleTrack(TrackInfo track);
    // Stops for good; no notification follows.
    virtual void dispose() = 0;

    virtual bool playing() const = 0;
    virtual double position() const { return 0; } // seconds
    virtual double duration() const { return 0; } // seconds, 0 when unknown
    // Whether the engine reports track lists (tracksChanged) and takes track choices.
    virtual bool hasTracks() const { return false; }
    virtual TrackLists tracks() const { return {}; }
    virtual TrackInfo selectedAudio() const { return TrackInfo::autoTrack(); }
    virtual TrackInfo selectedSubtitle() const { return TrackInfo::autoTrack(); }

Q_SIGNALS:
    void playingChanged(bool playing);
    void positionChanged(double seconds);
    void bufferingChanged(bool buffering);
    void streamStarted();
    void videoParamsChanged(VideoParams params);
    void tracksChanged(TrackLists tracks);
    void endReached();
    void errorOccurred(QString message);
};
