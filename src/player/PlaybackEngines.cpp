#include "PlaybackEngines.h"

#include "MpvNames.h"
#include "TrackChoice.h"
#include "platform/DiagnosticLog.h"

#include <QPointer>

PlaybackEngines::PlaybackEngines(EngineFactory *factory, QString profileId,
                                 ProgressRecorder recordProgress, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
    , m_profileId(std::move(profileId))
    , m_recordProgress(std::move(recordProgress))
{
    m_audioCheck.setSingleShot(true);
    connect(&m_audioCheck, &QTimer::timeout, this, [this] {
        if (!m_mpv)
            return;
        const QList<TrackInfo> audio = m_mpv->tracks().audio;
        const bool onlyPseudoEntries =
            std::all_of(audio.begin(), audio.end(),
                        [](const TrackInfo &t) { return t.id == u"auto" || t.id == u"no"; });
        if (onlyPseudoEntries) {
            StreamState next = m_stream;
            next.noAudio = true;
            setStream(next);
        }
    });
    connect(&m_progressTimer, &QTimer::timeout, this, &PlaybackEngines::recordProgressWhilePlaying);
}

PlaybackEngines::~PlaybackEngines()
{
    release();
}

QString PlaybackEngines::liveTsUrl(const QString &url)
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

QCoro::Task<> PlaybackEngines::start(ContentItem item, bool muted)
{
    // Released first: the item left behind has its progress recorded under its own name.
    release();
    m_item = item;
    resetStreamState();
    if (item.isLive()) {
        startVlc(item, muted);
        co_return;
    }
    QCoro::Task<> starting = startMpv(item, muted);
    co_await starting;
}

QCoro::Task<> PlaybackEngines::startMpv(ContentItem item, bool muted)
{
    m_mpv = m_factory->createMpv();
    MpvEngine *engine = m_mpv.get();
    const quint64 generation = ++m_generation;
    // Subscribed at once: a move may supersede this start at any await below, and the engine
    // it leaves running must still report.
    m_subscriptions << connect(engine, &MpvEngine::bufferingChanged, this, [this](bool buffering) {
        setLoading(buffering);
        if (!buffering)
            onStreamPlaying();
    });
    m_subscriptions << connect(engine, &MpvEngine::videoParamsChanged, this,
                               &PlaybackEngines::onVideoParams);
    m_subscriptions << connect(engine, &MpvEngine::tracksChanged, this, &PlaybackEngines::onTracks);
    m_subscriptions << connect(engine, &MpvEngine::errorOccurred, this,
                               &PlaybackEngines::onStreamFailed);
    m_subscriptions << connect(engine, &MpvEngine::endReached, this,
                               &PlaybackEngines::onStreamEnded);
    m_subscriptions << connect(engine, &MpvEngine::playingChanged, this, [this](bool playing) {
        if (!playing)
            recordProgress();
    });
    m_progressTimer.start(progressInterval);
    Q_EMIT enginesChanged();

    QPointer<PlaybackEngines> self(this);
    // Still this start's turn: no release, move or newer start since.
    const auto current = [self, generation] { return self && self->m_generation == generation; };

    static constexpr std::pair<MpvNames::Name, QLatin1StringView> startProperties[] = {
        {MpvNames::kCacheSecs, QLatin1StringView("0")},
        {MpvNames::kCachePause, QLatin1StringView("no")},
        {MpvNames::kIndex, QLatin1StringView("fast")},
        {MpvNames::kDemuxerLavfProbesize, QLatin1StringView("65536")}};
    for (const auto &[name, value] : startProperties) {
        // Awaited calls get named arguments: GCC 12 mishandles temporaries in co_await.
        const QString propertyName = name;
        const QString propertyValue = value;
        QCoro::Task<std::optional<QString>> setting =
            engine->setProperty(propertyName, propertyValue);
        const std::optional<QString> error = co_await setting;
        if (!current())
            co_return;
        if (error) {
            qCWarning(lcPlayer).noquote()
                << QStringLiteral("VelMora: Aviso al configurar motor nativo: ") + *error;
            break;
        }
    }

    const QString url = item.streamUrl();
    // The resume position goes with the opening: a seek once the stream plays would first show
    // its beginning.
    const double resumeAt = item.lastPosition() >= 1 ? double(item.lastPosition()) : 0.0;
    QCoro::Task<> opening = engine->open(url, resumeAt);
    co_await opening;
    if (!current())
        co_return;
    engine->setVolume(muted ? 0 : 100);
    m_audioCheck.stop();
}

void PlaybackEngines::startVlc(const ContentItem &item, bool muted)
{
    const QString url = liveTsUrl(item.streamUrl());
    m_vlc = m_factory->createVlc();
    VlcEngine *engine = m_vlc.get();
    Q_EMIT enginesChanged();

    m_subscriptions << connect(engine, &VlcEngine::playingChanged, this, [this](bool playing) {
        if (!playing)
            return;
        setLoading(false);
        onStreamPlaying();
    });
    m_subscriptions << connect(engine, &VlcEngine::bufferingChanged, this,
                               &PlaybackEngines::setLoading);
    m_subscriptions << connect(engine, &VlcEngine::errorOccurred, this,
                               &PlaybackEngines::onStreamFailed);
    m_subscriptions << connect(engine, &VlcEngine::endReached, this,
                               &PlaybackEngines::onStreamEnded);
    engine->open(url);
    engine->setVolume(muted ? 0 : 100);
}

void PlaybackEngines::disconnectEngines()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
}

void PlaybackEngines::release()
{
    ++m_generation;
    disconnectEngines();
    m_audioCheck.stop();
    m_progressTimer.stop();
    const bool hadEngine = m_mpv || m_vlc;
    if (m_mpv) {
        recordProgress();
        m_mpv->stop();
        m_mpv->dispose();
        m_mpv.reset();
    }
    if (m_vlc) {
        m_vlc->stop();
        m_vlc->dispose();
        m_vlc.reset();
    }
    if (hadEngine)
        Q_EMIT enginesChanged();
}

void PlaybackEngines::recordProgress()
{
    // A stream that never played reached no position: its zero would wipe the resume position
    // stored for the item, when all that happened was a panel failing or too slow to answer.
    if (m_mpv && !m_item.isLive() && m_streamPlayed && m_recordProgress)
        m_recordProgress(m_item, m_mpv->position(), m_mpv->duration(), m_profileId);
}

void PlaybackEngines::recordProgressWhilePlaying()
{
    // A paused item was recorded as it paused, and stays where it was.
    if (m_mpv && m_mpv->playing())
        recordProgress();
}

bool PlaybackEngines::openInRunningEngine(const ContentItem &item)
{
    recordProgress();
    // A start still under way belongs to the item left behind: what it does once its stream is
    // open (volume, cancelling the no-audio check) must not reach this one.
    ++m_generation;
    m_item = item;
    resetStreamState();
    if (!item.isLive() || !m_vlc) {
        if (!m_mpv)
            return false;
        // Not awaited, and no resume: the new item starts at its beginning.
        m_mpv->open(item.streamUrl(), 0);
        m_audioCheck.stop();
        if (item.isLive())
            armNoAudioCheck();
        return true;
    }
    m_vlc->open(liveTsUrl(item.streamUrl()));
    return true;
}

void PlaybackEngines::resetStreamState()
{
    m_streamPlayed = false;
    m_reopened = false;
    m_viewerChoseAudio = false;
    m_viewerChoseSubtitle = false;
    setStream(StreamState{});
}

void PlaybackEngines::setStream(const StreamState &next)
{
    if (next == m_stream)
        return;
    m_stream = next;
    Q_EMIT streamStateChanged();
}

void PlaybackEngines::setLoading(bool loading)
{
    StreamState next = m_stream;
    next.loading = loading;
    setStream(next);
}

void PlaybackEngines::onStreamPlaying()
{
    if (!m_streamPlayed)
        m_playingSince.start();
    m_streamPlayed = true;
}

void PlaybackEngines::onStreamEnded()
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

void PlaybackEngines::onStreamFailed(const QString &reason)
{
    // Engines report playing as soon as data flows, so a web page or a few packets count as
    // played: only a stream that kept playing earns another reopen.
    const bool steady = m_streamPlayed && m_playingSince.elapsed() >= steadyPlay.count();
    if (m_item.isLive() && m_streamPlayed && (!m_reopened || steady)) {
        qCInfo(lcPlayer).noquote()
            << QStringLiteral("live stream of %1 dropped (%2), opening it again")
                   .arg(m_item.id(), reason);
        m_streamPlayed = false;
        m_reopened = true;
        setLoading(true);
        if (m_vlc)
            m_vlc->open(liveTsUrl(m_item.streamUrl()));
        else if (m_mpv)
            m_mpv->open(m_item.streamUrl(), 0);
        return;
    }
    qCWarning(lcPlayer).noquote()
        << QStringLiteral("could not play %1 (%2)").arg(m_item.id(), reason);
    StreamState next = m_stream;
    next.loading = false;
    next.failed = true;
    setStream(next);
}

void PlaybackEngines::applyMute(bool muted)
{
    const int volume = muted ? 0 : 100;
    if (m_item.isLive() && m_vlc)
        m_vlc->setVolume(volume);
    else if (m_mpv)
        m_mpv->setVolume(volume);
}

void PlaybackEngines::togglePlayPause()
{
    if (m_item.isLive() && m_vlc)
        m_vlc->playOrPause();
    else if (m_mpv)
        m_mpv->playOrPause();
}

void PlaybackEngines::pauseAll()
{
    if (m_mpv)
        m_mpv->pause();
    if (m_vlc)
        m_vlc->pause();
}

void PlaybackEngines::playAll()
{
    if (m_mpv)
        m_mpv->play();
    if (m_vlc)
        m_vlc->play();
}

void PlaybackEngines::seekTo(qint64 seconds)
{
    if (!m_mpv)
        return;
    m_mpv->seek(double(seconds));
    // Any seek leaves the end: one that lands there again is reported again.
    clearEnded();
}

void PlaybackEngines::seekBy(qint64 seconds)
{
    if (!m_mpv)
        return;
    m_mpv->seek(m_mpv->position() + double(seconds));
    clearEnded();
}

void PlaybackEngines::clearEnded()
{
    StreamState next = m_stream;
    next.ended = false;
    setStream(next);
}

void PlaybackEngines::chooseTrack(bool audio, const TrackInfo &track)
{
    if (!m_mpv || m_item.isLive())
        return;
    if (audio) {
        m_viewerChoseAudio = true;
        m_mpv->setAudioTrack(track);
    } else {
        m_viewerChoseSubtitle = true;
        m_mpv->setSubtitleTrack(track);
    }
}

void PlaybackEngines::armNoAudioCheck()
{
    m_audioCheck.start(noAudioDelay);
}

void PlaybackEngines::onVideoParams(const VideoParams &params)
{
    const QString label = qualityLabelForHeight(params.height);
    if (label.isEmpty())
        return;
    StreamState next = m_stream;
    next.qualityLabel = label;
    setStream(next);
}

void PlaybackEngines::onTracks(const TrackLists &tracks)
{
    if (m_mpv && !m_item.isLive()) {
        const TrackChoice choice =
            TrackChoice::choose(tracks, m_mpv->selectedAudio(), m_mpv->selectedSubtitle());
        if (choice.audio && !m_viewerChoseAudio)
            m_mpv->setAudioTrack(*choice.audio);
        if (choice.subtitle && !m_viewerChoseSubtitle)
            m_mpv->setSubtitleTrack(*choice.subtitle);
    }
    // After the rule: whoever reads the selection hears of it as it now stands.
    Q_EMIT tracksChanged();
}
