#pragma once

#include "MpvEngine.h"
#include "VlcEngine.h"

#include <QFuture>
#include <QStringList>
#include <memory>

class MpvCore;

// Creates the engines; tests substitute fakes, and the engine tests a silent audio output.
class EngineFactory
{
public:
    virtual ~EngineFactory() = default;
    virtual std::unique_ptr<MpvEngine> createMpv() = 0;
    virtual std::unique_ptr<VlcEngine> createVlc() = 0;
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

    // The player's: each libmpv engine is given a core made beforehand on another thread (made
    // on the UI thread, it held that thread for 10 to 15 ms in the frame after a player opened).
    NativeEngineFactory();
    explicit NativeEngineFactory(TestOptions options);
    ~NativeEngineFactory() override;

    std::unique_ptr<MpvEngine> createMpv() override;
    std::unique_ptr<VlcEngine> createVlc() override;

private:
    TestOptions m_options;
    // The core the next libmpv engine gets, made or being made; none before the first engine,
    // so that nothing of libmpv runs before start-up asked for it.
    QFuture<std::shared_ptr<MpvCore>> m_spareMpvCore;
};
