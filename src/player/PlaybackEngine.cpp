/*
 * Supplies the defaults for engines without these abilities: option and track calls change nothing
 * and complete with a reason, and seeking does nothing.
 */
#include "PlaybackEngine.h"

QCoro::Task<std::optional<QString>> PlaybackEngine::setOption(QString name, QString)
{
    co_return QStringLiteral("no option %1").arg(name);
}

void PlaybackEngine::seek(double) {}

QCoro::Task<std::optional<QString>> PlaybackEngine::setAudioTrack(TrackInfo)
{
    co_return QStringLiteral("no track choice");
}

QCoro::Task<std::optional<QString>> PlaybackEngine::setSubtitleTrack(TrackInfo)
{
    co_return QStringLiteral("no track choice");
}
