#include "PlaybackSession.h"

#include "MpvNames.h"
#include "TrackChoice.h"
#include "platform/DiagnosticLog.h"

#include <QPointer>

PlaybackSession::PlaybackSession(EngineFactory *factory, QString profileId,
                                 ProgressRecorder recordProgress, QObject *parent)
    : PlaybackSession(factory, std::move(profileId), std::move(recordProgress), Timings{}, parent)
{}

PlaybackSession::PlaybackSession(EngineFactory *factory, QString profileId,
                                 ProgressRecorder recordProgress, Timings timings, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
    , m_profileId(std::move(profileId))
    , m_recordProgress(std::move(recordProgress))
    , m_timings(timings)
{
    m_audioCheck.setSingleShot(true);
    connect(&m_audioCheck, &QTimer::timeout, this, &PlaybackSession::checkAudio);
    connect(&m_progressTimer, &QTimer::timeout, this, &PlaybackSession::recordProgressWhilePlaying);
}

PlaybackSession::~PlaybackSession()
{
    release();
}

QString PlaybackSession::liveTsUrl(const QString &url)
{
    if (url.endsWith(QStringLiteral(".ts"), Qt::CaseInsensitive))
        return url;
    QString result = url;
    if (result.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive))
        result = result.left(result.size() - 5) + QStringLiteral(".ts");
    if (!result.endsWith(QStringLiteral(".ts"), Qt::CaseInsensitive))
        result += QStringLiteral(".ts");
    return result;
}

PlaybackEngine::Surface PlaybackSession::surface() const
{
    return m_engine ? m_engine->surface() : PlaybackEngine::FrameSurface;
}

double PlaybackSession::position() const
{
    return m_engine ? m_engine->position() : 0.0;
}

double PlaybackSession::duration() const
{
    return m_engine ? m_engine->duration() : 0.0;
}

TrackLists PlaybackSession::tracks() const
{
    return m_engine ? m_engine->tracks() : TrackLists{};
}

TrackInfo PlaybackSession::selectedAudio() const
{
    return m_engine ? m_engine->selectedAudio() : TrackInfo::autoTrack();
}

TrackInfo PlaybackSession::selectedSubtitle() const
{
    return m_engine ? m_engine->selectedSubtitle() : TrackInfo::autoTrack();
}

QString PlaybackSession::urlFor(const ContentItem &item) const
{
    return m_liveEngine ? liveTsUrl(item.streamUrl()) : item.streamUrl();
}

QCoro::Task<> PlaybackSession::start(ContentItem item, bool muted)
{
    // Released first: the item left behind has its progress recorded under its own name.
    release();
    m_item = item;
    resetStreamState();
    QCoro::Task<> starting = startInNewEngine(item, muted);
    co_await starting;
}

QCoro::Task<> PlaybackSession::startInNewEngine(ContentItem item, bool muted)
{
    const bool live = item.isLive();
    m_liveEngine = live;
    m_engine = live ? m_factory->createLiveEngine() : m_factory->createOnDemandEngine();
    PlaybackEngine *engine = m_engine.get();
    const quint64 generation = ++m_generation;
    m_playing = true;
    subscribe(engine);
    m_progressTimer.start(m_timings.progressInterval);
    Q_EMIT engineChanged();

    QPointer<PlaybackSession> self(this);
    // Still this start's turn: no release, move or newer start since.
    const auto current = [self, generation] { return self && self->m_generation == generation; };

    // A small cache and a quick look at the stream: an on-demand item starts sooner. The live
    // engine takes none.
    static constexpr std::pair<MpvNames::Name, QLatin1StringView> onDemandOptions[] = {
        {MpvNames::kCacheSecs, QLatin1StringView("0")},
        {MpvNames::kCachePause, QLatin1StringView("no")},
        {MpvNames::kIndex, QLatin1StringView("fast")},
        {MpvNames::kDemuxerLavfProbesize, QLatin1StringView("65536")}};
    for (const auto &[name, value] : onDemandOptions) {
        if (live)
            break;
        // Awaited calls get named arguments: GCC 12 mishandles temporaries in co_await.
        const QString optionName = name;
        const QString optionValue = value;
        QCoro::Task<std::optional<QString>> setting = engine->setOption(optionName, optionValue);
        const std::optional<QString> error = co_await setting;
        if (!current())
            co_return;
        if (error) {
            qCWarning(lcPlayer).noquote()
                << QStringLiteral("VelMora: Aviso al configurar motor nativo: ") + *error;
            break;
        }
    }

    const QString url = urlFor(item);
    // The resume position goes with the opening: a seek once the stream plays would first show
    // its beginning.
    const double resumeAt = !live && item.lastPosition() >= 1 ? double(item.lastPosition()) : 0.0;
    QCoro::Task<> opening = engine->open(url, resumeAt);
    co_await opening;
    if (!current())
        co_return;
    engine->setVolume(muted ? 0 : 100);
    m_audioCheck.stop();
}

void PlaybackSession::subscribe(PlaybackEngine *engine)
{
    m_subscriptions << connect(engine, &PlaybackEngine::bufferingChanged, this,
                               &PlaybackSession::setLoading);
    m_subscriptions << connect(engine, &PlaybackEngine::streamStarted, this, [this] {
        setLoading(false);
        onStreamPlaying();
    });
    m_subscriptions << connect(engine, &PlaybackEngine::playingChanged, this,
                               &PlaybackSession::onPlayingChanged);
    m_subscriptions << connect(engine, &PlaybackEngine::positionChanged, this,
                               &PlaybackSession::positionChanged);
    m_subscriptions << connect(engine, &PlaybackEngine::videoParamsChanged, this,
                               &PlaybackSession::onVideoParams);
    m_subscriptions << connect(engine, &PlaybackEngine::tracksChanged, this,
                               &PlaybackSession::onTracks);
    m_subscriptions << connect(engine, &PlaybackEngine::errorOccurred, this,
                               &PlaybackSession::onStreamFailed);
    m_subscriptions << connect(engine, &PlaybackEngine::endReached, this,
                               &PlaybackSession::onStreamEnded);
}

void PlaybackSession::disconnectEngine()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
}

void PlaybackSession::release()
{
    ++m_generation;
    disconnectEngine();
    m_audioCheck.stop();
    m_progressTimer.stop();
    if (!m_engine)
        return;
    recordProgress();
    m_engine->stop();
    m_engine->dispose();
    m_engine.reset();
    m_playing = true;
    Q_EMIT engineChanged();
}

void PlaybackSession::recordProgress()
{
    // A stream that never played reached no position: its zero would wipe the resume position
    // stored for the item, when all that happened was a panel failing or too slow to answer.
    if (m_engine && !m_item.isLive() && m_streamPlayed && m_recordProgress)
        m_recordProgress(m_item, m_engine->position(), m_engine->duration(), m_profileId);
}

void PlaybackSession::recordProgressWhilePlaying()
{
    // A paused item was recorded as it paused, and stays where it was.
    if (m_engine && m_engine->playing())
        recordProgress();
}

void PlaybackSession::onPlayingChanged(bool playing)
{
    if (!playing)
        recordProgress();
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
}

bool PlaybackSession::openInRunningEngine(const ContentItem &item)
{
    recordProgress();
    // A start still under way belongs to the item left behind: what it does once its stream is
    // open (volume, cancelling the no-audio check) must not reach this one.
    ++m_generation;
    m_item = item;
    resetStreamState();
    // The live engine cannot seek or choose tracks: an on-demand item needs the other one.
    if (!m_engine || (m_liveEngine && !item.isLive()))
        return false;
    // Not awaited, and no resume: the new item starts at its beginning.
    m_engine->open(urlFor(item), 0);
    m_audioCheck.stop();
    if (item.isLive() && m_engine->hasTracks())
        armNoAudioCheck();
    return true;
}

void PlaybackSession::resetStreamState()
{
    m_streamPlayed = false;
    m_reopened = false;
    m_viewerChoseAudio = false;
    m_viewerChoseSubtitle = false;
    setStream(StreamState{});
}

void PlaybackSession::setStream(const StreamState &next)
{
    if (next == m_stream)
        return;
    m_stream = next;
    Q_EMIT streamStateChanged();
}

void PlaybackSession::setLoading(bool loading)
{
    StreamState next = m_stream;
    next.loading = loading;
    setStream(next);
}

void PlaybackSession::onStreamPlaying()
{
    if (!m_streamPlayed)
        m_playingSince.start();
    m_streamPlayed = true;
}

void PlaybackSession::onStreamEnded()
{
    // A live stream has no end of its own: it dropped.
    if (m_item.isLive()) {
        onStreamFailed(QStringLiteral("the stream ended"));
        return;
    }
    recordProgress();
    StreamState next = m_stream;
    next.loading = false;
    next.ended = true;
    setStream(next);
}

void PlaybackSession::onStreamFailed(const QString &reason)
{
    // Engines report playing as soon as data flows, so a web page or a few packets count as
    // played: only a stream that kept playing earns another reopen.
    const bool steady = m_streamPlayed && m_playingSince.elapsed() >= m_timings.steadyPlay.count();
    if (m_item.isLive() && m_streamPlayed && (!m_reopened || steady)) {
        qCInfo(lcPlayer).noquote()
            << QStringLiteral("live stream of %1 dropped (%2), opening it again")
                   .arg(m_item.id(), reason);
        m_streamPlayed = false;
        m_reopened = true;
        setLoading(true);
        if (m_engine)
            m_engine->open(urlFor(m_item), 0);
        return;
    }
    qCWarning(lcPlayer).noquote()
        << QStringLiteral("could not play %1 (%2)").arg(m_item.id(), reason);
    StreamState next = m_stream;
    next.loading = false;
    next.failed = true;
    setStream(next);
}

void PlaybackSession::applyMute(bool muted)
{
    if (m_engine)
        m_engine->setVolume(muted ? 0 : 100);
}

void PlaybackSession::togglePlayPause()
{
    if (m_engine)
        m_engine->playOrPause();
}

void PlaybackSession::pause()
{
    if (m_engine)
        m_engine->pause();
}

void PlaybackSession::play()
{
    if (m_engine)
        m_engine->play();
}

void PlaybackSession::seekTo(qint64 seconds)
{
    if (!m_engine)
        return;
    m_engine->seek(double(seconds));
    // Any seek leaves the end: one that lands there again is reported again.
    clearEnded();
}

void PlaybackSession::seekBy(qint64 seconds)
{
    if (!m_engine)
        return;
    m_engine->seek(m_engine->position() + double(seconds));
    clearEnded();
}

void PlaybackSession::clearEnded()
{
    StreamState next = m_stream;
    next.ended = false;
    setStream(next);
}

void PlaybackSession::chooseTrack(bool audio, const TrackInfo &track)
{
    if (!m_engine || m_item.isLive())
        return;
    if (audio) {
        m_viewerChoseAudio = true;
        m_engine->setAudioTrack(track);
    } else {
        m_viewerChoseSubtitle = true;
        m_engine->setSubtitleTrack(track);
    }
}

void PlaybackSession::armNoAudioCheck()
{
    m_audioCheck.start(m_timings.noAudioDelay);
}

void PlaybackSession::checkAudio()
{
    if (!m_engine)
        return;
    const QList<TrackInfo> audio = m_engine->tracks().audio;
    const bool onlyPseudoEntries = std::all_of(audio.begin(), audio.end(), [](const TrackInfo &t) {
        return t.id == u"auto" || t.id == u"no";
    });
    if (onlyPseudoEntries) {
        StreamState next = m_stream;
        next.noAudio = true;
        setStream(next);
    }
}

void PlaybackSession::onVideoParams(const VideoParams &params)
{
    const QString label = qualityLabelForHeight(params.height);
    if (label.isEmpty())
        return;
    StreamState next = m_stream;
    next.qualityLabel = label;
    setStream(next);
}

void PlaybackSession::onTracks(const TrackLists &tracks)
{
    if (m_engine && !m_item.isLive()) {
        const TrackChoice choice =
            TrackChoice::choose(tracks, m_engine->selectedAudio(), m_engine->selectedSubtitle());
        if (choice.audio && !m_viewerChoseAudio)
            m_engine->setAudioTrack(*choice.audio);
        if (choice.subtitle && !m_viewerChoseSubtitle)
            m_engine->setSubtitleTrack(*choice.subtitle);
    }
    // After the rule: whoever reads the selection hears of it as it now stands.
    Q_EMIT tracksChanged();
}
