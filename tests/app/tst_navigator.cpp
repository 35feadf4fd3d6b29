/*
 * Drives a Navigator through pushing, going back, closing and replacing screens, using a screen
 * that counts the calls it receives. The navigator takes ownership at each push, so the tests keep
 * QPointer guards, which turn null when a screen is deleted. Closing happens at once, while
 * deletion and the resumption of a waiting coroutine may need the event loop; this is why some
 * checks are immediate and others retry.
 */
#include "app/Navigator.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

// The test sets takesBack to choose the answer to a back action; the counters show whether the
// navigator called the screen, and how many times.
class TestScreen : public Screen
{
    Q_OBJECT
public:
    bool takesBack = false;
    int backs = 0;
    int closes = 0;

    bool handleBack() override
    {
        ++backs;
        return takesBack;
    }
    void close() override { ++closes; }
};

// The tests only compare this address with what the pushed signal carries; no QML engine is
// created here to load it.
const QUrl kView(QStringLiteral("qrc:/test/View.qml"));

// Pushes `screen` and waits for it to close; `*done` tells when it resumed.
QCoro::Task<> pushAndMark(Navigator *navigator, std::unique_ptr<Screen> screen, bool *done)
{
    // The push takes place inside this call, before the coroutine suspends, so the caller sees the
    // new depth as soon as pushAndMark returns. The navigator and the flag are raw pointers and
    // must outlive the wait.
    QCoro::Task<> closed = navigator->pushAndWait(std::move(screen), kView);
    co_await std::move(closed);
    *done = true;
}

// Pushes a new screen and hands back a guard on it.
QPointer<TestScreen> pushScreen(Navigator &navigator)
{
    auto screen = std::make_unique<TestScreen>();
    // The guard has to be taken before the move, which leaves the unique_ptr empty.
    QPointer<TestScreen> guard = screen.get();
    navigator.push(std::move(screen), kView);
    return guard;
}

// Runs pending deleteLater() calls now, for any receiver, so that a test can tell a screen that is
// kept alive from one whose deletion is merely still queued.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pushAndWaitResumesWhenTheScreenAsksToClose()
    {
        Navigator navigator;
        QSignalSpy pushed(&navigator, &Navigator::pushed);
        QSignalSpy popped(&navigator, &Navigator::popped);
        const QPointer<TestScreen> base = pushScreen(navigator);

        auto screen = std::make_unique<TestScreen>();
        const QPointer<TestScreen> top = screen.get();
        bool done = false;
        QCoro::Task<> waiting = pushAndMark(&navigator, std::move(screen), &done);
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.top(), top.data());
        QCOMPARE(pushed.size(), 2);
        QCOMPARE(pushed.last().at(0).toUrl(), kView);
        QVERIFY(!done);

        // The screen is closed while the signal is being emitted, hence the direct check of
        // closes; the waiting coroutine may resume later, hence the retry on done.
        Q_EMIT top->closeRequested();
        QCOMPARE(top->closes, 1);
        QTRY_VERIFY(done);
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.top(), base.data());
        QCOMPARE(popped.size(), 1);
        QCOMPARE(base->closes, 0);
        // Without a view the closed screen goes once the event is over.
        QTRY_VERIFY(!top);
    }

    // The back action goes to the top screen first; the navigator closes it only when it
    // declines, and never closes the last one.
    void backIsOfferedToTheTopScreenFirst_data()
    {
        QTest::addColumn<bool>("takesBack");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("depthAfter");
        // With two screens a declined back closes the top one and still counts as handled. With
        // one screen it is reported as not handled, so the depth stays at 1.
        QTest::newRow("the screen takes it") << true << 2 << true << 2;
        QTest::newRow("the screen declines: it closes") << false << 2 << true << 1;
        QTest::newRow("the last screen declines: it stays") << false << 1 << false << 1;
        QTest::newRow("the last screen takes it") << true << 1 << true << 1;
    }

    void backIsOfferedToTheTopScreenFirst()
    {
        QFETCH(bool, takesBack);
        QFETCH(int, depth);
        QFETCH(bool, handled);
        QFETCH(int, depthAfter);
        Navigator navigator;
        QPointer<TestScreen> top;
        // Each round overwrites the guard, so it ends on the screen pushed last. The depth must be
        // at least 1, or the guard would be null when it is used below.
        for (int i = 0; i < depth; ++i)
            top = pushScreen(navigator);
        top->takesBack = takesBack;

        QCOMPARE(navigator.back(), handled);
        QCOMPARE(top->backs, 1);
        QCOMPARE(navigator.depth(), depthAfter);
        // Going from depth 2 to 1 means one close; an unchanged depth means none. The guard can
        // still be read after a close because the screen is not deleted before control returns to
        // the event loop.
        QCOMPARE(top->closes, depthAfter < depth ? 1 : 0);
    }

    void replaceAllClosesEveryScreenAndResumesItsWaiters()
    {
        Navigator navigator;
        const QPointer<TestScreen> base = pushScreen(navigator);
        auto screen = std::make_unique<TestScreen>();
        const QPointer<TestScreen> top = screen.get();
        bool done = false;
        QCoro::Task<> waiting = pushAndMark(&navigator, std::move(screen), &done);

        // The spy is created after the two pushes and before the replacement, which must be
        // announced by one signal however many screens it removes.
        QSignalSpy replaced(&navigator, &Navigator::replacedAll);
        auto fresh = std::make_unique<TestScreen>();
        const QPointer<TestScreen> only = fresh.get();
        navigator.replaceAll(std::move(fresh), kView);
        QCOMPARE(base->closes, 1);
        QCOMPARE(top->closes, 1);
        QTRY_VERIFY(done);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.top(), only.data());
        QCOMPARE(only->closes, 0);
        QVERIFY(!base && !top);
    }

    void closingAScreenClosesTheScreensAboveIt()
    {
        Navigator navigator;
        const QPointer<TestScreen> a = pushScreen(navigator);
        const QPointer<TestScreen> b = pushScreen(navigator);
        const QPointer<TestScreen> c = pushScreen(navigator);
        QSignalSpy popped(&navigator, &Navigator::popped);

        // This screen was never pushed and lives on the stack, so the navigator must leave both it
        // and the three real screens alone.
        TestScreen stranger;
        navigator.close(&stranger);
        QCOMPARE(navigator.depth(), 3);

        // Closing the middle screen takes c with it: depth 3 becomes 1 and popped is emitted
        // twice, while a is untouched.
        Q_EMIT b->closeRequested();
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(popped.size(), 2);
        QCOMPARE(b->closes, 1);
        QCOMPARE(c->closes, 1);
        QCOMPARE(a->closes, 0);
        // Closed screens no longer reach the navigator.
        Q_EMIT c->closeRequested();
        QCOMPARE(navigator.depth(), 1);
    }

    // A closed screen outlives its view's last frame: it goes with its view, not before.
    void aScreenGoesWithItsView()
    {
        Navigator navigator;
        const QPointer<TestScreen> screen = pushScreen(navigator);
        auto *view = new QQuickItem;
        navigator.viewCreated(screen, view);

        navigator.close(screen);
        // If close() had already queued the deletion, it would be carried out here and the guard
        // would be null on the next check.
        processDeferredDeletes();
        QVERIFY(screen);
        QCOMPARE(screen->closes, 1);

        delete view;
        processDeferredDeletes();
        QVERIFY(!screen);
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
