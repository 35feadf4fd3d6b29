#pragma once

#include "catalogue/ContentItem.h"

#include <QString>

// What the engine layer reads from and writes to the player screen that owns it. Writes go
// through the screen so it redraws.
class PlaybackScreen
{
public:
    virtual ~PlaybackScreen() = default;

    virtual ContentItem currentItem() const = 0;
    virtual QString profileId() const = 0;
    virtual bool muted() const = 0;
    virtual bool loading() const = 0;

    virtual void setLoading(bool loading) = 0;
    virtual void setQualityLabel(const QString &label) = 0;
    virtual void setNoAudio(bool noAudio) = 0;
    // The current item's stream cannot be played: the screen says so.
    virtual void setPlaybackFailed(bool failed) = 0;
    // The engine reported new track lists: the screen redraws its menus.
    virtual void tracksUpdated() = 0;
};
