#pragma once

#include "PlaybackEngine.h"

#include <QFuture>
#include <QStringList>
#include <memory>

class MpvCore;

// Creates the engines; tests substitute fakes, and the engine tests a silent audio output.
class EngineFactory
{
public:
    virtual ~EngineFactory() = default;
    // For on-demand items (and short videos): seeks, reports tracks, draws through its renderer.
    virtual std::unique_ptr<PlaybackEngine> createOnDemandEngine() = 0;
    // For live channels: opens MPEG-TS streams and switches between them quickly.
    virtual std::unique_ptr<PlaybackEngine> createLiveEngine() = 0;
};

// The real engines on libmpv and the libVLC bridge.
class NativeEngineFactory : public EngineFactory
{
public:
    // Empty for the player; tests pass silent audio outputs.
    struct TestOptions
    {
        QList<QPair<QString, QString>> mpv;
        QStringList vlc;
        bool spareMpvCore = false;
    };

    // The player's: each libmpv engine is given a core made beforehand on another thread, since
    // making it on the UI thread held up the frame after a player opened.
    NativeEngineFactory();
    explicit NativeEngineFactory(TestOptions options);
    ~NativeEngineFactory() override;

    std::unique_ptr<PlaybackEngine> createOnDemandEngine() override;
    std::unique_ptr<PlaybackEngine> createLiveEngine() override;

private:
    TestOptions m_options;
    // The core the next libmpv engine gets, made or being made; none before the first engine,
    // so that nothing of libmpv runs before start-up asked for it.
    QFuture<std::shared_ptr<MpvCore>> m_spareMpvCore;
};
