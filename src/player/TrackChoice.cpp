/*
 * Picks tracks by testing sets of substrings in order of preference, and names a picture height.
 * Within a set the first track in list order wins, and the set that matched the audio decides
 * whether subtitles go off or Spanish ones are sought. Nothing is applied here: an empty field in
 * the result means the current track stays.
 */
#include "TrackChoice.h"

#include <QStringList>
#include <initializer_list>

namespace {

// A hit in either list is enough. Terms must be lower case, since only the track's text is lowered
// before the test.
struct Terms
{
    std::initializer_list<const char *> language;
    std::initializer_list<const char *> title;
};

// Substring tests on the lower-cased language and title, as the terms are meant loosely.
bool matches(const TrackInfo &track, const Terms &terms)
{
    const QString language = track.languageText().toLower();
    const QString title = track.titleText().toLower();
    for (const char *term : terms.language) {
        if (language.contains(QString::fromUtf8(term)))
            return true;
    }
    for (const char *term : terms.title) {
        if (title.contains(QString::fromUtf8(term)))
            return true;
    }
    return false;
}

// The pointer leads into `list` and lives no longer than it does; choose() copies the entry.
// "auto" and "no" carry neither language nor title, so they cannot match.
const TrackInfo *firstMatch(const QList<TrackInfo> &list, const Terms &terms)
{
    for (const TrackInfo &track : list) {
        if (matches(track, terms))
            return &track;
    }
    return nullptr;
}

const Terms latino{{"lat"}, {"lat", "latino"}};
const Terms spanish{{"es", "spa"}, {"español", "castellano", "spanish"}};
const Terms english{{"en", "eng"}, {"english", "inglés"}};
const Terms spanishSubtitles{{"es", "spa"}, {"español", "latino", "spanish"}};

} // namespace

TrackChoice TrackChoice::choose(const TrackLists &tracks, const TrackInfo &selectedAudio,
                                const TrackInfo &selectedSubtitle)
{
    TrackChoice choice;
    // Stays true only if one of the two Spanish sets matches. Audio tagged "en" and "es" picks
    // "es" and turns subtitles off; "en" alone picks English and looks for Spanish subtitles.
    bool spanishAudio = true;
    const TrackInfo *audio = firstMatch(tracks.audio, latino);
    if (!audio)
        audio = firstMatch(tracks.audio, spanish);
    if (!audio) {
        spanishAudio = false;
        audio = firstMatch(tracks.audio, english);
    }
    if (!audio)
        spanishAudio = false;
    if (audio && audio->id != selectedAudio.id)
        choice.audio = *audio;

    if (spanishAudio) {
        if (selectedSubtitle.id != u"no")
            choice.subtitle = TrackInfo::noTrack();
    } else if (const TrackInfo *subtitle = firstMatch(tracks.subtitle, spanishSubtitles)) {
        // Chosen even when already selected.
        choice.subtitle = *subtitle;
    }
    return choice;
}

// Each bound belongs to the higher label: 719 is "SD", 720 "HD", 1080 and 1440 "FHD", 2160 "4K
// UHD".
QString qualityLabelForHeight(std::optional<int> height)
{
    if (!height || *height <= 0)
        return {};
    if (*height < 720)
        return QStringLiteral("SD");
    if (*height < 1080)
        return QStringLiteral("HD");
    if (*height < 2160)
        return QStringLiteral("FHD");
    return QStringLiteral("4K UHD");
}
