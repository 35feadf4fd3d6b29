/*
 * Drives one libmpv core: commands and property writes go out directly, and what libmpv reports
 * comes back through drainEvents(), which its wake-up callback posts to this object's thread.
 * Observed properties become Qt signals, while replies and file events track the latest open():
 * its command id, its playlist entry, and whether the file is loaded and playing. That state
 * decides whether a seek or a track choice is sent at once or held. After dispose() the engine
 * sends nothing more to the core, which a renderer may still keep alive.
 */
#include "LibMpvEngine.h"

#include "MpvNames.h"
#include "platform/DiagnosticLog.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QStringList>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// Passed along with each observation and handed back with each change, so handlePropertyChange()
// can switch on a number instead of comparing names.
enum ObservedProperty : quint64
{
    PropPause = 1,
    PropTimePos,
    PropDuration,
    PropPausedForCache,
    PropCoreIdle,
    PropVideoParams,
    PropTrackList,
    PropSubText,
    PropEofReached,
};

const MpvApi &mpv()
{
    return MpvCore::api();
}

// Any other format gives an empty string, so a caller may pass a node of unknown type.
QString nodeText(const mpv_node &node)
{
    return node.format == MPV_FORMAT_STRING ? QString::fromUtf8(node.u.string) : QString();
}

// Gives null for a node that is not a map as well as for an absent key. The returned pointer leads
// into the map itself and is valid only as long as the event that carries it.
const mpv_node *mapValue(const mpv_node &map, MpvNames::Name key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (MpvNames::Name(map.u.list->keys[i]) == key)
            return &map.u.list->values[i];
    }
    return nullptr;
}

} // namespace

LibMpvEngine::Options LibMpvEngine::instanceOptions()
{
    // The player never opens a local file, so "file" stays off the protocol list: a playlist
    // from a panel must not make it read one.
    const QString lavf =
        QStringList{QStringLiteral("seg_max_retry=5"), QStringLiteral("strict=experimental"),
                    QStringLiteral("allowed_extensions=ALL"),
                    QStringLiteral("protocol_whitelist=[udp,rtp,tcp,tls,data,http,https,crypto]")}
            .join(u',');
    // A core starts idle and paused, and open() lifts the pause. Video goes to the null output
    // until attachVideoOutput() changes it. libmpv draws no subtitles; their text is observed as a
    // property and passed on as a signal. The two demuxer limits are 32 MiB each, forward and
    // back.
    return {
        {MpvNames::kIdle, QStringLiteral("yes")},
        {MpvNames::kPause, QStringLiteral("yes")},
        {MpvNames::kKeepOpen, QStringLiteral("yes")},
        {MpvNames::kAudioDisplay, QStringLiteral("no")},
        // A machine without a sound device still plays at the right pace, silently, instead of
        // trying the device again at every file and track change.
        {MpvNames::kAudioFallbackToNull, QStringLiteral("yes")},
        {MpvNames::kNetworkTimeout, QStringLiteral("5")},
        {MpvNames::kScale, QStringLiteral("bilinear")},
        {MpvNames::kDownscale, QStringLiteral("bilinear")},
        {MpvNames::kDither, QStringLiteral("no")},
        {MpvNames::kCache, QStringLiteral("yes")},
        {MpvNames::kCacheOnDisk, QStringLiteral("yes")},
        {MpvNames::kHrSeek, QStringLiteral("yes")},
        {MpvNames::kSubAss, QStringLiteral("no")},
        {MpvNames::kSecondarySubVisibility, QStringLiteral("no")},
        {MpvNames::kHrSeekFramedrop, QStringLiteral("no")},
        {MpvNames::kCorrectDownscaling, QStringLiteral("no")},
        {MpvNames::kLinearDownscaling, QStringLiteral("no")},
        {MpvNames::kSigmoidUpscaling, QStringLiteral("no")},
        {MpvNames::kHdrComputePeak, QStringLiteral("no")},
        {MpvNames::kSubsFallback, QStringLiteral("yes")},
        {MpvNames::kSubsWithMatchingAudio, QStringLiteral("yes")},
        {MpvNames::kOnScreenController, QStringLiteral("no")},
        // Stream URLs carry the subscriber's credentials: a URL that fails to open is never handed
        // to an external resolver program.
        {MpvNames::kYtdl, QStringLiteral("no")},
        {MpvNames::kOsdLevel, QStringLiteral("0")},
        {MpvNames::kDemuxerMaxBytes, QStringLiteral("33554432")},
        {MpvNames::kDemuxerMaxBackBytes, QStringLiteral("33554432")},
        {MpvNames::kSubVisibility, QStringLiteral("no")},
        {MpvNames::kVideoOutput, QStringLiteral("null")},
        {MpvNames::kDemuxerLavfOptions, lavf},
    };
}

// Touches no engine object, so it can run on a pool thread, as NativeEngineFactory does for its
// spare core. A null result is accepted by the constructor and reported when open() is called.
std::shared_ptr<MpvCore> LibMpvEngine::prepareCore(const Options &extraOptions)
{
    std::shared_ptr<MpvCore> core = MpvCore::create();
    if (!core) {
        qCWarning(lcMpv) << "no libmpv core could be created";
        return nullptr;
    }
    mpv_handle *h = core->handle();
    // No video track is chosen until attachVideoOutput() sets this to "auto", so an engine without
    // a picture does not decode one.
    mpv().set_option_string(h, MpvNames::kVideoId.data(), "no");
    // The probe for CUDA interop costs time and finds nothing on the machines we target.
    mpv().set_option_string(h, MpvNames::kGpuHwdecInterop.data(), "no");
    Options options = instanceOptions();
    // Appended after the instance's own options and applied in order, so an extra option of the
    // same name wins.
    options += extraOptions;
    for (const auto &[name, value] : std::as_const(options)) {
        const int error =
            mpv().set_option_string(h, name.toUtf8().constData(), value.toUtf8().constData());
        // Option names come and go between libmpv versions; a missing one is not a failure.
        if (error < 0)
            qCInfo(lcMpv) << "option" << name << "not applied:" << mpv().error_string(error);
    }
    // Comes after the options, since some of them take effect only if set before the core starts.
    if (const int error = mpv().initialize(h); error < 0) {
        qCWarning(lcMpv) << "libmpv did not initialise:" << mpv().error_string(error);
        return nullptr;
    }
    return core;
}

LibMpvEngine::LibMpvEngine(const Options &extraOptions, QObject *parent)
    : LibMpvEngine(prepareCore(extraOptions), parent)
{}

// Expects a core that prepareCore() has already initialised. With a null one the object still
// exists, but its commands and property writes go nowhere.
LibMpvEngine::LibMpvEngine(std::shared_ptr<MpvCore> preparedCore, QObject *parent)
    : PlaybackEngine(parent)
    , m_core(std::move(preparedCore))
{
    if (!m_core)
        return;
    mpv_handle *h = m_core->handle();
    mpv().request_log_messages(h, "warn");
    // The format given here fixes the type handlePropertyChange() casts the data to: int for a
    // flag, double, mpv_node, or char * for a string. Change the two together. libmpv also reports
    // each current value once after the request, so the members fill without a query.
    mpv().observe_property(h, PropPause, MpvNames::kPause.data(), MPV_FORMAT_FLAG);
    mpv().observe_property(h, PropTimePos, MpvNames::kTimePos.data(), MPV_FORMAT_DOUBLE);
    mpv().observe_property(h, PropDuration, MpvNames::kDuration.data(), MPV_FORMAT_DOUBLE);
    mpv().observe_property(h, PropPausedForCache, MpvNames::kPausedForCache.data(),
                           MPV_FORMAT_FLAG);
    mpv().observe_property(h, PropCoreIdle, MpvNames::kCoreIdle.data(), MPV_FORMAT_FLAG);
    mpv().observe_property(h, PropVideoParams, MpvNames::kVideoParams.data(), MPV_FORMAT_NODE);
    mpv().observe_property(h, PropTrackList, MpvNames::kTrackList.data(), MPV_FORMAT_NODE);
    mpv().observe_property(h, PropSubText, MpvNames::kSubText.data(), MPV_FORMAT_STRING);
    mpv().observe_property(h, PropEofReached, MpvNames::kEofReached.data(), MPV_FORMAT_FLAG);
    // The callback holds a raw pointer to this engine. dispose() clears it before the object goes,
    // and Qt drops a queued call whose receiver has been destroyed.
    mpv().set_wakeup_callback(
        h,
        [](void *context) {
            // libmpv's thread: only post; the events are read on the UI thread.
            QMetaObject::invokeMethod(static_cast<LibMpvEngine *>(context),
                                      &LibMpvEngine::drainEvents, Qt::QueuedConnection);
        },
        this);
}

LibMpvEngine::~LibMpvEngine()
{
    dispose();
}

void LibMpvEngine::attachVideoOutput()
{
    if (!m_core || m_disposed)
        return;
    // From now on open() waits for markRenderContextReady() before it loads a file. The video
    // track is enabled last, once there is an output to take the picture.
    m_awaitingRender = true;
    setPropertyNow(MpvNames::kVideoOutput, QStringLiteral("libmpv"));
    setPropertyNow(MpvNames::kHwdec, QStringLiteral("auto"));
    setPropertyNow(MpvNames::kVideoId, QStringLiteral("auto"));
}

// Mode 1 fills the window by cropping, mode 2 stretches the picture, and any other value shows it
// whole. Both properties are written each time, so nothing of the previous mode remains: going
// from 2 to 1 also turns the aspect ratio back on.
void LibMpvEngine::setFit(int mode)
{
    setPropertyNow(MpvNames::kKeepAspect, mode == 2 ? QStringLiteral("no") : QStringLiteral("yes"));
    setPropertyNow(MpvNames::kPanscan, mode == 1 ? QStringLiteral("1.0") : QStringLiteral("0.0"));
}

// Repeated calls emit the signal once. It wakes an open() that is waiting for the context.
void LibMpvEngine::markRenderContextReady()
{
    if (m_renderReady)
        return;
    m_renderReady = true;
    Q_EMIT renderContextReady();
}

std::optional<QString> LibMpvEngine::setPropertyNow(const QString &name, const QString &value)
{
    if (!m_core || m_disposed)
        return QStringLiteral("the engine is closed");
    const int error = mpv().set_property_string(m_core->handle(), name.toUtf8().constData(),
                                                value.toUtf8().constData());
    // The arg() overload with several arguments substitutes them in one pass, so a "%1" inside a
    // value is not taken for a placeholder.
    if (error < 0)
        return QStringLiteral("%1=%2: %3")
            .arg(name, value, QString::fromUtf8(mpv().error_string(error)));
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> LibMpvEngine::setOption(QString name, QString value)
{
    // Coroutines here return named values only: GCC 12 mishandles temporaries in co_return.
    const std::optional<QString> error = setPropertyNow(name, value);
    co_return error;
}

void LibMpvEngine::command(std::initializer_list<QLatin1StringView> args)
{
    if (!m_core || m_disposed)
        return;
    // Copied: libmpv wants each argument ended by a NUL, which a view does not promise.
    std::vector<QByteArray> bytes;
    for (const QLatin1StringView arg : args)
        bytes.emplace_back(arg.data(), arg.size());
    std::vector<const char *> argv;
    for (const QByteArray &arg : bytes)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    // Only queues the command. Its outcome arrives later as commandFinished with id 0, so callers
    // of command() learn nothing of a refusal here.
    mpv().command_async(m_core->handle(), 0, argv.data());
}

// Checks the condition again whenever a signal or the time limit wakes it. False means either that
// time ran out or that the engine was disposed of or destroyed, so a caller that goes on must
// check which.
QCoro::Task<bool> LibMpvEngine::waitUntil(std::function<bool()> done,
                                          std::chrono::milliseconds limit)
{
    QPointer<LibMpvEngine> self(this);
    // Belongs to this frame, so it still fires once the engine is gone.
    QTimer wake;
    wake.setSingleShot(true);
    // Restarting the timer at zero turns each signal into a timeout, so one co_await covers the
    // signals and the limit alike.
    const auto poke = [&wake] { wake.start(0); };
    connect(this, &LibMpvEngine::renderContextReady, &wake, poke);
    connect(this, &LibMpvEngine::commandFinished, &wake, poke);
    connect(this, &LibMpvEngine::coreReleased, &wake, poke);
    connect(this, &QObject::destroyed, &wake, poke);
    // Fixed once, so that wake-ups do not extend the limit: woken after 2 of 5 seconds, the next
    // wait lasts at most 3.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Comes before done(), whose lambda uses the engine: after a suspension the engine may no
        // longer exist.
        if (!self || m_disposed)
            co_return false;
        if (done())
            co_return true;
        // Rounded up, so a remaining 0.4 ms is waited for as 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            co_return false;
        wake.start(left);
        co_await wake;
    }
}

// Waits for the render context if one is needed, clears the state of the previous file, sends the
// load command and waits for its reply. Finishing does not mean that the file plays; signals tell
// that. The URL is taken by value because the coroutine may suspend before using it.
QCoro::Task<> LibMpvEngine::open(QString url, double startSeconds)
{
    if (m_disposed)
        co_return;
    if (!m_core) {
        reportRefusal(QStringLiteral("no libmpv core"));
        co_return;
    }
    QPointer<LibMpvEngine> self(this);
    if (m_awaitingRender && !m_renderReady) {
        // Opening before the render context exists leaves libmpv without a picture for the file.
        QCoro::Task<bool> rendering = waitUntil([this] { return m_renderReady; }, 5s);
        // The outcome is not examined: after five seconds the file is opened even without a render
        // context. Only the engine's survival is checked.
        co_await rendering;
        if (!self || m_disposed)
            co_return;
    }
    // From here a seek or a track choice is held for the new file. Track choices already pending
    // are not cleared and so carry over to it.
    m_playbackStarted = false;
    m_fileLoaded = false;
    m_pendingSeek.reset();
    // libmpv starts the file there itself: a seek once it plays would show its beginning first.
    // Set for every file, since the option stays for the next one.
    setPropertyNow(MpvNames::kStart, startSeconds > 0 ? QString::number(startSeconds, 'f', 3)
                                                      : QStringLiteral("none"));
    const quint64 id = m_nextCommandId++;
    const QByteArray urlBytes = url.toUtf8();
    const char *argv[] = {MpvNames::kLoadFile.data(), urlBytes.constData(),
                          MpvNames::kReplace.data(), nullptr};
    // A refusal here means the command was not even queued. A failure of the queued command comes
    // with its reply, in onOpenAnswered().
    if (const int refused = mpv().command_async(m_core->handle(), id, argv); refused < 0) {
        reportRefusal(QString::fromUtf8(mpv().error_string(refused)));
        co_return;
    }
    // Recording the id after sending is early enough, because replies are read on this thread and
    // not before the coroutine suspends. Overlapping opens each wait for their own id, while
    // m_latestOpen names the newest.
    m_openCommands.insert(id);
    m_latestOpen = id;
    // Until the reply names the new entry, isOpenEntry() rejects every event, so the end of the
    // replaced file is not taken for this one's.
    m_openEntry.reset();
    m_openStarted = false;
    setPropertyNow(MpvNames::kPause, QStringLiteral("no"));
    // drainEvents() removes the id when the reply arrives, which ends the wait; otherwise it ends
    // after ten seconds.
    QCoro::Task<bool> answering =
        waitUntil([this, id] { return !m_openCommands.contains(id); }, 10s);
    co_await answering;
    // Matters after a timeout, when no reply has removed the id.
    if (self)
        m_openCommands.remove(id);
}

void LibMpvEngine::reportRefusal(const QString &reason)
{
    // Told on the next turn of the event loop, as every other failure is: the caller is still
    // inside open(), and a screen that moves on at a failure must not do so under its feet.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            // dispose() may have run between the posting and this turn.
            if (!m_disposed)
                Q_EMIT errorOccurred(reason);
        },
        Qt::QueuedConnection);
}

void LibMpvEngine::play()
{
    setPropertyNow(MpvNames::kPause, QStringLiteral("no"));
}

void LibMpvEngine::pause()
{
    setPropertyNow(MpvNames::kPause, QStringLiteral("yes"));
}

void LibMpvEngine::playOrPause()
{
    // Toggled inside libmpv rather than from m_playing, which changes only once the property event
    // has been read.
    command({MpvNames::kCycle, MpvNames::kPause});
}

void LibMpvEngine::stop()
{
    command({MpvNames::kStop});
}

void LibMpvEngine::seek(double seconds)
{
    // libmpv counts a negative absolute position from the end of the file. Going back 10 seconds
    // from 4 asks for -6 and must give 0.
    seconds = qMax(0.0, seconds);
    // A seek before the file is loaded would be refused, and a slow server would lose the
    // resume position: hold it until the file is there.
    if (!m_fileLoaded) {
        // A later seek replaces the one held, so only the last is carried out.
        m_pendingSeek = seconds;
        return;
    }
    const QByteArray at = QByteArray::number(seconds, 'f', 3);
    command({MpvNames::kSeek, QLatin1StringView(at), MpvNames::kAbsolute});
}

void LibMpvEngine::setVolume(int volume)
{
    // Clamped on both sides: 130 becomes 100 and -5 becomes 0.
    setPropertyNow(MpvNames::kVolume, QString::number(qBound(0, volume, 100)));
}

std::optional<QString> LibMpvEngine::applyTrack(QLatin1StringView property, const TrackInfo &track)
{
    // The id goes out as it stands, so "auto" and "no" work as well as a track number.
    return setPropertyNow(property, track.id);
}

QCoro::Task<std::optional<QString>> LibMpvEngine::setAudioTrack(TrackInfo track)
{
    // Recorded even when the choice is only held. A held choice answers without an error, since
    // nothing has been sent yet; the first playback restart applies it.
    m_selectedAudio = track;
    if (!m_playbackStarted) {
        m_pendingAudio = track;
        co_return std::nullopt;
    }
    const std::optional<QString> error = applyTrack(MpvNames::kAudioId, track);
    co_return error;
}

QCoro::Task<std::optional<QString>> LibMpvEngine::setSubtitleTrack(TrackInfo track)
{
    m_selectedSubtitle = track;
    // Has its own slot beside the audio one, so both choices can be held at the same time.
    if (!m_playbackStarted) {
        m_pendingSubtitle = track;
        co_return std::nullopt;
    }
    const std::optional<QString> error = applyTrack(MpvNames::kSubtitleId, track);
    co_return error;
}

// Works once, whether called by the owner or by the destructor. The flag is set first, so anything
// that runs during the release already finds the engine closed.
void LibMpvEngine::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (!m_core)
        return;
    mpv_handle *h = m_core->handle();
    // Cleared while the core is still held, so libmpv's thread cannot call into an engine that is
    // going away.
    mpv().set_wakeup_callback(h, nullptr, nullptr);
    // Releasing the core may not end it, so playback is stopped explicitly.
    const char *stopCommand[] = {MpvNames::kStop.data(), nullptr};
    mpv().command_async(h, 0, stopCommand);
    // The video renderer may still hold the core; it shuts it down when it goes.
    m_core.reset();
    // Wakes any waitUntil(), which then sees m_disposed and gives false.
    Q_EMIT coreReleased();
}

void LibMpvEngine::drainEvents()
{
    // One wake-up can stand for several events, so the queue is read until it is empty. The
    // condition is tested before each read because a slot reached from here may call dispose().
    while (m_core && !m_disposed) {
        // A timeout of zero keeps the UI thread from blocking. The event belongs to libmpv and is
        // valid only until the next call.
        mpv_event *event = mpv().wait_event(m_core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE:
            handlePropertyChange(*static_cast<mpv_event_property *>(event->data),
                                 event->reply_userdata);
            break;
        case MPV_EVENT_LOG_MESSAGE: {
            const auto *message = static_cast<mpv_event_log_message *>(event->data);
            qCWarning(lcMpv).noquote() << QStringLiteral("[%1] %2").arg(
                QString::fromUtf8(message->prefix), QString::fromUtf8(message->text).trimmed());
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            // Removed before commandFinished is emitted, so the open() it wakes finds its id gone.
            // Ids of other commands are not in the set, and removing them does nothing.
            m_openCommands.remove(event->reply_userdata);
            if (event->reply_userdata == m_latestOpen)
                onOpenAnswered(*static_cast<mpv_event_command *>(event->data), event->error);
            Q_EMIT commandFinished(event->reply_userdata, event->error);
            break;
        case MPV_EVENT_START_FILE:
            m_playbackStarted = false;
            m_fileLoaded = false;
            // Only the start of the latest open()'s entry lets a later end of file be reported.
            if (isOpenEntry(static_cast<mpv_event_start_file *>(event->data)->playlist_entry_id))
                m_openStarted = true;
            break;
        case MPV_EVENT_FILE_LOADED:
            m_fileLoaded = true;
            // m_fileLoaded is already set, so seek() sends the command this time instead of
            // holding it again.
            if (m_pendingSeek)
                seek(*std::exchange(m_pendingSeek, std::nullopt));
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // libmpv sends this event after every seek too; only the first one after a file starts
            // applies the held tracks.
            if (!m_playbackStarted) {
                m_playbackStarted = true;
                if (m_pendingAudio)
                    applyTrack(MpvNames::kAudioId, *std::exchange(m_pendingAudio, std::nullopt));
                if (m_pendingSubtitle)
                    applyTrack(MpvNames::kSubtitleId,
                               *std::exchange(m_pendingSubtitle, std::nullopt));
            }
            break;
        case MPV_EVENT_END_FILE: {
            // With "keep-open" a file that plays to its end stays open; "eof-reached" reports it.
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            // A stop or a replacement ends a file with another reason and is not an error;
            // failures of entries already replaced are ignored.
            if (end->reason == MPV_END_FILE_REASON_ERROR && isOpenEntry(end->playlist_entry_id))
                Q_EMIT errorOccurred(QString::fromUtf8(mpv().error_string(end->error)));
            break;
        }
        default:
            break;
        }
    }
}

// Learns which playlist entry the latest open() created. A reply without an id stores kAnyEntry,
// which matches every entry, so the file's start and errors are still recognised.
void LibMpvEngine::onOpenAnswered(const mpv_event_command &reply, int error)
{
    const mpv_node *entry = mapValue(reply.result, MpvNames::kPlaylistEntryId);
    m_openEntry = entry && entry->format == MPV_FORMAT_INT64 ? entry->u.int64 : kAnyEntry;
    if (error < 0)
        Q_EMIT errorOccurred(QString::fromUtf8(mpv().error_string(error)));
}

// Before the reply nothing matches; after a reply naming entry 7 only 7 does.
bool LibMpvEngine::isOpenEntry(qint64 entry) const
{
    // libmpv answers "loadfile" before it starts the file, so until then any file ending is one
    // that the latest open() replaced.
    return m_openEntry && (*m_openEntry == kAnyEntry || *m_openEntry == entry);
}

void LibMpvEngine::handlePropertyChange(const mpv_event_property &property, quint64 id)
{
    // An unavailable property arrives without a value, and its data must not be read; each case
    // below has its own fallback.
    const bool present = property.format != MPV_FORMAT_NONE && property.data;
    switch (id) {
    case PropPause: {
        // Playing is the inverse of the pause flag, and an unavailable flag counts as not playing.
        const bool playing = present && *static_cast<int *>(property.data) == 0;
        if (playing != m_playing) {
            m_playing = playing;
            Q_EMIT playingChanged(playing);
        }
        break;
    }
    case PropTimePos:
        m_position = present ? *static_cast<double *>(property.data) : 0.0;
        Q_EMIT positionChanged(m_position);
        break;
    case PropDuration:
        m_duration = present ? *static_cast<double *>(property.data) : 0.0;
        break;
    case PropPausedForCache:
        m_pausedForCache = present && *static_cast<int *>(property.data) != 0;
        // Only the start of buffering is told here; its end comes from the idle property below.
        if (m_pausedForCache)
            Q_EMIT bufferingChanged(true);
        break;
    case PropCoreIdle: {
        const bool running = present && *static_cast<int *>(property.data) == 0;
        if (running != m_running) {
            m_running = running;
            Q_EMIT runningChanged(running);
        }
        // Buffering ends when the core is no longer idle.
        if (running) {
            Q_EMIT bufferingChanged(false);
            Q_EMIT streamStarted();
        }
        break;
    }
    case PropVideoParams: {
        VideoParams params;
        if (present) {
            if (const mpv_node *h =
                    mapValue(*static_cast<mpv_node *>(property.data), MpvNames::kHeight);
                h && h->format == MPV_FORMAT_INT64)
                params.height = int(h->u.int64);
        }
        // Sent without a height as well, in which case the listeners get the default values.
        Q_EMIT videoParamsChanged(params);
        break;
    }
    case PropEofReached:
        // The flag may still belong to the file that open() replaced, so it counts only once the
        // new entry has started.
        if (present && *static_cast<int *>(property.data) != 0 && m_openStarted)
            Q_EMIT endReached();
        break;
    case PropSubText:
        Q_EMIT subtitleTextChanged(present ? QString::fromUtf8(*static_cast<char **>(property.data))
                                           : QString());
        break;
    case PropTrackList: {
        if (!present)
            break;
        // Copies of the current choices go in and come back updated; parseTrackList() needs the
        // old values to recognise a standing "auto" or "no".
        TrackInfo audio = m_selectedAudio;
        TrackInfo subtitle = m_selectedSubtitle;
        m_tracks = parseTrackList(*static_cast<mpv_node *>(property.data), &audio, &subtitle);
        // A choice still waiting for playback to start stays the selected one.
        m_selectedAudio = m_pendingAudio.value_or(audio);
        m_selectedSubtitle = m_pendingSubtitle.value_or(subtitle);
        Q_EMIT tracksChanged(m_tracks);
        break;
    }
    default:
        break;
    }
}

// Sorts the entries into video, audio and subtitle lists and notes the selected audio and subtitle
// track. Either pointer may be null, and that selection is then not followed. A node that is not
// an array gives empty lists and leaves both selections alone.
TrackLists LibMpvEngine::parseTrackList(const mpv_node &node, TrackInfo *selectedAudio,
                                        TrackInfo *selectedSubtitle)
{
    TrackLists lists;
    if (node.format != MPV_FORMAT_NODE_ARRAY)
        return lists;
    bool audioSelected = false;
    bool subtitleSelected = false;
    for (int i = 0; i < node.u.list->num; ++i) {
        const mpv_node &entry = node.u.list->values[i];
        const mpv_node *id = mapValue(entry, MpvNames::kTrackId);
        const mpv_node *type = mapValue(entry, MpvNames::kTrackType);
        // Without a numeric id a track could not be selected later, and without a type it belongs
        // to no list.
        if (!id || id->format != MPV_FORMAT_INT64 || !type)
            continue;
        TrackInfo track;
        track.id = QString::number(id->u.int64);
        if (const mpv_node *title = mapValue(entry, MpvNames::kTrackTitle);
            title && title->format == MPV_FORMAT_STRING)
            track.title = nodeText(*title);
        if (const mpv_node *lang = mapValue(entry, MpvNames::kTrackLanguage);
            lang && lang->format == MPV_FORMAT_STRING)
            track.language = nodeText(*lang);
        const mpv_node *selected = mapValue(entry, MpvNames::kTrackSelected);
        const bool isSelected = selected && selected->format == MPV_FORMAT_FLAG && selected->u.flag;
        const QString kind = nodeText(*type);
        // An entry of any other kind is dropped.
        if (kind == MpvNames::kVideoTrack) {
            lists.video << track;
        } else if (kind == MpvNames::kAudioTrack) {
            lists.audio << track;
            if (isSelected && selectedAudio) {
                *selectedAudio = track;
                audioSelected = true;
            }
        } else if (kind == MpvNames::kSubtitleTrack) {
            lists.subtitle << track;
            if (isSelected && selectedSubtitle) {
                *selectedSubtitle = track;
                subtitleSelected = true;
            }
        }
    }
    // With a track list but nothing selected of a kind, that kind is off.
    if (selectedAudio && !audioSelected && selectedAudio->id != u"auto" &&
        selectedAudio->id != u"no")
        *selectedAudio = TrackInfo::noTrack();
    // If subtitle "2" was selected and the list now marks none, the selection becomes noTrack().
    // "auto" and "no" stay, since they are settings rather than tracks in the list.
    if (selectedSubtitle && !subtitleSelected && selectedSubtitle->id != u"auto" &&
        selectedSubtitle->id != u"no")
        *selectedSubtitle = TrackInfo::noTrack();
    return lists;
}
