/*
 * Checks how the intro screen moves on: start() opens the video, then its end, an error, the time
 * limit or a skip leads to one account check, whose answer finished() carries as a bool. Closing
 * is the exception, since it ends the screen with no finished() at all. In most tests fake engines
 * replace the player; they log opens and stops and let a test end, fail or hold a video by hand.
 * Spies are attached before start(), so that an early signal is not lost.
 */
#include "AwaitTask.h"
#include "FakeEngines.h"
#include "StateFixture.h"
#include "catalogue/PanelAccount.h"
#include "player/LibMpvEngine.h"
#include "player/MpvCore.h"
#include "screens/signin/IntroScreen.h"
#include "state/AccountStore.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

const QString kIntro = QStringLiteral("http://vendor.test/api/intro.mp4");

// What can move the intro on; movesOnOnceWhateverComesFirst() pairs each with the others.
enum class Event
{
    End,
    Error,
    Timer,
    Skip,
};

} // namespace

class TestIntroScreen : public QObject
{
    Q_OBJECT

    // A screen over `factory` whose account check answers `saved`, counting the checks.
    std::unique_ptr<IntroScreen>
    makeScreen(FakeEngineFactory &factory, bool saved, int *checks = nullptr, QString url = kIntro,
               std::chrono::milliseconds timeLimit = std::chrono::milliseconds(50))
    {
        return std::make_unique<IntroScreen>(
            url, factory,
            [saved, checks] {
                // The values go in as parameters because a coroutine copies those into its own
                // frame. Captures would stay in this temporary closure, which is gone once the
                // call returns, and a coroutine resumed later would read them from dead memory.
                return [](bool answer, int *count) -> QCoro::Task<bool> {
                    if (count)
                        ++*count;
                    co_return answer;
                }(saved, checks);
            },
            IntroScreen::Timings{timeLimit});
    }

    static void fire(IntroScreen &screen, FakeMpvEngine &engine, Event event)
    {
        switch (event) {
        case Event::End:
            engine.end();
            break;
        case Event::Error:
            engine.fail();
            break;
        case Event::Timer:
            // A time limit of zero fires on the loop's next turn, with the other event pending.
            break;
        case Event::Skip:
            screen.skip();
            break;
        }
    }

private Q_SLOTS:
    void movesOnOnceWhateverComesFirst_data()
    {
        QTest::addColumn<Event>("first");
        QTest::addColumn<Event>("second");
        const QList<QPair<const char *, Event>> events{{"end", Event::End},
                                                       {"error", Event::Error},
                                                       {"timer", Event::Timer},
                                                       {"skip", Event::Skip}};
        // Ordered pairs of different events, 4 × 4 - 4 = 12 rows, so "end and skip" and "skip and
        // end" are both run.
        for (const auto &a : events) {
            for (const auto &b : events) {
                if (a.second != b.second)
                    QTest::addRow("%s and %s", a.first, b.first) << a.second << b.second;
            }
        }
    }

    void movesOnOnceWhateverComesFirst()
    {
        QFETCH(Event, first);
        QFETCH(Event, second);
        FakeEngineFactory factory;
        int checks = 0;
        // With the timer in the pair the limit is 0 ms. Otherwise it is 60 s, far beyond the waits
        // below, so the timer can't be what moves the screen on.
        const bool timed = first == Event::Timer || second == Event::Timer;
        auto screen = makeScreen(factory, false, &checks, kIntro,
                                 std::chrono::milliseconds(timed ? 0 : 60000));
        QSignalSpy finished(screen.get(), &IntroScreen::finished);
        screen->start();
        QCOMPARE(factory.mpvMade.size(), 1);
        FakeMpvEngine &engine = *factory.mpvMade.first();

        // The same tick: neither event waits for the other's consequences.
        fire(*screen, engine, first);
        fire(*screen, engine, second);
        QTRY_COMPARE(finished.size(), 1);
        // One finished() has arrived by now; the extra 50 ms give the other event time to cause a
        // second one, or a second account check.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(checks, 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // An error is recorded even when it comes second, after another event has already moved
        // the screen on.
        QCOMPARE(screen->failed(), first == Event::Error || second == Event::Error);
    }

    void theTimeLimitCountsFromTheOpening()
    {
        FakeEngineFactory factory;
        factory.holdOpens = true;
        auto screen = makeScreen(factory, true);
        QSignalSpy finished(screen.get(), &IntroScreen::finished);
        // The view makes its picture when the screen starts, which must come before the video
        // is opened (libmpv gives a file opened without a picture none).
        bool openedBeforeStart = false;
        // Runs while startedChanged is being emitted, so it sees the log as it stands at that
        // moment: an open logged any earlier sets the flag.
        connect(screen.get(), &IntroScreen::startedChanged, this, [&] {
            openedBeforeStart = factory.log.contains(QStringLiteral("mpv open ") + kIntro);
        });
        QVERIFY(!screen->started());
        screen->start();
        QVERIFY(screen->started());
        QVERIFY(!openedBeforeStart);
        QTest::qWait(150); // three time limits while the server is slow
        QCOMPARE(finished.size(), 0);
        // The 50 ms limit begins to run only now and, with no other event fired, is what ends the
        // intro.
        factory.mpvMade.first()->finishOpens();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(factory.log.contains(QStringLiteral("mpv open ") + kIntro));
    }

    // The real libmpv engine without a core (the library could not start one) refuses the video
    // at once; the intro follows that refusal instead of its time limit.
    void anEngineThatCannotOpenLetsTheIntroMoveOnAtOnce()
    {
        class CorelessFactory : public EngineFactory
        {
        public:
            std::unique_ptr<PlaybackEngine> createOnDemandEngine() override
            {
                return std::make_unique<LibMpvEngine>(std::shared_ptr<MpvCore>());
            }
            std::unique_ptr<PlaybackEngine> createLiveEngine() override { return nullptr; }
        } factory;
        // Ten minutes is far longer than QTRY_COMPARE waits, so the test can't pass by way of the
        // time limit. The inner lambda captures nothing, so its coroutine doesn't depend on the
        // temporary closure.
        IntroScreen screen(
            kIntro, factory, [] { return []() -> QCoro::Task<bool> { co_return true; }(); },
            IntroScreen::Timings{std::chrono::minutes(10)});
        QSignalSpy finished(&screen, &IntroScreen::finished);
        screen.start();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(screen.failed());
    }

    void noVendorMeansNoIntro()
    {
        FakeEngineFactory factory;
        auto screen = makeScreen(factory, false, nullptr, QString());
        QSignalSpy finished(screen.get(), &IntroScreen::finished);
        // With no address to play, start() still leads to finished(), but no engine is made on the
        // way.
        screen->start();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(factory.mpvMade.isEmpty());
        QVERIFY(factory.log.isEmpty());
    }

    void skipStopsTheSoundAndClosingStopsItToo()
    {
        FakeEngineFactory factory;
        auto screen = makeScreen(factory, false);
        screen->start();
        screen->skip();
        QVERIFY(factory.log.contains(QStringLiteral("mpv stop")));
        // Cleared so that the "mpv stop" left by the skip can't satisfy the check after close().
        factory.log.clear();

        auto other = makeScreen(factory, false);
        QSignalSpy finished(other.get(), &IntroScreen::finished);
        other->start();
        other->close();
        QVERIFY(factory.log.contains(QStringLiteral("mpv stop")));
        // Twice the 50 ms limit, so a timer still running after close() would show up as a
        // finished().
        QTest::qWait(100);
        QCOMPARE(finished.size(), 0); // a closed screen opens nothing
    }

    // The account decides, not its expiry: a fresh store goes to the sign-in screen, an expired
    // account to the shell.
    void theSavedAccountDecides()
    {
        StateFixture state;
        AccountStore accounts(*state.store, *state.protector);
        FakeEngineFactory factory;
        // The closure holds `accounts` by reference, which is valid because each screen using it
        // is destroyed inside run(), before the store.
        const auto check = [&accounts]() -> QCoro::Task<bool> {
            QCoro::Task<std::optional<PanelAccount>> reading = accounts.loadSavedAccount();
            const std::optional<PanelAccount> account = co_await std::move(reading);
            co_return account.has_value();
        };
        // Each run makes a new screen that reads the store again, so the account saved between the
        // two runs is what changes the answer.
        const auto run = [&] {
            IntroScreen screen(kIntro, factory, check);
            QSignalSpy finished(&screen, &IntroScreen::finished);
            screen.start();
            screen.skip();
            // QTRY_COMPARE leaves its function with a bare return when it fails, which a lambda
            // returning bool can't contain; the inner void lambda takes it instead.
            [&] { QTRY_COMPARE(finished.size(), 1); }();
            return finished.first().first().toBool();
        };
        QCOMPARE(run(), false);

        PanelAccount expired;
        expired.serverUrl = QStringLiteral("http://panel.test");
        expired.username = QStringLiteral("ana");
        expired.password = QStringLiteral("secreto");
        // Status and date both say expired, yet the account can still be loaded, and that is all
        // `check` asks.
        expired.status = QStringLiteral("Expired");
        expired.expDate = QDateTime::currentDateTime().addDays(-30);
        QVERIFY(awaitTask(accounts.saveAccount(expired)));
        QCOMPARE(run(), true);
    }
};

QTEST_GUILESS_MAIN(TestIntroScreen)
#include "tst_introscreen.moc"
