/*
 * Replaces the native playback engines with ones that play nothing: each command becomes a line in
 * a string list, and each event is a signal a test fires by hand. The factory owns that list and
 * gives every engine a pointer to it, so commands to different engines stay in one sequence and
 * can be compared by order. The getters answer from plain public fields, which a test may set
 * silently or through the report methods, which also emit.
 */
#pragma once

#include "player/EngineFactory.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QStringList>

// Engines that record what they were asked, and report what a test tells them to: one as the
// on-demand engine behaves, one as the live engine does.
class FakeMpvEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    // Shared with the factory, so calls stay readable after the engine is gone.
    struct Log
    {
        // Not owned: the list belongs to the factory, which has to outlive the engines it made.
        QStringList *lines;
        void operator<<(const QString &line) { lines->append(QStringLiteral("mpv ") + line); }
    } calls;
    explicit FakeMpvEngine(QStringList *log)
        : calls{log}
    {}
    QString failingProperty; // setOption fails for this name
    bool holdOpens = false;  // open() waits for finishOpens(), as with a slow server
    // Starts true because plays() does not touch it: a test that only calls plays() still gets an
    // engine that answers as playing.
    bool playingNow = true;
    double currentPosition = 0;
    double currentDuration = 0;
    TrackLists currentTracks;
    TrackInfo audio = TrackInfo::autoTrack();
    TrackInfo subtitle = TrackInfo::autoTrack();

    Surface surface() const override { return RenderedSurface; }
    QCoro::Task<std::optional<QString>> setOption(QString name, QString value) override
    {
        calls << QStringLiteral("set %1=%2").arg(name, value);
        // The line is logged before the refusal, so a refused property still shows in the log.
        if (name == failingProperty)
            co_return QStringLiteral("property unavailable");
        co_return std::nullopt;
    }
    QCoro::Task<> open(QString url, double startSeconds) override
    {
        // The start is written only above zero: 95 gives "open URL at 95", 0 gives just "open
        // URL".
        calls << QStringLiteral("open ") + url +
                     (startSeconds > 0 ? QStringLiteral(" at %1").arg(startSeconds) : QString());
        // Without a hold the coroutine never suspends, so the open is complete as soon as the call
        // returns.
        if (holdOpens) {
            // The time limit resumes the coroutine after ten seconds even if finishOpens() is
            // never called, so a forgotten call cannot hang a test.
            auto finished = qCoro(this, &FakeMpvEngine::opensFinished, std::chrono::seconds(10));
            co_await finished;
        }
    }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void playOrPause() override { calls << QStringLiteral("playOrPause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void seek(double seconds) override { calls << QStringLiteral("seek %1").arg(seconds); }
    void setVolume(int volume) override { calls << QStringLiteral("volume %1").arg(volume); }
    QCoro::Task<std::optional<QString>> setAudioTrack(TrackInfo track) override
    {
        calls << QStringLiteral("aid ") + track.id;
        // Stored without emitting tracksChanged: a test that wants the report that follows a
        // switch has to call reportTracks() itself.
        audio = track;
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> setSubtitleTrack(TrackInfo track) override
    {
        calls << QStringLiteral("sid ") + track.id;
        subtitle = track;
        co_return std::nullopt;
    }
    void dispose() override { calls << QStringLiteral("dispose"); }
    bool playing() const override { return playingNow; }
    double position() const override { return currentPosition; }
    double duration() const override { return currentDuration; }
    bool hasTracks() const override { return true; }
    TrackLists tracks() const override { return currentTracks; }
    TrackInfo selectedAudio() const override { return audio; }
    TrackInfo selectedSubtitle() const override { return subtitle; }

    void reportTracks(const TrackLists &tracks)
    {
        // Stored before the signal, so a slot that asks tracks() sees the lists it was just sent.
        currentTracks = tracks;
        Q_EMIT tracksChanged(tracks);
    }
    void report(bool playing)
    {
        playingNow = playing;
        Q_EMIT playingChanged(playing);
    }
    void finishOpens() { Q_EMIT opensFinished(); }
    // The stream as the engine would report it.
    void plays()
    {
        Q_EMIT bufferingChanged(false);
        Q_EMIT streamStarted();
    }
    void fail() { Q_EMIT errorOccurred(QStringLiteral("loading failed")); }
    void end() { Q_EMIT endReached(); }

Q_SIGNALS:
    void opensFinished();
};

// The live counterpart. It overrides neither options nor tracks nor seeking, so those keep the
// behaviour of the base class.
class FakeVlcEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    struct Log
    {
        QStringList *lines;
        void operator<<(const QString &line) { lines->append(QStringLiteral("vlc ") + line); }
    } calls;
    explicit FakeVlcEngine(QStringList *log)
        : calls{log}
    {}
    // False until report(true), unlike the on-demand fake, so a channel counts as not yet playing
    // after open().
    bool playingNow = false;

    Surface surface() const override { return FrameSurface; }
    // The start position is dropped and not logged, so a line for a live open is the URL alone.
    QCoro::Task<> open(QString url, double) override
    {
        calls << QStringLiteral("open ") + url;
        co_return;
    }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void playOrPause() override { calls << QStringLiteral("playOrPause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void setVolume(int volume) override { calls << QStringLiteral("volume %1").arg(volume); }
    void dispose() override { calls << QStringLiteral("dispose"); }
    bool playing() const override { return playingNow; }

    void report(bool playing)
    {
        playingNow = playing;
        Q_EMIT playingChanged(playing);
        // A stream start goes with every change to playing, after playingChanged; report(false) is
        // a plain pause or stop.
        if (playing)
            Q_EMIT streamStarted();
    }
    void buffering(bool waiting) { Q_EMIT bufferingChanged(waiting); }
    void fail() { Q_EMIT errorOccurred(QStringLiteral("loading failed")); }
    void end() { Q_EMIT endReached(); }
};

// Hands out fakes and keeps a view of every one it made (they belong to the engine layer).
class FakeEngineFactory : public EngineFactory
{
public:
    QStringList log; // every call of every engine, "mpv ..." or "vlc ..."
    // The pointers turn null when an engine is destroyed, which lets a test check that it is
    // really gone and not just unused.
    QList<QPointer<FakeMpvEngine>> mpvMade;
    QList<QPointer<FakeVlcEngine>> vlcMade;
    QString failingProperty;
    bool holdOpens = false;

    std::unique_ptr<PlaybackEngine> createOnDemandEngine() override
    {
        auto engine = std::make_unique<FakeMpvEngine>(&log);
        // Copied once, at creation: the factory's settings must be in place before the engine is
        // made and do not reach engines that already exist.
        engine->failingProperty = failingProperty;
        engine->holdOpens = holdOpens;
        // Noted before the return hands ownership to the caller; the list keeps only a weak view.
        mpvMade << engine.get();
        return engine;
    }
    std::unique_ptr<PlaybackEngine> createLiveEngine() override
    {
        auto engine = std::make_unique<FakeVlcEngine>(&log);
        vlcMade << engine.get();
        return engine;
    }
};
