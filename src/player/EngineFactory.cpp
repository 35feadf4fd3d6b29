#include "EngineFactory.h"

#include "LibMpvEngine.h"
#include "LibVlcEngine.h"

#include <QtConcurrent/QtConcurrentRun>

NativeEngineFactory::NativeEngineFactory()
    : NativeEngineFactory(TestOptions{{}, {}, true})
{}

NativeEngineFactory::NativeEngineFactory(TestOptions options)
    : m_options(std::move(options))
{}

NativeEngineFactory::~NativeEngineFactory()
{
    // The spare core shuts down with the factory, not on a pool thread after it.
    m_spareMpvCore.waitForFinished();
}

std::unique_ptr<PlaybackEngine> NativeEngineFactory::createOnDemandEngine()
{
    if (!m_options.spareMpvCore)
        return std::make_unique<LibMpvEngine>(m_options.mpv);
    // A spare still being made is waited for: making another here would take as long.
    std::shared_ptr<MpvCore> core = m_spareMpvCore.isValid()
                                        ? m_spareMpvCore.result()
                                        : LibMpvEngine::prepareCore(m_options.mpv);
    m_spareMpvCore = QtConcurrent::run(&LibMpvEngine::prepareCore, m_options.mpv);
    return std::make_unique<LibMpvEngine>(std::move(core));
}

std::unique_ptr<PlaybackEngine> NativeEngineFactory::createLiveEngine()
{
    return std::make_unique<LibVlcEngine>(m_options.vlc);
}
