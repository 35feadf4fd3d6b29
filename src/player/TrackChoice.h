#pragma once

#include "TrackInfo.h"

#include <optional>

// The automatic choice of audio language and subtitles for on-demand items: Latino audio first,
// then any Spanish, then English; subtitles off with Spanish audio, else Spanish subtitles.
struct TrackChoice
{
    std::optional<TrackInfo> audio;    // set when the audio track must change
    std::optional<TrackInfo> subtitle; // set when the subtitle track must change

    static TrackChoice choose(const TrackLists &tracks, const TrackInfo &selectedAudio,
                              const TrackInfo &selectedSubtitle);
};

// "SD", "HD", "FHD" or "4K UHD" for a decoded picture height; empty when the height says
// nothing (absent, zero or below).
QString qualityLabelForHeight(std::optional<int> height);
