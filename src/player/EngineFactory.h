#pragma once

#include "MpvEngine.h"
#include "VlcEngine.h"

#include <QStringList>
#include <memory>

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
    };

    NativeEngineFactory() = default;
    explicit NativeEngineFactory(TestOptions options)
        : m_options(std::move(options))
    {}

    std::unique_ptr<MpvEngine> createMpv() override;
    std::unique_ptr<VlcEngine> createVlc() override;

private:
    TestOptions m_options;
};
