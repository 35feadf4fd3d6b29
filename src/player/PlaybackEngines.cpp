#include "PlaybackEngines.h"

#include "MpvNames.h"
#include "TrackChoice.h"
#include "platform/DiagnosticLog.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

PlaybackEngines::PlaybackEngines(PlaybackScreen *screen, EngineFactory *factory,
                                 ProgressRecorder recordProgress, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
    , m_factory(factory)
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
        if (onlyPseudoEntries)
            m_screen->setNoAudio(true);
    });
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

QCoro::Task<> PlaybackEngines::start()
{
    m_screen->setNoAudio(false);
    m_screen->setPlaybackFailed(false);
    release();
    resetStreamState();
    const ContentItem item = m_screen->currentItem();
    if (item.isLive()) {
        startVlc(item);
        co_return;
    }
    QCoro::Task<> starting = startMpv(item);
    co_await starting;
}

QCoro::Task<> PlaybackEngines::startMpv(ContentItem item)
{
    m_screen->setLoading(true);
    m_screen->setQualityLabel(QString());
    m_mpv = m_factory->createMpv();
    MpvEngine *engine = m_mpv.get();
    const quint64 generation = ++m_generation;
    // Subscribed at once: a move may supersede this start at any await below, and the engine
    // it leaves running must still report.
    m_subscriptions << connect(engine, &MpvEngine::bufferingChanged, this, [this](bool buffering) {
        m_screen->setLoading(buffering);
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
    QCoro::Task<> opening = engine->open(url);
    co_await opening;
    if (!current())
        co_return;
    engine->setVolume(m_screen->muted() ? 0 : 100);
    m_audioCheck.stop();

    if (item.lastPosition() >= 1) {
        QCoro::Task<> delay = QCoro::sleepFor(resumeDelay);
        co_await delay;
        if (!current())
            co_return;
        engine->seek(double(m_screen->currentItem().lastPosition()));
    }
}

void PlaybackEngines::startVlc(const ContentItem &item)
{
    m_screen->setLoading(true);
    m_screen->setQualityLabel(QString());
    const QString url = liveTsUrl(item.streamUrl());
    m_vlc = m_factory->createVlc();
    VlcEngine *engine = m_vlc.get();
    Q_EMIT enginesChanged();

    m_subscriptions << connect(engine, &VlcEngine::playingChanged, this, [this](bool playing) {
        if (!playing)
            return;
        if (m_screen->loading())
            m_screen->setLoading(false);
        onStreamPlaying();
    });
    m_subscriptions << connect(engine, &VlcEngine::bufferingChanged, this,
                               [this](bool buffering) { m_screen->setLoading(buffering); });
    m_subscriptions << connect(engine, &VlcEngine::errorOccurred, this,
                               &PlaybackEngines::onStreamFailed);
    m_subscriptions << connect(engine, &VlcEngine::endReached, this,
                               &PlaybackEngines::onStreamEnded);
    engine->open(url);
    engine->setVolume(m_screen->muted() ? 0 : 100);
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
    const bool hadEngine = m_mpv || m_vlc;
    if (m_mpv) {
        recordProgressOf(m_screen->currentItem());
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

void PlaybackEngines::recordProgressOf(const ContentItem &item)
{
    if (m_mpv && !item.isLive() && m_recordProgress)
        m_recordProgress(item, m_mpv->position(), m_mpv->duration(), m_screen->profileId());
}

bool PlaybackEngines::openInRunningEngine()
{
    const ContentItem item = m_screen->currentItem();
    // A start still under way belongs to the item left behind: its resume seek and its
    // cancelling of the no-audio check must not reach this one.
    ++m_generation;
    resetStreamState();
    if (!item.isLive() || !m_vlc) {
        if (!m_mpv)
            return false;
        // Not awaited, and no resume: the new item starts at its beginning.
        m_mpv->open(item.streamUrl());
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
}

void PlaybackEngines::onStreamPlaying()
{
    m_streamPlayed = true;
    m_reopened = false;
}

void PlaybackEngines::onStreamEnded()
{
    // The end of a movie or an episode changes nothing; a live stream has no end of its own.
    if (m_screen->currentItem().isLive())
        onStreamFailed(QStringLiteral("the stream ended"));
}

void PlaybackEngines::onStreamFailed(const QString &reason)
{
    const ContentItem item = m_screen->currentItem();
    if (item.isLive() && m_streamPlayed && !m_reopened) {
        qCInfo(lcPlayer).noquote()
            << QStringLiteral("live stream of %1 dropped (%2), opening it again")
                   .arg(item.id(), reason);
        m_streamPlayed = false;
        m_reopened = true;
        m_screen->setLoading(true);
        if (m_vlc)
            m_vlc->open(liveTsUrl(item.streamUrl()));
        else if (m_mpv)
            m_mpv->open(item.streamUrl());
        return;
    }
    qCWarning(lcPlayer).noquote()
        << QStringLiteral("could not play %1 (%2)").arg(item.id(), reason);
    m_screen->setLoading(false);
    m_screen->setPlaybackFailed(true);
}

void PlaybackEngines::setMuted()
{
    const int volume = m_screen->muted() ? 0 : 100;
    if (m_screen->currentItem().isLive() && m_vlc)
        m_vlc->setVolume(volume);
    else if (m_mpv)
        m_mpv->setVolume(volume);
}

void PlaybackEngines::togglePlayPause()
{
    if (m_screen->currentItem().isLive() && m_vlc)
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
    if (m_mpv)
        m_mpv->seek(double(seconds));
}

void PlaybackEngines::seekBy(qint64 seconds)
{
    if (m_mpv)
        m_mpv->seek(m_mpv->position() + double(seconds));
}

void PlaybackEngines::armNoAudioCheck()
{
    m_audioCheck.start(noAudioDelay);
}

void PlaybackEngines::onVideoParams(const VideoParams &params)
{
    const QString label = qualityLabelForHeight(params.height);
    if (!label.isEmpty())
        m_screen->setQualityLabel(label);
}

void PlaybackEngines::onTracks(const TrackLists &tracks)
{
    m_screen->tracksUpdated();
    if (!m_mpv || m_screen->currentItem().isLive())
        return;
    const TrackChoice choice =
        TrackChoice::choose(tracks, m_mpv->selectedAudio(), m_mpv->selectedSubtitle());
    if (choice.audio)
        m_mpv->setAudioTrack(*choice.audio);
    if (choice.subtitle)
        m_mpv->setSubtitleTrack(*choice.subtitle);
}
