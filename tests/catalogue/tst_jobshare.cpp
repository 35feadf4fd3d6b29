/*
 * Checks that JobShare spreads added jobs over the calling thread and a number of pool helpers
 * without losing or repeating one, and that destroying it stops the rest. Jobs are added first and
 * finish() is then called on the same thread.
 */
#include "catalogue/JobShare.h"

#include <QSet>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <vector>

class TestJobShare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the pool at four threads, so that the limit on helpers does not depend on the
    // machine's cores: asking for 8 may give 4 at most.
    void initTestCase() { QThreadPool::globalInstance()->setMaxThreadCount(4); }

    // Every job runs exactly once, on whichever thread takes it, and finish() returns after
    // the last one.
    void everyJobRunsOnce_data()
    {
        QTest::addColumn<int>("helpers");
        QTest::newRow("calling thread alone") << 0;
        QTest::newRow("one helper") << 1;
        QTest::newRow("as many as the pool has") << 8;
    }
    void everyJobRunsOnce()
    {
        QFETCH(int, helpers);
        constexpr int count = 20000;
        std::vector<std::atomic<int>> runs(count);
        std::mutex threadsMutex;
        QSet<QThread *> threads;
        {
            // Declared after the counters, the mutex and the set, the share is destroyed before
            // them, so its jobs never refer to dead objects.
            JobShare jobs(helpers);
            QVERIFY(jobs.helpers() <= std::min(helpers, 4));
            if (helpers == 0)
                QCOMPARE(jobs.helpers(), 0);
            for (int i = 0; i < count; ++i) {
                jobs.add([&, i] {
                    ++runs[size_t(i)];
                    const std::lock_guard lock(threadsMutex);
                    threads.insert(QThread::currentThread());
                });
            }
            jobs.finish();
            for (int i = 0; i < count; ++i)
                QCOMPARE(runs[size_t(i)].load(), 1);
            // The extra one is the calling thread, which takes jobs as well.
            QVERIFY(threads.size() <= jobs.helpers() + 1);
        }
    }

    // A share dropped with jobs still queued runs none of them after it is gone.
    void droppedShareRunsNothingMore()
    {
        std::atomic<int> runs = 0;
        {
            JobShare jobs(4);
            for (int i = 0; i < 1000; ++i)
                jobs.add([&runs] { ++runs; });
        }
        const int seen = runs.load();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(runs.load(), seen);
        QVERIFY(seen <= 1000);
    }
};

QTEST_GUILESS_MAIN(TestJobShare)
#include "tst_jobshare.moc"
