/*
 * Turns viewer input into flags kept here or calls on the playback session, and passes the
 * session's signals on so that the view rereads its properties. The overlay's visibility hangs on
 * one single-shot timer: operations restart it, while the track menu and the exit question stop
 * it. Construction only wires things up and looks up the favorite mark; startPlayback() begins the
 * stream, moveBy() swaps the item and close() ends it all. m_closed is never cleared once set, and
 * late calls and resumed coroutines test it before they act.
 */
#include "PlayerScreen.h"

#include "platform/DiagnosticLog.h"
#include "platform/WindowControl.h"

#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>

PlayerScreen::PlayerScreen(ContentItem item, QString profileId, QList<ContentItem> items, int index,
                           Services services, EngineFactory *engineFactory, WindowControl *window,
                           QObject *parent)
    : PlayerScreen(std::move(item), std::move(profileId), std::move(items), index,
                   std::move(services), engineFactory, window, Timings{}, parent)
{}

// An index outside the list falls back to `item`: with 3 items, index 1 takes the second and -1
// takes `item`. The initializers read m_items and m_services after the moves, which relies on the
// members' declaration order.
PlayerScreen::PlayerScreen(ContentItem item, QString profileId, QList<ContentItem> items, int index,
                           Services services, EngineFactory *engineFactory, WindowControl *window,
                           Timings timings, QObject *parent)
    : Screen(parent)
    , m_items(std::move(items))
    , m_currentIndex(index)
    , m_currentItem(index >= 0 && index < m_items.size() ? m_items.at(index) : item)
    , m_services(std::move(services))
    , m_timings(timings)
    , m_windowModes(window)
    , m_playback(engineFactory, std::move(profileId), m_services.recordProgress, m_timings.playback)
{
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &PlayerScreen::hideTimerFired);
    // Both signals are needed: showsPositionRow depends on the engine and follows stateChanged,
    // while the slider and the times follow positionChanged.
    connect(&m_playback, &PlaybackSession::engineChanged, this, [this] {
        Q_EMIT stateChanged();
        Q_EMIT positionChanged();
    });
    connect(&m_playback, &PlaybackSession::playingChanged, this, &PlayerScreen::stateChanged);
    connect(&m_playback, &PlaybackSession::positionChanged, this, &PlayerScreen::positionChanged);
    connect(&m_playback, &PlaybackSession::streamStateChanged, this,
            &PlayerScreen::followStreamState);
    connect(&m_playback, &PlaybackSession::tracksChanged, this, &PlayerScreen::tracksChanged);
    // Listening to the screen's own signal refills an open menu both for the session's reports and
    // for chooseTrack().
    connect(this, &PlayerScreen::tracksChanged, this, &PlayerScreen::fillTrackMenu);
    // Tested once, here: if the category is enabled later, only the call in startPlayback() can
    // trace.
    if (lcTrace().isDebugEnabled()) {
        connect(this, &PlayerScreen::stateChanged, this, &PlayerScreen::traceState);
        connect(this, &PlayerScreen::positionChanged, this, &PlayerScreen::traceState);
    }
    readFavorite();
    restartHideTimer();
}

PlayerScreen::~PlayerScreen()
{
    // Has to run while the members still exist; after an earlier close() it does nothing.
    close();
}

void PlayerScreen::startPlayback()
{
    if (m_closed)
        return;
    traceState();
    m_playback.start(m_currentItem, m_muted);
}

// One trace line per change of what a viewer reads on the player: title, loading, position.
void PlayerScreen::traceState()
{
    if (m_closed || !lcTrace().isDebugEnabled())
        return;
    const QString title = m_currentItem.title();
    QString line;
    // Failure outranks loading, and both outrank the live and position lines. A live line carries
    // no time, so position updates do not repeat it.
    if (!playbackError().isEmpty())
        line = QStringLiteral("player \"%1\" failed").arg(title);
    else if (loading())
        line = QStringLiteral("player \"%1\" loading").arg(title);
    else if (isLive())
        line = QStringLiteral("player \"%1\" live").arg(title);
    else
        line = QStringLiteral("player \"%1\" at %2").arg(title, positionText());
    // Positions 65.2 and 65.8 both read "01:05", so several updates within one second leave one
    // line.
    if (line == m_tracedState)
        return;
    m_tracedState = line;
    qCDebug(lcTrace).noquote() << line;
}

void PlayerScreen::followStreamState()
{
    // A still last frame with nothing over it looks like a freeze: at the end the overlay shows,
    // and stays until the viewer seeks or leaves.
    if (m_playback.ended() && !pip()) {
        m_hideTimer.stop();
        m_controlsVisible = true;
    }
    Q_EMIT stateChanged();
}

QString PlayerScreen::playbackError() const
{
    return m_playback.playbackFailed() ? QStringLiteral("No se pudo reproducir este contenido.")
                                       : QString();
}

// Signals only a real change. Methods that write m_controlsVisible directly emit stateChanged
// themselves.
void PlayerScreen::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    m_controlsVisible = visible;
    Q_EMIT stateChanged();
}

// Live channels show both arrows even at the ends of the list, where moveBy() ignores the step;
// on-demand items other than episodes show none.
bool PlayerScreen::showPrevious() const
{
    if (isLive())
        return true;
    return isEpisode() && m_currentIndex > 0;
}

bool PlayerScreen::showNext() const
{
    if (isLive())
        return true;
    // With 3 episodes, index 2 fails 2 < 2. The size is signed, so an empty list gives -1 and no
    // arrow.
    return isEpisode() && m_currentIndex < m_items.size() - 1;
}

bool PlayerScreen::showsPauseSymbol() const
{
    // A stream that failed has nothing to pause, whatever its engine still says.
    if (m_playback.playbackFailed())
        return false;
    return m_playback.playing();
}

// A duration of zero or below counts as unknown and gives 1, which leaves the slider a range to
// draw.
int PlayerScreen::sliderMaximum() const
{
    const double duration = m_playback.duration();
    return duration > 0 ? int(duration) : 1;
}

int PlayerScreen::sliderValue() const
{
    // A position of 95 in a stream of 90.7 seconds gives 90; positionText() is built on this value
    // and stops there too.
    return qBound(0, int(m_playback.position()), sliderMaximum());
}

QString PlayerScreen::durationText() const
{
    const double duration = m_playback.duration();
    return formatTime(duration > 0 ? qint64(duration) : 0);
}

// 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, "1:02:05". Negative input reads
// "00:00".
QString PlayerScreen::formatTime(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QChar(u'0'))
            .arg(rest, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar(u'0')).arg(rest, 2, 10, QChar(u'0'));
}

// Begins a full new countdown, replacing one under way, and makes the grace period available
// again. Callers need no closed test of their own for it.
void PlayerScreen::restartHideTimer()
{
    if (m_closed)
        return;
    m_hideGraceGiven = false;
    m_sinceHideTimerStart.start();
    m_hideTimer.start(m_timings.hideDelay);
}

void PlayerScreen::hideTimerFired()
{
    // A timer that fires late means the UI thread was held up, and keys pressed meanwhile are
    // still queued behind it: they are given a moment to count before the controls go (else a
    // Right meant for the next button would zap a live channel).
    using namespace std::chrono_literals;
    const auto late =
        std::chrono::milliseconds(m_sinceHideTimerStart.elapsed()) - m_timings.hideDelay;
    // With a 5000 ms delay, firing at 5300 ms is 300 ms late and earns one more second. The clock
    // is not restarted, so the second firing looks late as well; the flag is what ends the wait.
    if (late > 200ms && !m_hideGraceGiven) {
        m_hideGraceGiven = true;
        // Capped by the delay itself, so a 300 ms setting gets 300 ms of grace and not a full
        // second.
        m_hideTimer.start(std::min<std::chrono::milliseconds>(m_timings.hideDelay, 1s));
        return;
    }
    if (!m_locked && !pip() && !m_playback.ended())
        setControlsVisible(false);
}

void PlayerScreen::lock()
{
    // Both flags change before the single signal, so the view cannot read a locked player with its
    // overlay still up.
    m_locked = true;
    m_controlsVisible = false;
    Q_EMIT stateChanged();
}

void PlayerScreen::unlock()
{
    m_locked = false;
    m_controlsVisible = true;
    Q_EMIT stateChanged();
    restartHideTimer();
}

QCoro::Task<> PlayerScreen::readFavorite()
{
    if (!m_services.isFavorite)
        co_return;
    // The screen can be destroyed or moved to another item during the wait. The id is copied now
    // for the later comparison, and self must be tested before any member is touched.
    QPointer<PlayerScreen> self(this);
    const QString id = m_currentItem.id();
    // Awaited calls get named arguments: GCC 12 mishandles temporaries in co_await.
    QCoro::Task<std::optional<bool>> lookup = m_services.isFavorite(id);
    const std::optional<bool> answer = co_await lookup;
    // A failed lookup keeps what was shown; an answer for an item left behind is stale.
    if (!self || m_closed || !answer || id != m_currentItem.id())
        co_return;
    if (*answer != m_favorite) {
        m_favorite = *answer;
        Q_EMIT stateChanged();
    }
}

QCoro::Task<> PlayerScreen::toggleFavoriteTask()
{
    if (!m_services.toggleFavorite)
        co_return;
    QPointer<PlayerScreen> self(this);
    const ContentItem item = m_currentItem;
    QCoro::Task<bool> toggling = m_services.toggleFavorite(item);
    // The result goes unused: m_favorite changes only to what the following lookup reports, not by
    // flipping it here.
    co_await toggling;
    if (!self || m_closed)
        co_return;
    QCoro::Task<> reading = readFavorite();
    co_await reading;
}

void PlayerScreen::toggleFavorite()
{
    toggleFavoriteTask();
    restartHideTimer();
}

void PlayerScreen::toggleMute()
{
    // The flag belongs to the screen, not to one stream: each start() receives it, so a muted
    // viewer stays muted when a new engine start is needed.
    m_muted = !m_muted;
    Q_EMIT stateChanged();
    m_playback.applyMute(m_muted);
    restartHideTimer();
}

void PlayerScreen::cycleFit()
{
    // The 3 is the number of VideoFit values: Contain, Cover, Fill, then Contain again. A new
    // value needs a new divisor.
    m_fit = VideoFit((int(m_fit) + 1) % 3);
    Q_EMIT stateChanged();
    restartHideTimer();
}

void PlayerScreen::toggleFullScreen()
{
    m_windowModes.switchTo(fullScreen() ? WindowModes::Mode::Normal
                                        : WindowModes::Mode::FullScreen);
    // fullScreen() reads m_windowModes, which has no signal connected here, so the change is
    // announced by hand.
    Q_EMIT stateChanged();
    restartHideTimer();
}

void PlayerScreen::togglePip()
{
    // Read before the switch, since pip() answers differently after it.
    const bool entering = !pip();
    m_windowModes.switchTo(entering ? WindowModes::Mode::PictureInPicture
                                    : WindowModes::Mode::Normal);
    // Entering hides the overlay. Leaving shows it only for an ended stream, because
    // followStreamState() does not raise it in picture in picture.
    m_controlsVisible = !entering && m_playback.ended();
    Q_EMIT stateChanged();
}

void PlayerScreen::togglePlayPause()
{
    m_playback.togglePlayPause();
    Q_EMIT stateChanged();
    restartHideTimer();
}

void PlayerScreen::seekBy(int seconds)
{
    m_playback.seekBy(seconds);
    restartHideTimer();
}

void PlayerScreen::seekTo(double seconds)
{
    // The fraction is dropped: 75.9 seeks to 75.
    m_playback.seekTo(qint64(std::trunc(seconds)));
    restartHideTimer();
}

void PlayerScreen::moveBy(int step)
{
    // A view can outlive its screen for a moment (a pop transition): nothing may start then.
    if (m_closed || m_items.size() < 2)
        return;
    // A step past either end is ignored, neither wrapped nor clamped: at index 2 of 3, +1 gives 3
    // and nothing moves.
    const int next = m_currentIndex + step;
    if (next < 0 || next >= m_items.size())
        return;
    m_currentIndex = next;
    m_currentItem = m_items.at(next);
    m_controlsVisible = true;
    // The engines reset the stream's state (loading) before anyone hears of the move: no
    // notification pairs the new item with the state of the stream left behind.
    if (!m_playback.openInRunningEngine(m_currentItem))
        m_playback.start(m_currentItem, m_muted);
    Q_EMIT stateChanged();
    // Until this lookup answers, m_favorite keeps its earlier value; a lookup pending for another
    // item fails its id test.
    readFavorite();
    restartHideTimer();
}

void PlayerScreen::back()
{
    if (fullScreen())
        toggleFullScreen();
    else
        requestExit();
}

bool PlayerScreen::handleBack()
{
    // Picture in picture comes before the lock, so a locked small player first returns to full
    // size, still locked.
    if (pip())
        togglePip();
    else if (m_locked)
        click();
    else
        back();
    return true;
}

void PlayerScreen::click()
{
    if (pip())
        return;
    if (m_locked) {
        setControlsVisible(true);
        restartHideTimer();
        return;
    }
    // Toggles the overlay, except at the end of the stream: visible and ended gives false || true,
    // so it stays.
    setControlsVisible(!m_controlsVisible || m_playback.ended());
    if (m_controlsVisible)
        restartHideTimer();
}

void PlayerScreen::doubleClick()
{
    if (pip())
        togglePip();
    else if (!m_locked)
        toggleFullScreen();
}

bool PlayerScreen::handleKey(int key)
{
    const bool exitKey = key == Qt::Key_Escape || key == Qt::Key_Backspace || key == Qt::Key_Back;
    // A keyboard or a remote has no double click: these keys are its way back.
    if (pip()) {
        const bool leaves =
            exitKey || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
        if (leaves)
            togglePip();
        return leaves;
    }
    // Any key only shows the unlock button, as a click does; the button itself unlocks, so one
    // stray key cannot.
    if (m_locked) {
        click();
        return true;
    }
    if (m_controlsVisible) {
        // Even a key left to the controls restarts the countdown, so the overlay does not vanish
        // while focus moves.
        restartHideTimer();
        if (!exitKey)
            return false; // focus navigation among the overlay's controls
        back();
        return true;
    }
    // With the overlay hidden, exit keys ask at once, even in full screen; with it shown, back()
    // leaves full screen first.
    if (exitKey) {
        requestExit();
        return true;
    }
    if (isLive() && key == Qt::Key_Left) {
        moveBy(-1);
        return true;
    }
    if (isLive() && key == Qt::Key_Right) {
        moveBy(1);
        return true;
    }
    // The key is spent on showing the overlay and does not reach a control.
    setControlsVisible(true);
    restartHideTimer();
    return true;
}

bool PlayerScreen::openTrackMenu(bool audio)
{
    if (isLive() || !m_playback.engine())
        return false;
    m_hideTimer.stop();
    m_trackMenuOpen = true;
    // The kind must be set first, as fillTrackMenu() reads it back from the model; the empty list
    // clears rows from the last opening.
    m_trackMenu.show(audio, {}, {});
    fillTrackMenu();
    return true;
}

void PlayerScreen::fillTrackMenu()
{
    if (!m_trackMenuOpen || !m_playback.engine())
        return;
    const bool audio = m_trackMenu.audio();
    const TrackLists lists = m_playback.tracks();
    m_trackMenu.show(audio, audio ? lists.audio : lists.subtitle,
                     audio ? m_playback.selectedAudio().id : m_playback.selectedSubtitle().id);
}

void PlayerScreen::chooseTrack(int row)
{
    // A row outside the menu yields an empty id and is refused below.
    const TrackInfo track = m_trackMenu.trackAt(row);
    // An engine that refuses the track changes nothing; the menu closes all the same.
    if (m_playback.engine() && m_trackMenuOpen && !isLive() && !track.id.isEmpty()) {
        m_playback.chooseTrack(m_trackMenu.audio(), track);
        // Refills the rows while the menu still counts as open, so trackMenuClosed() has to come
        // after.
        Q_EMIT tracksChanged();
    }
    trackMenuClosed();
}

void PlayerScreen::trackMenuClosed()
{
    m_trackMenuOpen = false;
    restartHideTimer();
}

void PlayerScreen::requestExit()
{
    // Repeated exit keys leave the one question standing and do not pause again.
    if (m_closed || m_exitConfirmationOpen)
        return;
    m_hideTimer.stop();
    m_playback.pause();
    m_exitConfirmationOpen = true;
    Q_EMIT stateChanged();
}

void PlayerScreen::answerExit(bool leave)
{
    if (!m_exitConfirmationOpen)
        return;
    // Cleared before any signal goes out, so a second answer finds nothing to act on.
    m_exitConfirmationOpen = false;
    Q_EMIT stateChanged();
    if (leave) {
        // Only a request: the screen does not close itself here.
        Q_EMIT closeRequested();
        return;
    }
    m_playback.play();
    restartHideTimer();
}

void PlayerScreen::close()
{
    if (m_closed)
        return;
    // Set first, so whatever the calls below trigger finds the screen closed and cannot rearm the
    // timer or start a stream.
    m_closed = true;
    m_windowModes.restore();
    m_hideTimer.stop();
    m_playback.release();
}
