#include "EngineFactory.h"

#include "LibMpvEngine.h"
#include "LibVlcEngine.h"

std::unique_ptr<MpvEngine> NativeEngineFactory::createMpv()
{
    return std::make_unique<LibMpvEngine>(m_options.mpv);
}

std::unique_ptr<VlcEngine> NativeEngineFactory::createVlc()
{
    return std::make_unique<LibVlcEngine>(m_options.vlc);
}
