#pragma once

#include <QString>

// Every libmpv name the player uses, spelled once: options and properties, commands, and the
// keys of the nodes libmpv hands back. libmpv takes names as strings, so a misspelt one shows
// only at run time (the engine skips an option it cannot set with one log line); one spelling
// per name keeps the place that sets a property and the place that reads it in step.
//
// The values stay where they are decided; FFmpeg's own options inside "demuxer-lavf-o" are not
// libmpv's and stay with them.
namespace MpvNames {

using Name = QLatin1StringView;

// Options and properties.
inline constexpr Name kAudioDisplay{"audio-display"};
inline constexpr Name kAudioFallbackToNull{"audio-fallback-to-null"};
inline constexpr Name kAudioId{"aid"};
inline constexpr Name kAudioOutput{"ao"};
inline constexpr Name kCache{"cache"};
inline constexpr Name kCacheOnDisk{"cache-on-disk"};
inline constexpr Name kCachePause{"cache-pause"};
inline constexpr Name kCacheSecs{"cache-secs"};
inline constexpr Name kCoreIdle{"core-idle"};
inline constexpr Name kCorrectDownscaling{"correct-downscaling"};
inline constexpr Name kDemuxerLavfOptions{"demuxer-lavf-o"};
inline constexpr Name kDemuxerLavfProbesize{"demuxer-lavf-probesize"};
inline constexpr Name kDemuxerMaxBackBytes{"demuxer-max-back-bytes"};
inline constexpr Name kDemuxerMaxBytes{"demuxer-max-bytes"};
inline constexpr Name kDither{"dither"};
inline constexpr Name kDownscale{"dscale"};
inline constexpr Name kDuration{"duration"};
inline constexpr Name kEofReached{"eof-reached"};
inline constexpr Name kGpuHwdecInterop{"gpu-hwdec-interop"};
inline constexpr Name kHdrComputePeak{"hdr-compute-peak"};
inline constexpr Name kHrSeek{"hr-seek"};
inline constexpr Name kHrSeekFramedrop{"hr-seek-framedrop"};
inline constexpr Name kHwdec{"hwdec"};
inline constexpr Name kIdle{"idle"};
inline constexpr Name kIndex{"index"};
inline constexpr Name kKeepAspect{"keepaspect"};
inline constexpr Name kKeepOpen{"keep-open"};
inline constexpr Name kLinearDownscaling{"linear-downscaling"};
inline constexpr Name kNetworkTimeout{"network-timeout"};
inline constexpr Name kOnScreenController{"osc"};
inline constexpr Name kOsdLevel{"osd-level"};
inline constexpr Name kPanscan{"panscan"};
inline constexpr Name kPause{"pause"};
inline constexpr Name kPausedForCache{"paused-for-cache"};
inline constexpr Name kScale{"scale"};
inline constexpr Name kSecondarySubVisibility{"secondary-sub-visibility"};
inline constexpr Name kSigmoidUpscaling{"sigmoid-upscaling"};
inline constexpr Name kStart{"start"};
inline constexpr Name kSubAss{"sub-ass"};
inline constexpr Name kSubText{"sub-text"};
inline constexpr Name kSubVisibility{"sub-visibility"};
inline constexpr Name kSubsFallback{"subs-fallback"};
inline constexpr Name kSubsWithMatchingAudio{"subs-with-matching-audio"};
inline constexpr Name kSubtitleId{"sid"};
inline constexpr Name kTimePos{"time-pos"};
inline constexpr Name kTrackList{"track-list"};
inline constexpr Name kVideoId{"vid"};
inline constexpr Name kVideoOutput{"vo"};
inline constexpr Name kVideoParams{"video-params"};
inline constexpr Name kVolume{"volume"};
inline constexpr Name kYtdl{"ytdl"};

// Commands and their flags.
inline constexpr Name kCycle{"cycle"};
inline constexpr Name kLoadFile{"loadfile"};
inline constexpr Name kReplace{"replace"};
inline constexpr Name kSeek{"seek"};
inline constexpr Name kAbsolute{"absolute"};
inline constexpr Name kStop{"stop"};

// Keys of the nodes libmpv hands back ("loadfile"'s answer, "video-params", "track-list").
inline constexpr Name kPlaylistEntryId{"playlist_entry_id"};
inline constexpr Name kHeight{"h"};
inline constexpr Name kTrackId{"id"};
inline constexpr Name kTrackType{"type"};
inline constexpr Name kTrackTitle{"title"};
inline constexpr Name kTrackLanguage{"lang"};
inline constexpr Name kTrackSelected{"selected"};
// Values of a track's "type".
inline constexpr Name kVideoTrack{"video"};
inline constexpr Name kAudioTrack{"audio"};
inline constexpr Name kSubtitleTrack{"sub"};

} // namespace MpvNames
