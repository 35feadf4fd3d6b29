/*
 * Drives a PlayerScreen without a display and checks its state, its engine commands, its window
 * calls and the progress it records. Apart from the time formatting test, each test gets one
 * screen from open(), which wires it to a fake engine factory, a recording window and in-memory
 * services, then calls the screen's methods and makes the fake engines play, fail or end. The
 * fakes append strings to logs, so comparing a whole log checks order as well as the absence of
 * extra calls. init() and open() reset the shared state between them, so a test sets slowOpens,
 * timings and favorites before open() and takes its engines from the factory after it. The timers
 * are real but short, which is why many checks poll with QTRY_VERIFY.
 */
#include "FakeEngines.h"
#include "platform/WindowControl.h"
#include "player/PlayerScreen.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {

// Kept short because many tests wait for the overlay to hide. The fixed waits of 60, 80 and 120 ms
// below are at least twice this value, so raising it means raising them too.
constexpr std::chrono::milliseconds kHideDelay{30};

// Every way back to the normal window restores all that a mode may have changed.
const QStringList kRestoreCalls{"fullScreen 0", "titleBar 1", "onTop 0", "maximize"};

// Builds an item whose title is its id in upper case. A resume of 0 stands for no stored position.
ContentItem item(const QString &id, const QString &kind, qint64 resume = 0)
{
    // Only "live" has its own path. Episodes, of kind "series", share the movie path, so the logs
    // expected for ep_3 contain "movie".
    const QString path = kind == u"live" ? QStringLiteral("live") : QStringLiteral("movie");
    return ContentItem(id, id.toUpper(), {},
                       QStringLiteral("http://p/%1/u/pw/%2.m3u8").arg(path, id), kind)
        .withLastPosition(resume);
}

// The number in the id equals the index: channels(3) gives live_0, live_1 and live_2. A count of 0
// gives an empty list.
QList<ContentItem> channels(int count)
{
    QList<ContentItem> list;
    for (int i = 0; i < count; ++i)
        list << item(QStringLiteral("live_%1").arg(i), QStringLiteral("live"));
    return list;
}

// Each episode carries a stored position of 600, so a test can tell whether an open used it or
// ignored it.
QList<ContentItem> episodes(int count)
{
    QList<ContentItem> list;
    for (int i = 0; i < count; ++i)
        list << item(QStringLiteral("ep_%1").arg(i), QStringLiteral("series"), 600);
    return list;
}

// Turns window calls into text and does nothing else. Flags print as 0 or 1, so
// setFullScreen(false) becomes "fullScreen 0".
class RecordingWindow : public WindowControl
{
public:
    // Grows in call order. Tests clear it just before the step they look at, so that a comparison
    // sees that step alone.
    QStringList calls;
    void setFullScreen(bool on) override { calls << QStringLiteral("fullScreen %1").arg(on); }
    void setTitleBarVisible(bool visible) override
    {
        calls << QStringLiteral("titleBar %1").arg(visible);
    }
    void maximize() override { calls << QStringLiteral("maximize"); }
    void unmaximize() override { calls << QStringLiteral("unmaximize"); }
    void setAlwaysOnTop(bool on) override { calls << QStringLiteral("onTop %1").arg(on); }
    void resize(QSize size) override
    {
        calls << QStringLiteral("size %1x%2").arg(size.width()).arg(size.height());
    }
    void moveToBottomRight() override { calls << QStringLiteral("bottomRight"); }
};

// One call of the recordProgress service, reduced to the two values the tests compare.
struct Progress
{
    QString id;
    double position;
};

} // namespace

// The screen gets raw pointers to factory and window, and services that capture this, so these
// members have to outlive it. Each test holds its screen in a local variable, which is destroyed
// before the next open() replaces the factory.
class TestPlayerScreen : public QObject
{
    Q_OBJECT

    FakeEngineFactory factory;
    RecordingWindow window;
    QSet<QString> favorites;
    QList<Progress> progress;
    // Copied into the factory by open(). Setting holdOpens on the factory before that call would
    // be lost, since open() starts with a new factory.
    bool slowOpens = false;
    PlayerScreen::Timings timings;

    // Returns a screen whose hide timer runs and whose playback has started. Tests read
    // factory.mpvMade.last() or vlcMade.last() straight afterwards, so they count on
    // startPlayback() having made the engine by the time it returns. It is not a slot, so Qt Test
    // does not run it as a test.
    std::unique_ptr<PlayerScreen> open(const ContentItem &chosen, const QList<ContentItem> &list,
                                       int index)
    {
        // Replacing the factory empties its log and its lists of engines made. holdOpens has to be
        // set after this and before playback starts.
        factory = FakeEngineFactory();
        factory.holdOpens = slowOpens;
        window.calls.clear();
        progress.clear();
        PlayerScreen::Services services;
        // There is nothing to await, so the coroutine runs to its end within the call. It reads
        // the set at that moment, so a favorite has to be inserted before the screen asks.
        services.isFavorite = [this](QString id) -> QCoro::Task<std::optional<bool>> {
            co_return favorites.contains(id);
        };
        services.toggleFavorite = [this](ContentItem item) -> QCoro::Task<bool> {
            // remove() returns true only if the id was there, so one call takes it out and the
            // next puts it back.
            if (!favorites.remove(item.id()))
                favorites.insert(item.id());
            co_return true;
        };
        // Appends and never overwrites, so the size of the list shows how often progress was
        // recorded. The second number and the last string are ignored.
        services.recordProgress = [this](const ContentItem &item, double position, double,
                                         const QString &) {
            progress.append({item.id(), position});
        };
        auto screen = std::make_unique<PlayerScreen>(chosen, QStringLiteral("p1"), list, index,
                                                     services, &factory, &window, timings);
        screen->restartHideTimer();
        screen->startPlayback();
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. Resetting the
    // whole timings struct also undoes the noAudioDelay that one test shortens.
    void init()
    {
        favorites.clear();
        slowOpens = false;
        timings = {};
        timings.hideDelay = kHideDelay;
    }

    void opensTheListEntryOrTheItemItself_data()
    {
        QTest::addColumn<int>("listSize");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << 0 << 0 << "vod_9";
        QTest::newRow("index past the end") << 3 << 3 << "vod_9";
        QTest::newRow("index in the list") << 3 << 1 << "live_1";
    }
    // The list wins over the chosen item when the index is valid: index 1 of three channels opens
    // live_1 although vod_9 was passed. Index 3 of three is one past the last, 2, so the passed
    // item is used.
    void opensTheListEntryOrTheItemItself()
    {
        QFETCH(int, listSize);
        QFETCH(int, index);
        QFETCH(QString, expected);
        auto screen =
            open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), channels(listSize), index);
        QCOMPARE(screen->currentItem().id(), expected);
        // Without a list there is no neighbour, so a step in either direction has to leave the
        // item as it is.
        if (listSize == 0) {
            screen->moveBy(1);
            screen->moveBy(-1);
            QCOMPARE(screen->currentItem().id(), expected);
        }
    }

    // The last check looks at the service's own set, which shows that the toggle reached the
    // service and did not just flip the screen's flag.
    void favoriteIsReadAndToggled()
    {
        favorites.insert(QStringLiteral("vod_9"));
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        QTRY_VERIFY(screen->favorite());
        screen->toggleFavorite();
        QTRY_VERIFY(!screen->favorite());
        QVERIFY(!favorites.contains(QStringLiteral("vod_9")));
    }

    // handleKey() returns whether the screen took the key. Left is taken because it brings the
    // overlay back. Right, pressed while the overlay is shown, is refused so that the focused
    // control can have it.
    void overlayHidesAndKeysBringItBack()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        QVERIFY(screen->controlsVisible());
        QTRY_VERIFY(!screen->controlsVisible());
        // Left on a movie only shows the overlay.
        QVERIFY(screen->handleKey(Qt::Key_Left));
        QVERIFY(screen->controlsVisible());
        // With the overlay shown, ordinary keys are left to focus navigation.
        QVERIFY(!screen->handleKey(Qt::Key_Right));
        QTRY_VERIFY(!screen->controlsVisible());
        // A click works as a switch: it shows a hidden overlay and hides a shown one, without
        // waiting for the timer.
        screen->click();
        QVERIFY(screen->controlsVisible());
        screen->click();
        QVERIFY(!screen->controlsVisible());

        // The UI thread held up past the delay: keys queued meanwhile get a moment first.
        screen->click();
        // Sleeping blocks the event loop for ten times the hide delay, so the timer is long
        // overdue when processEvents() runs. The overlay has to survive that first pass and hide
        // only later.
        QThread::msleep(300);
        QCoreApplication::processEvents();
        QVERIFY(screen->controlsVisible());
        QTRY_VERIFY(!screen->controlsVisible());
    }

    void escapeLeavesFullScreenOrAsksToLeave()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        screen->toggleFullScreen();
        QVERIFY(screen->fullScreen());
        // The title bar goes before full screen starts. The way back is checked separately below,
        // which is why the calls are cleared in between.
        QCOMPARE(window.calls, (QStringList{"titleBar 0", "fullScreen 1"}));
        window.calls.clear();
        QVERIFY(screen->handleKey(Qt::Key_Escape)); // overlay shown: only leaves full screen
        QVERIFY(!screen->fullScreen());
        QCOMPARE(window.calls, kRestoreCalls);
        QVERIFY(!screen->exitConfirmationOpen());

        screen->toggleFullScreen();
        QTRY_VERIFY(!screen->controlsVisible());
        QVERIFY(screen->handleKey(Qt::Key_Backspace)); // overlay hidden: asks, even in full screen
        QVERIFY(screen->exitConfirmationOpen());
        QVERIFY(screen->fullScreen());
    }

    // requestExit() pauses the engine and declining plays it again. Accepting only emits
    // closeRequested, so the test calls close() itself, as the receiver of that signal. After both
    // steps there must be exactly one progress record.
    void exitAnswers()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        QSignalSpy closing(screen.get(), &PlayerScreen::closeRequested);
        screen->requestExit();
        QVERIFY(factory.log.contains(QStringLiteral("mpv pause")));
        screen->answerExit(false); // "Seguir Viendo"
        QCOMPARE(factory.log.last(), QStringLiteral("mpv play"));
        QVERIFY(closing.isEmpty());
        QTRY_VERIFY(!screen->controlsVisible()); // the hide timer runs again

        // The engine has to be playing at a known position before the exit. The position is
        // expected back as 754.9, neither rounded nor cut.
        factory.mpvMade.last()->plays();
        factory.mpvMade.last()->currentPosition = 754.9;
        screen->requestExit();
        screen->answerExit(true); // "Salir"
        QCOMPARE(closing.size(), 1);
        screen->close();
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress[0].position, 754.9);
        // Only the last four calls are compared, as many as kRestoreCalls holds, so earlier window
        // calls do not matter here.
        QCOMPARE(window.calls.mid(window.calls.size() - 4), kRestoreCalls);
    }

    // A key of -1 stands for a click, 0 for the platform's back action (handleBack).
    void lockedScreenKeysOnlyShowTheUnlockButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("click") << -1;
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("platform back") << 0;
    }
    // The second pass matters because the overlay is already shown by then: on an unlocked screen
    // a second click would hide it and Right would be refused, while here the button stays and the
    // key is still taken.
    void lockedScreenKeysOnlyShowTheUnlockButton()
    {
        QFETCH(int, key);
        auto screen = open(channels(3).at(0), channels(3), 0);
        screen->lock();
        QVERIFY(!screen->controlsVisible());
        // Cleared after opening and locking, so the empty log expected below means that no key or
        // click sent a command to the engine.
        factory.log.clear();
        // The first shows the unlock button; neither it nor a second one acts otherwise.
        for (int i = 0; i < 2; ++i) {
            if (key < 0)
                screen->click();
            else if (key == 0)
                QVERIFY(screen->handleBack());
            else
                QVERIFY(screen->handleKey(key)); // taken: it reaches nothing else
            QVERIFY(screen->controlsVisible());
            QVERIFY(screen->locked());
        }
        screen->doubleClick();
        QVERIFY(!screen->fullScreen());
        QVERIFY(!screen->exitConfirmationOpen());
        QCOMPARE(screen->currentIndex(), 0);
        QCOMPARE(factory.log, QStringList());
        // More than twice the hide delay, so a timer still running would have hidden the button by
        // now.
        QTest::qWait(80);
        QVERIFY(screen->controlsVisible()); // the button stays
        // Unlocking has to start the hide timer again, or the overlay would stay up for good.
        screen->unlock();
        QVERIFY(!screen->locked());
        QTRY_VERIFY(!screen->controlsVisible());
    }

    // Three steps make the full round: Cover, Fill, then Contain. Muting is seen by the engine as
    // volume 0, not as a separate command.
    void fitStepsRoundAndMuteReachesTheEngine()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        screen->cycleFit();
        QCOMPARE(screen->fit(), PlayerScreen::Cover);
        screen->cycleFit();
        QCOMPARE(screen->fit(), PlayerScreen::Fill);
        screen->cycleFit();
        QCOMPARE(screen->fit(), PlayerScreen::Contain);
        screen->toggleMute();
        QVERIFY(screen->muted());
        QCOMPARE(factory.log.last(), QStringLiteral("mpv volume 0"));
    }

    // The order is part of the check: the window leaves full screen and the maximized state first,
    // and only then gets its size and its corner. 400x225 is a 16:9 picture.
    void pictureInPictureFromFullScreen()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        screen->toggleFullScreen();
        window.calls.clear();
        screen->togglePip();
        QVERIFY(screen->pip());
        QVERIFY(!screen->fullScreen());
        QCOMPARE(window.calls, (QStringList{"fullScreen 0", "unmaximize", "titleBar 0", "onTop 1",
                                            "size 400x225", "bottomRight"}));
        screen->click();
        QVERIFY(!screen->controlsVisible());
        window.calls.clear();
        // Leaving goes to the normal maximized window, not back to the full screen that the screen
        // was in before.
        screen->doubleClick();
        QVERIFY(!screen->pip());
        QCOMPARE(window.calls, kRestoreCalls);
        QVERIFY(!screen->controlsVisible()); // stays hidden until a click or a key
    }

    // A key is 0 for the platform's back action, which reaches the screen through handleBack.
    void keysLeavePictureInPicture_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << true;
        QTest::newRow("Back") << int(Qt::Key_Back) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Select") << int(Qt::Key_Select) << true;
        QTest::newRow("platform back") << 0 << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("Right") << int(Qt::Key_Right) << false;
    }
    // The flag in each row serves twice: as the expected return value of handleKey() and as
    // whether the mode ends. Three channels starting at index 0 give Right somewhere to go, so
    // wrong zapping would show as index 1.
    void keysLeavePictureInPicture()
    {
        QFETCH(int, key);
        QFETCH(bool, leaves);
        auto screen = open(channels(3).at(0), channels(3), 0);
        screen->togglePip();
        window.calls.clear();
        // Starting the mode may itself leave traces, so both logs are emptied to see the effect of
        // the key alone.
        factory.log.clear();
        if (key == 0)
            QVERIFY(screen->handleBack());
        else
            QCOMPARE(screen->handleKey(key), leaves);
        QCOMPARE(screen->pip(), !leaves);
        QCOMPARE(window.calls, leaves ? kRestoreCalls : QStringList());
        // Nothing else: no question, no zapping, nothing asked of the engine.
        QVERIFY(!screen->exitConfirmationOpen());
        QCOMPARE(screen->currentIndex(), 0);
        QCOMPARE(factory.log, QStringList());
    }

    void previousAndNextVisibility_data()
    {
        QTest::addColumn<QList<ContentItem>>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("movie")
            << QList<ContentItem>{item(QStringLiteral("vod_1"), QStringLiteral("movie")),
                                  item(QStringLiteral("vod_2"), QStringLiteral("movie"))}
            << 0 << false << false;
        QTest::newRow("first episode") << episodes(3) << 0 << false << true;
        QTest::newRow("last episode") << episodes(3) << 2 << true << false;
        QTest::newRow("live with one entry") << channels(1) << 0 << true << true;
    }
    // The buttons depend on the kind as well as the position. A movie shows neither, even with a
    // neighbour in its list. An episode loses the one that would run off the end. A live channel
    // shows both, even when it is alone.
    void previousAndNextVisibility()
    {
        QFETCH(QList<ContentItem>, list);
        QFETCH(int, index);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        auto screen = open(list.value(index), list, index);
        QCOMPARE(screen->showPrevious(), previous);
        QCOMPARE(screen->showNext(), next);
    }

    // Starts on the last of 50 channels, index 49, so that Right meets the end of the list and
    // Left has room to move.
    void zappingStaysInOneLibVlcEngineAndStopsAtTheEnds()
    {
        auto screen = open(channels(50).at(49), channels(50), 49);
        screen->toggleMute();
        QCOMPARE(factory.log.last(), QStringLiteral("vlc volume 0"));
        factory.log.clear();
        // The overlay must be gone first, because arrow keys are refused while it is shown and
        // would not zap.
        QTRY_VERIFY(!screen->controlsVisible());
        // The key counts as taken although the index does not change.
        QVERIFY(screen->handleKey(Qt::Key_Right)); // at the end: nothing
        QCOMPARE(screen->currentIndex(), 49);
        // Every notification of the move shows the new channel loading, never with the state of
        // the stream left behind, which played.
        factory.vlcMade.last()->report(true);
        QVERIFY(!screen->loading());
        // Collects the loading flag at each notification sent once the index is 48. A single false
        // would mean that the old channel's playing state was shown for the new one.
        QList<bool> loadingOfNewChannel;
        // Disconnected before the list goes: closing the screen notifies again.
        const QMetaObject::Connection watching =
            connect(screen.get(), &PlayerScreen::stateChanged, this, [&] {
                if (screen->currentIndex() == 48)
                    loadingOfNewChannel << screen->loading();
            });
        QVERIFY(screen->handleKey(Qt::Key_Left));
        disconnect(watching);
        QCOMPARE(screen->currentIndex(), 48);
        QVERIFY(!loadingOfNewChannel.isEmpty());
        QVERIFY(!loadingOfNewChannel.contains(false));
        QVERIFY(screen->controlsVisible());
        QCOMPARE(factory.vlcMade.size(), 1);
        // The item's address ends in m3u8, but for a live channel libVLC is given the ts form.
        QCOMPARE(factory.log.last(), QStringLiteral("vlc open http://p/live/u/pw/live_48.ts"));
        // Mute stays: the engine keeps its volume.
        QCOMPARE(factory.log, QStringList{"vlc open http://p/live/u/pw/live_48.ts"});
        // A live channel has no position worth keeping, so moving away from one records nothing.
        QVERIFY(progress.isEmpty());
    }

    // The record must carry ep_2 with the position reached there, so it has to be taken before the
    // current item changes. Swapping those steps would store 1200.4 under ep_3.
    void nextEpisodeRecordsAndOpensInTheSameEngine()
    {
        auto screen = open(episodes(10).at(2), episodes(10), 2);
        QCOMPARE(factory.mpvMade.size(), 1);
        factory.mpvMade.last()->plays();
        factory.mpvMade.last()->currentPosition = 1200.4;
        factory.log.clear();
        screen->moveBy(1);
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress[0].id, QStringLiteral("ep_2"));
        QCOMPARE(progress[0].position, 1200.4);
        QCOMPARE(screen->currentIndex(), 3);
        QCOMPARE(factory.mpvMade.size(), 1);
        // ep_3 has a stored position of 600, yet the single log entry has no " at 600" and no
        // other command follows it.
        QCOMPARE(factory.log,
                 QStringList{"mpv open http://p/movie/u/pw/ep_3.m3u8"}); // no resume seek
        // Until the new stream reports something, nothing of the previous episode may remain on
        // show.
        QVERIFY(screen->loading());
        QVERIFY(screen->qualityLabel().isEmpty());
    }

    // Moving from live to a movie swaps the engine: libVLC goes and libmpv is made. The other way
    // round keeps libmpv, as a row of the play/pause test below shows.
    void movingFromLiveToMovieStartsLibMpvWithResume()
    {
        const QList<ContentItem> mixed{item(QStringLiteral("live_1"), QStringLiteral("live")),
                                       item(QStringLiteral("vod_2"), QStringLiteral("movie"), 95)};
        auto screen = open(mixed[0], mixed, 0);
        screen->moveBy(1);
        // The factory's lists hold guarded pointers that turn null when the engine is destroyed,
        // so this shows that the old engine is already gone when moveBy() returns.
        QVERIFY(factory.vlcMade.last().isNull());
        QCOMPARE(screen->playback()->engine(), factory.mpvMade.last().data());
        QVERIFY(factory.log.contains(QStringLiteral("vlc dispose")));
        QVERIFY(factory.log.contains(QStringLiteral("mpv set cache-secs=0")));
        QVERIFY(
            factory.log.contains(QStringLiteral("mpv open http://p/movie/u/pw/vod_2.m3u8 at 95")));
    }

    // A view outliving its screen during a pop transition may still call in.
    void movesAfterClosingDoNothing()
    {
        auto screen = open(episodes(3).at(0), episodes(3), 0);
        screen->close();
        factory.log.clear();
        screen->moveBy(1);
        QCOMPARE(screen->currentIndex(), 0);
        // The list keeps an entry for each engine made, destroyed ones included. A size of 1
        // therefore means that the move made no new engine, and the null entry below that the
        // first one is gone.
        QCOMPARE(factory.mpvMade.size(), 1);
        QVERIFY(factory.log.isEmpty());
        QVERIFY(!screen->playback()->engine());
        QVERIFY(factory.mpvMade.last().isNull());
    }

    void aMoveSupersedesTheStartUnderWay_data()
    {
        QTest::addColumn<bool>("slowOpen");
        QTest::newRow("while the stream opens") << true;
        QTest::newRow("in the resume delay") << false;
    }
    // The episode's start is cut off at one of two points. With held opens, its open finishes only
    // after the move to the channel. Otherwise the open is done and the resume to 600 is still
    // waiting. In both cases the late part must not act on the channel, which plays in the same
    // libmpv engine.
    void aMoveSupersedesTheStartUnderWay()
    {
        QFETCH(bool, slowOpen);
        // Has to come before open(), which copies the flag into the new factory.
        slowOpens = slowOpen;
        const QList<ContentItem> mixed{item(QStringLiteral("ep_1"), QStringLiteral("series"), 600),
                                       item(QStringLiteral("live_2"), QStringLiteral("live"))};
        timings.playback.noAudioDelay = 20ms;
        auto screen = open(mixed[0], mixed, 0);
        screen->moveBy(1);
        // Lets the held opens complete now, after the move, so that the start left behind gets its
        // chance to go on wrongly.
        factory.mpvMade.last()->finishOpens();
        // The channel's own no-audio check runs; the episode's resume never reaches it.
        QTRY_VERIFY(screen->noAudio());
        // Leaves a little more time for a late seek to turn up before the log is searched.
        QTest::qWait(20);
        QVERIFY2(!factory.log.join(u'|').contains(QStringLiteral("seek")),
                 qPrintable(factory.log.join(u'|')));
    }

    void playPauseSymbolFollowsTheEngineThatPlays_data()
    {
        QTest::addColumn<QList<ContentItem>>("list");
        QTest::addColumn<int>("moves");
        QTest::newRow("movie in libmpv")
            << QList<ContentItem>{item(QStringLiteral("vod_1"), QStringLiteral("movie"))} << 0;
        QTest::newRow("live in libVLC") << channels(1) << 0;
        QTest::newRow("live in libmpv, reached from an episode")
            << QList<ContentItem>{item(QStringLiteral("ep_1"), QStringLiteral("series")),
                                  item(QStringLiteral("live_2"), QStringLiteral("live"))}
            << 1;
    }
    // The pause symbol has to be there right after opening, before the engine reports anything,
    // and then follow the reports of whichever engine is in use.
    void playPauseSymbolFollowsTheEngineThatPlays()
    {
        QFETCH(QList<ContentItem>, list);
        QFETCH(int, moves);
        auto screen = open(list[0], list, 0);
        screen->moveBy(moves);
        QCOMPARE(screen->currentIndex(), moves);
        QVERIFY(screen->showsPauseSymbol());
        // value(0) gives null when no libVLC engine was made, so the live row reports through
        // libVLC and the other two through libmpv.
        const auto report = [&](bool playing) {
            if (FakeVlcEngine *vlc = factory.vlcMade.value(0))
                vlc->report(playing);
            else
                factory.mpvMade.last()->report(playing);
        };
        report(false); // the viewer paused
        QVERIFY(!screen->showsPauseSymbol());
        report(true);
        QVERIFY(screen->showsPauseSymbol());

        // A stream that failed has nothing to pause, though its engine may still say it plays
        // (twice: a live stream that dropped is opened again once).
        for (int i = 0; i < 2; ++i) {
            if (FakeVlcEngine *vlc = factory.vlcMade.value(0))
                vlc->fail();
            else
                factory.mpvMade.last()->fail();
        }
        QVERIFY(!screen->playbackError().isEmpty());
        QVERIFY(!screen->showsPauseSymbol());
    }

    // One failure is enough here because the channel never played. In the test above the stream
    // had played, and a live one is then opened again once before the error stays.
    void aStreamThatCannotPlaySaysSoAndTheViewerMovesOn()
    {
        auto screen = open(channels(3).at(0), channels(3), 0);
        QVERIFY(screen->loading());
        QVERIFY(screen->playbackError().isEmpty());
        factory.vlcMade.last()->fail(); // a dead channel
        QVERIFY(!screen->loading());
        QCOMPARE(screen->playbackError(), QStringLiteral("No se pudo reproducir este contenido."));

        // Right only zaps while the overlay is hidden, so the error must not keep the overlay up.
        QTRY_VERIFY(!screen->controlsVisible());
        QVERIFY(screen->handleKey(Qt::Key_Right)); // zapping still works
        QCOMPARE(screen->currentIndex(), 1);
        QVERIFY(screen->playbackError().isEmpty());
        QVERIFY(screen->loading());
        QCOMPARE(factory.log.last(), QStringLiteral("vlc open http://p/live/u/pw/live_1.ts"));

        factory.vlcMade.last()->fail();
        screen->requestExit(); // and so does leaving
        QVERIFY(screen->exitConfirmationOpen());
    }

    // The view redraws on the screen's own signals: what the engines find out reaches them.
    void engineNewsReachTheView()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        QSignalSpy state(screen.get(), &PlayerScreen::stateChanged);
        QSignalSpy tracks(screen.get(), &PlayerScreen::tracksChanged);
        factory.mpvMade.last()->plays();
        QCOMPARE(state.size(), 1);
        QVERIFY(!screen->loading());
        factory.mpvMade.last()->reportTracks(TrackLists{});
        QCOMPARE(tracks.size(), 1);
    }

    // Row 0 is the fixed entry and the engine's list follows, so row n is entry n - 1. A default
    // TrackLists already holds "auto" and "no", which puts the two added tracks at entries 2 and
    // 3, rows 3 and 4.
    void trackMenusListEveryEntryAndChoose()
    {
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        FakeMpvEngine *mpv = factory.mpvMade.last();
        TrackLists tracks;
        tracks.audio << TrackInfo{QStringLiteral("1"), {}, QStringLiteral("eng")}
                     << TrackInfo{QStringLiteral("2"), QStringLiteral("Español"),
                                  QStringLiteral("spa")};
        mpv->currentTracks = tracks;
        // Entry 3 is the Spanish track, so the tick is expected on row 4 below.
        mpv->audio = tracks.audio[3];
        QTRY_VERIFY(!screen->controlsVisible()); // let the hide timer run once
        screen->click();
        QVERIFY(screen->openTrackMenu(true));
        // Twice the hide delay, so a timer still running would have hidden the overlay.
        QTest::qWait(60);
        QVERIFY(screen->controlsVisible()); // the menu holds the overlay
        // The same model pointer is read again after the menu has closed and opened for subtitles,
        // so the screen has to refill one model and not replace it.
        const TrackListModel *menu = screen->trackMenu();
        const auto texts = [menu] {
            QStringList out;
            for (int row = 0; row < menu->rowCount(); ++row)
                out << menu->index(row).data(TrackListModel::TextRole).toString();
            return out;
        };
        // The fixed row, the two pseudo-entries, then the stream's tracks.
        QCOMPARE(texts(), (QStringList{"Audio Automático (Default)", "Pista auto", "Pista no",
                                       "ENG", "Español"}));
        QVERIFY(menu->index(4).data(TrackListModel::SelectedRole).toBool());
        QVERIFY(!menu->index(0).data(TrackListModel::SelectedRole).toBool());
        // The rows follow the engine's lists while the menu is open.
        tracks.audio.removeLast();
        // Dropping the last track takes the open menu from five rows to four.
        mpv->reportTracks(tracks);
        QCOMPARE(texts().size(), 4);

        factory.log.clear();
        screen->chooseTrack(3);
        // Row 3 is entry 2, the track with id 1.
        QCOMPARE(factory.log.last(), QStringLiteral("mpv aid 1"));
        factory.log.clear();
        screen->chooseTrack(0); // the menu has closed: nothing
        QVERIFY(!factory.log.contains(QStringLiteral("mpv aid auto")));
        QVERIFY(screen->openTrackMenu(false));
        QCOMPARE(texts().first(), QStringLiteral("Subtítulos Desactivados"));
        screen->chooseTrack(0);
        // The fixed row means different things in the two menus: for subtitles it turns them off.
        QCOMPARE(factory.log.last(), QStringLiteral("mpv sid no"));
        QTRY_VERIFY(!screen->controlsVisible()); // the hide timer runs again after a choice
    }

    // The engine reports its lists again after every change; the automatic rule (Spanish audio,
    // subtitles off) must not take the viewer's choice back, and the tick shows what plays.
    void aChosenTrackStaysChosenAndTicked_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("English audio") << true << "1";
        QTest::newRow("Spanish subtitles") << false << "3";
    }
    // The first report lets the automatic rule pick audio 2 and no subtitles. Row 3 is then audio
    // 1 or subtitle 3, each different from what the rule picked, so a rule applied again on the
    // second report would show up as a wrong id.
    void aChosenTrackStaysChosenAndTicked()
    {
        QFETCH(bool, audio);
        QFETCH(QString, chosen);
        auto screen = open(item(QStringLiteral("vod_9"), QStringLiteral("movie")), {}, 0);
        FakeMpvEngine *mpv = factory.mpvMade.last();
        TrackLists tracks;
        tracks.audio << TrackInfo{QStringLiteral("1"), {}, QStringLiteral("eng")}
                     << TrackInfo{QStringLiteral("2"), {}, QStringLiteral("spa")};
        tracks.subtitle << TrackInfo{QStringLiteral("3"), {}, QStringLiteral("spa")};
        mpv->reportTracks(tracks);
        QCOMPARE(mpv->selectedAudio().id, QStringLiteral("2"));
        QCOMPARE(mpv->selectedSubtitle().id, QStringLiteral("no"));

        // Gives the id of the first ticked row, or an empty string if none is ticked, which
        // matches neither expected id.
        const auto tickedId = [&] {
            const TrackListModel *menu = screen->trackMenu();
            for (int row = 0; row < menu->rowCount(); ++row) {
                if (menu->index(row).data(TrackListModel::SelectedRole).toBool())
                    return menu->trackAt(row).id;
            }
            return QString();
        };
        QVERIFY(screen->openTrackMenu(audio));
        // Rows: the fixed one, "auto", "no", then the stream's tracks.
        screen->chooseTrack(3);
        mpv->reportTracks(tracks);
        QCOMPARE(audio ? mpv->selectedAudio().id : mpv->selectedSubtitle().id, chosen);
        // Choosing closed the menu, so it is opened again to read the tick.
        QVERIFY(screen->openTrackMenu(audio));
        QCOMPARE(tickedId(), chosen);
    }

    // At the end of a movie or an episode the overlay shows and stays, so the viewer sees where
    // things are and how to leave.
    void theEndKeepsTheOverlay_data()
    {
        QTest::addColumn<QList<ContentItem>>("list");
        QTest::newRow("movie") << QList<ContentItem>{
            item(QStringLiteral("vod_1"), QStringLiteral("movie"))};
        QTest::newRow("episode") << episodes(3);
    }
    void theEndKeepsTheOverlay()
    {
        QFETCH(QList<ContentItem>, list);
        auto screen = open(list[0], list, 0);
        FakeMpvEngine *mpv = factory.mpvMade.last();
        mpv->plays();
        QTRY_VERIFY(!screen->controlsVisible());
        mpv->end();
        QVERIFY(screen->controlsVisible());
        // Normally a click hides a shown overlay; once the item has ended it must not.
        screen->click();
        QVERIFY(screen->controlsVisible());
        QTest::qWait(int(kHideDelay.count()) * 4);
        QVERIFY(screen->controlsVisible());
        // Escape leaves as usual.
        QVERIFY(screen->handleKey(Qt::Key_Escape));
        QVERIFY(screen->exitConfirmationOpen());
        // Declining to leave usually starts the hide timer again, as in exitAnswers(). At the end
        // of an item it must not, hence the second wait.
        screen->answerExit(false);
        QTest::qWait(int(kHideDelay.count()) * 4);
        QVERIFY(screen->controlsVisible());
        // Back into the item, the overlay hides again.
        screen->seekBy(-10);
        QTRY_VERIFY(!screen->controlsVisible());
    }

    // Both answers depend on the kind of the item: the libmpv movie above opens its menus, a live
    // channel refuses.
    void liveChannelsHaveNoTrackMenus()
    {
        auto screen = open(item(QStringLiteral("live_1"), QStringLiteral("live")), {}, 0);
        QVERIFY(!screen->openTrackMenu(true));
        QVERIFY(!screen->showsPositionRow());
    }

    void formatTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("65") << qint64(65) << "01:05";
        QTest::newRow("0") << qint64(0) << "00:00";
        QTest::newRow("3599") << qint64(3599) << "59:59";
        QTest::newRow("3725") << qint64(3725) << "1:02:05";
        QTest::newRow("36000") << qint64(36000) << "10:00:00";
    }
    // Hours appear only when there are any, and minutes and seconds take two digits. 3725 is 1 x
    // 3600 + 2 x 60 + 5, so "1:02:05", while 3599 still fits as "59:59".
    void formatTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(PlayerScreen::formatTime(seconds), text);
    }
};

// Creates a QCoreApplication, which gives the timers an event loop but needs no display. The moc
// include below it is required because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestPlayerScreen)
#include "tst_playerscreen.moc"
