#pragma once

#include "TrackInfo.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// The on-demand engine as the player uses it. The real one runs libmpv; tests drive the player
// logic with a fake. Its words are VlcEngine's: the same name means the same thing on the same
// scale in both.
class MpvEngine : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    // Applies one libmpv property; yields the error text when it cannot be set.
    virtual QCoro::Task<std::optional<QString>> setProperty(QString name, QString value) = 0;
    // Loads the URL and starts playing it at `startSeconds` (0: its beginning); completes once
    // the engine has taken it.
    virtual QCoro::Task<> open(QString url, double startSeconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playOrPause() = 0;
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;
    // 0 to 100.
    virtual void setVolume(int volume) = 0;
    virtual QCoro::Task<std::optional<QString>> setAudioTrack(TrackInfo track) = 0;
    virtual QCoro::Task<std::optional<QString>> setSubtitleTrack(TrackInfo track) = 0;
    // Stops for good; no notification follows.
    virtual void dispose() = 0;

    virtual bool playing() const = 0;
    virtual double position() const = 0; // seconds
    virtual double duration() const = 0; // seconds, 0 when unknown
    virtual TrackLists tracks() const = 0;
    virtual TrackInfo selectedAudio() const = 0;
    virtual TrackInfo selectedSubtitle() const = 0;

Q_SIGNALS:
    void playingChanged(bool playing);
    void positionChanged(double seconds);
    // Whether the stream waits for data.
    void bufferingChanged(bool buffering);
    void videoParamsChanged(VideoParams params);
    void tracksChanged(TrackLists tracks);
    // The stream reached its end: for a live channel, the connection dropped.
    void endReached();
    // The stream could not be opened, or broke off with an error.
    void errorOccurred(QString message);
};
