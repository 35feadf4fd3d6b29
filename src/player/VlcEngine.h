#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// The live engine as the player uses it: one libVLC player at a time. The real one runs the
// bridge module; tests use a fake. Its words are MpvEngine's: the same name means the same thing
// on the same scale in both.
class VlcEngine : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    // Every live player is addressed by this number.
    static constexpr int playerNumber = 69420;

    using QObject::QObject;

    // Opens the URL as a network media and starts it at once.
    virtual void open(const QString &url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playOrPause() = 0;
    virtual void stop() = 0;
    // 0 to 100.
    virtual void setVolume(int volume) = 0;
    // Unregisters the video surface, then frees the player.
    virtual void dispose() = 0;

    virtual bool playing() const = 0;

Q_SIGNALS:
    void playingChanged(bool playing);
    // Whether the stream waits for data.
    void bufferingChanged(bool buffering);
    // The stream ended: for a live channel, the connection dropped.
    void endReached();
    // The stream could not be opened, or broke off with an error.
    void errorOccurred(QString message);
};
