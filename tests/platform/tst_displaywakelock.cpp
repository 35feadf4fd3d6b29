/*
 * Drives DisplayWakeLock through a recording callback, to pin when it is called and with which
 * value for a given count.
 */
#include "platform/DisplayWakeLock.h"

#include <QTest>
#include <vector>

class TestDisplayWakeLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sharedCountDecidesEachCall()
    {
        std::vector<bool> calls;
        DisplayWakeLock lock([&](bool keepAwake) { calls.push_back(keepAwake); });

        lock.acquire(); // first surface plays
        lock.acquire(); // second surface plays
        lock.release(); // one stops: still one playing
        QCOMPARE(lock.count(), 1);
        lock.release(); // none left
        QCOMPARE(lock.count(), 0);
        // The counts 1, 2 and 1 report true and 0 reports false, so a repeated value is passed on
        // too.
        QCOMPARE(calls, (std::vector<bool>{true, true, true, false}));
    }

    void releaseWithoutAcquireDoesNothing()
    {
        int callCount = 0;
        DisplayWakeLock lock([&](bool) { ++callCount; });
        lock.release();
        QCOMPARE(lock.count(), 0);
        QCOMPARE(callCount, 0);
        lock.acquire();
        lock.release();
        lock.release();
        QCOMPARE(lock.count(), 0);
        // Only the matched pair called back; the extra release left the count at 0.
        QCOMPARE(callCount, 2);
    }
};

QTEST_GUILESS_MAIN(TestDisplayWakeLock)
#include "tst_displaywakelock.moc"
