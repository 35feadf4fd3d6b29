/*
 * Runs PreferencesStore on real files in a temporary folder. Values go in through its asynchronous
 * calls, which awaitTask() drives to their end, and are then checked through a second store on the
 * same path or by parsing the file's bytes directly. A store has to be opened before it takes
 * writes, and leaving the inner block of a test destroys it, which stands for the end of a run.
 * The tests also cover broken files, failed writes, locks on keys and a separate writer process
 * that is killed while it works.
 */
#include "AwaitTask.h"
#include "state/PreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <csignal>
#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as empty, so the tests that parse the result first check that
// parse() gave a value.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // QVERIFY returns from this helper only: the test is marked as failed, but its next lines
    // still run.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class TestPreferencesStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Without an argument this is the store file itself; other names give its neighbours, such as
    // temporary files and copies kept aside.
    QString path(const QString &name = QStringLiteral("preferences.json")) const
    {
        return m_dir.filePath(name);
    }

private Q_SLOTS:
    void init()
    {
        // The folder lives as long as the test object, so files kept aside by one data row would
        // otherwise still be there for the next, which expects the same names.
        QDir folder(m_dir.path());
        // Folders need their own branch because a test may leave one at the store's path, and
        // QFile::remove() does not delete folders.
        for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFileInfo(folder.filePath(entry)).isDir()
                ? QDir(folder.filePath(entry)).removeRecursively()
                : QFile::remove(folder.filePath(entry));
    }

    void valuesKeepTheirTypesAcrossRuns()
    {
        {
            PreferencesStore store(path());
            QVERIFY(awaitTask(store.open()));
            QVERIFY(store.allKeys().isEmpty());
            // Text that looks like a flag: it must come back as text, not as a boolean.
            QVERIFY(awaitTask(store.writeText(QStringLiteral("text"), QStringLiteral("true"))));
            QVERIFY(awaitTask(store.writeFlag(QStringLiteral("flag"), true)));
            // The second item looks like JSON but must stay one plain string, not become a nested
            // object.
            QVERIFY(awaitTask(store.writeTextList(
                QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("{\"b\":1}")})));
            // A saved empty list is a value of its own: the read below must give an empty list,
            // not the "no value" of a missing key.
            QVERIFY(awaitTask(store.writeTextList(QStringLiteral("empty"), {})));
            QVERIFY(awaitTask(store.writeText(QStringLiteral("gone"), QStringLiteral("x"))));
            QVERIFY(awaitTask(store.removeKey(QStringLiteral("gone"))));
        }
        // The first store is destroyed by now, so everything read from here on comes from the
        // file.
        PreferencesStore store(path());
        QVERIFY(awaitTask(store.open()));
        QCOMPARE(store.readText(QStringLiteral("text")), QStringLiteral("true"));
        QCOMPARE(store.readFlag(QStringLiteral("flag")), true);
        QCOMPARE(store.readTextList(QStringLiteral("list")),
                 QStringList({QStringLiteral("a"), QStringLiteral("{\"b\":1}")}));
        QCOMPARE(store.readTextList(QStringLiteral("empty")), QStringList());
        QVERIFY(!store.contains(QStringLiteral("gone")));
        // A read of another type is no value, though the key is there.
        QCOMPARE(store.readTextList(QStringLiteral("text")), std::nullopt);
        QCOMPARE(store.readText(QStringLiteral("flag")), std::nullopt);
        QVERIFY(store.contains(QStringLiteral("text")));
        // Only the user can read the file: it holds the saved account.
        struct stat info
        {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &info), 0);
        // The mask drops the file type bits of st_mode and leaves the permissions: read and write
        // for the owner, nothing for group and others.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void valuesOfUnknownTypesAreKept()
    {
        // A number, an object and a list that is not all text have no typed read here, yet they
        // have to survive a rewrite of the file.
        writeFile(path(), "{\"format\":\"velmora-preferences\",\"version\":1,\"values\":"
                          "{\"n\":42,\"o\":{\"x\":[1]},\"mixed\":[\"a\",1],\"t\":\"kept\"}}");
        {
            PreferencesStore store(path());
            QVERIFY(awaitTask(store.open()));
            QCOMPARE(store.readText(QStringLiteral("n")), std::nullopt);
            QCOMPARE(store.readTextList(QStringLiteral("mixed")), std::nullopt);
            // Changing one key writes the other values out again too, so those the store cannot
            // interpret must be carried along.
            QVERIFY(awaitTask(store.writeText(QStringLiteral("t"), QStringLiteral("new"))));
        }
        const auto values = PreferencesStore::parse(readFile(path()));
        QVERIFY(values);
        // Such values are held as raw QJsonValue. std::get throws when another type is held, so a
        // changed type fails the test as well.
        QCOMPARE(std::get<QJsonValue>(values->value(QStringLiteral("n"))), QJsonValue(42));
        QCOMPARE(std::get<QJsonValue>(values->value(QStringLiteral("mixed"))).toArray().size(), 2);
        QVERIFY(std::get<QJsonValue>(values->value(QStringLiteral("o"))).isObject());
        QCOMPARE(std::get<QString>(values->value(QStringLiteral("t"))), QStringLiteral("new"));
    }

    void callersShareOneLoad()
    {
        writeFile(path(),
                  PreferencesStore::serialize({{QStringLiteral("k"), QStringLiteral("v")}}));
        PreferencesStore store(path());
        bool firstDone = false;
        // Named: a coroutine lambda must outlive its coroutine.
        auto firstCaller = [&]() -> QCoro::Task<bool> {
            // open() may suspend here, so firstDone turns true only once the load has ended and
            // this coroutine has resumed.
            const bool ok = co_await store.open();
            firstDone = true;
            co_return ok;
        };
        // A QCoro task starts at once and runs to its first suspension, so the load is already
        // under way when this returns.
        auto first = firstCaller();
        // The load runs on the disk worker: the second caller arrives while it is running.
        QVERIFY(!firstDone);
        auto second = store.open();
        // A value written meanwhile would be lost if a second load replaced memory afterwards.
        QVERIFY(awaitTask(std::move(first)));
        // Written between the ends of the two open() calls: k2 exists only in this store's state,
        // not in what the load read.
        QVERIFY(awaitTask(store.writeText(QStringLiteral("k2"), QStringLiteral("v2"))));
        QVERIFY(awaitTask(std::move(second)));
        // Opening an open store succeeds and must not load again either.
        QVERIFY(awaitTask(store.open()));
        QCOMPARE(store.readText(QStringLiteral("k")), QStringLiteral("v"));
        QCOMPARE(store.readText(QStringLiteral("k2")), QStringLiteral("v2"));
    }

    void failedLoadIsReportedAndRetried()
    {
        // A folder where the file should be cannot be read as the store.
        QVERIFY(QDir().mkpath(path()));
        PreferencesStore store(path());
        QVERIFY(!awaitTask(store.open()));
        QVERIFY(!store.isOpen());
        QVERIFY(!store.lastError().isEmpty());
        // Before it is open nothing is changed or written.
        QVERIFY(!awaitTask(store.writeText(QStringLiteral("k"), QStringLiteral("v"))));
        QVERIFY(!store.contains(QStringLiteral("k")));

        QVERIFY(QDir(path()).removeRecursively());
        writeFile(path(), PreferencesStore::serialize({{QStringLiteral("k"), true}}));
        // The same object is used again: a failed open() is not final, and the next call reads the
        // file anew.
        QVERIFY(awaitTask(store.open()));
        QCOMPARE(store.readFlag(QStringLiteral("k")), true);
    }

    void unparsableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("torn JSON")
            << QByteArray("{\"format\":\"velmora-preferences\",\"values\":{\"a");
        // An existing file without content counts as damaged, unlike a missing file, which simply
        // gives a new store.
        QTest::newRow("empty file") << QByteArray();
        // Valid JSON is not enough: the format name is absent and "values" is a list instead of an
        // object.
        QTest::newRow("not our format") << QByteArray("{\"values\":[1,2]}");
        // The length is passed because the leading zero byte would otherwise end the string at
        // once: three escaped bytes and seven letters make 10.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10garbage", 10);
    }

    void unparsableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        writeFile(path(), content);
        // A fixed clock makes the name of the copy predictable: 1 March 2025, 13:45:07 gives the
        // suffix 20250301-134507.
        const QDateTime now(QDate(2025, 3, 1), QTime(13, 45, 7), Qt::UTC);
        {
            PreferencesStore store(path(), [now] { return now; });
            // A damaged file does not block the user: opening succeeds with no values, and the old
            // bytes are kept under another name.
            QVERIFY(awaitTask(store.open()));
            QVERIFY(store.allKeys().isEmpty());
            // This creates a new file at the usual path; the copy checked below must still hold
            // the old bytes.
            QVERIFY(awaitTask(store.writeText(QStringLiteral("k"), QStringLiteral("v"))));
        }
        const QString aside = path(QStringLiteral("preferences.json.corrupt-20250301-134507"));
        QCOMPARE(readFile(aside), content);
        PreferencesStore again(path());
        QVERIFY(awaitTask(again.open()));
        QCOMPARE(again.readText(QStringLiteral("k")), QStringLiteral("v"));

        // A second bad file in the same second does not replace the first one kept aside.
        writeFile(path(), "again bad");
        PreferencesStore third(path(), [now] { return now; });
        QVERIFY(awaitTask(third.open()));
        QCOMPARE(readFile(aside), content);
        // The first name is taken, so the second copy gets "-2" added.
        QCOMPARE(readFile(aside + QStringLiteral("-2")), QByteArray("again bad"));
    }

    void failedWriteIsReportedAndCarriedByTheNext()
    {
        const QString blocked = m_dir.filePath(QStringLiteral("sub/preferences.json"));
        PreferencesStore store(blocked);
        // Neither the folder nor the file exists yet, which is a normal first start and not an
        // error.
        QVERIFY(awaitTask(store.open()));
        // The folder cannot be created while a file holds its name.
        writeFile(m_dir.filePath(QStringLiteral("sub")), "x");
        QVERIFY(!awaitTask(store.writeText(QStringLiteral("a"), QStringLiteral("1"))));
        // False means "not on disk": the value still counts in memory and waits for a later write.
        QCOMPARE(store.readText(QStringLiteral("a")), QStringLiteral("1"));

        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("sub"))));
        QVERIFY(awaitTask(store.writeText(QStringLiteral("b"), QStringLiteral("2"))));
        const auto values = PreferencesStore::parse(readFile(blocked));
        QVERIFY(values);
        // Only "b" was written after the obstacle was gone, but a write saves the whole state, so
        // "a" reaches the disk with it.
        QCOMPARE(values->size(), 2);
    }

    void burstOfWritesEndsInTheLastState()
    {
        PreferencesStore store(path());
        QVERIFY(awaitTask(store.open()));
        // Started together, without waiting: later writes join the next file replacement.
        std::vector<QCoro::Task<bool>> writes;
        // Each call starts running at once, so memory takes the values 0 to 49 in order before any
        // of them is awaited.
        for (int i = 0; i < 50; ++i)
            writes.push_back(store.writeText(QStringLiteral("k"), QString::number(i)));
        writes.push_back(store.writeFlag(QStringLiteral("f"), true));
        // Every caller must hear of success, also those whose value was replaced by a later one
        // before it reached the disk.
        for (auto &write : writes)
            QVERIFY(awaitTask(std::move(write)));
        const auto values = PreferencesStore::parse(readFile(path()));
        QVERIFY(values);
        QCOMPARE(std::get<QString>(values->value(QStringLiteral("k"))), QStringLiteral("49"));
        QCOMPARE(std::get<bool>(values->value(QStringLiteral("f"))), true);
        // A temporary file left here would mean a replacement that was started and never finished
        // or cleaned up.
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty());
    }

    void pendingChangesArePersistedWhenTheStoreCloses()
    {
        {
            PreferencesStore store(path());
            QVERIFY(awaitTask(store.open()));
            // setText() is not awaited and its outcome is not looked at, so these 20 changes may
            // still be pending when the block ends; destroying the store has to save them.
            for (int i = 0; i < 20; ++i)
                store.setText(QStringLiteral("k") + QString::number(i), QStringLiteral("v"));
        }
        PreferencesStore store(path());
        QVERIFY(awaitTask(store.open()));
        QCOMPARE(store.allKeys().size(), 20);
    }

    void staleTemporaryFilesAreRemoved()
    {
        // The two files differ only in name ending and age, so age alone must decide which one
        // goes.
        const QString stale = path(QStringLiteral("preferences.json.tmp-dead"));
        const QString young = path(QStringLiteral("preferences.json.tmp-busy"));
        writeFile(stale, "half");
        writeFile(young, "half");
        QFile old(stale);
        QVERIFY(old.open(QIODevice::ReadWrite));
        // Set back by a day, which is old enough to count as left over from a run that ended
        // early.
        QVERIFY(old.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        old.close();
        PreferencesStore store(path());
        QVERIFY(awaitTask(store.open()));
        QVERIFY(!QFile::exists(stale));
        // A fresh temporary file may belong to a write still in progress, so it has to stay.
        QVERIFY(QFile::exists(young));
    }

    void keyLocksServeInOrder()
    {
        PreferencesStore store(path());
        QVERIFY(awaitTask(store.open()));
        QStringList order;
        // Name and key are taken by value because a coroutine keeps its own copies, while
        // references to the temporaries passed below would dangle after the first suspension. The
        // lambda itself must outlive the three tasks.
        auto step = [&](QString name, QString key) -> QCoro::Task<bool> {
            // The lock is a local of the coroutine, so it is released when the coroutine ends,
            // after the "-" entry has been added.
            auto lock = co_await store.lockKey(key);
            order.append(name + QStringLiteral("+"));
            co_await store.writeText(key, name); // holds the key across a disk wait
            order.append(name + QStringLiteral("-"));
            co_return true;
        };
        // "a" takes the key and stops at its disk wait; "b" then stops at the lock, and "c" goes
        // straight on. The list so far is a+, c+.
        auto a = step(QStringLiteral("a"), QStringLiteral("k"));
        auto b = step(QStringLiteral("b"), QStringLiteral("k"));
        auto c = step(QStringLiteral("c"), QStringLiteral("other"));
        QVERIFY(awaitTask(std::move(a)));
        QVERIFY(awaitTask(std::move(b)));
        QVERIFY(awaitTask(std::move(c)));
        // "b" waited for "a" to finish; "c", on another key, did not wait for either.
        QVERIFY(order.indexOf(QStringLiteral("a-")) < order.indexOf(QStringLiteral("b+")));
        QVERIFY(order.indexOf(QStringLiteral("c+")) < order.indexOf(QStringLiteral("a-")));
        // The last holder of the key wrote last, so its value stands.
        QCOMPARE(store.readText(QStringLiteral("k")), QStringLiteral("b"));
    }

    // A writer killed at random moments: the file always loads, and holds every write the
    // writer saw complete.
    void killedWriterLosesNoCompletedWrite()
    {
        // Kept across all runs: a later run must not lose what an earlier one completed.
        QSet<QString> completed;
        const QString writer =
            QCoreApplication::applicationDirPath() + QStringLiteral("/state_crash_writer");
        auto *random = QRandomGenerator::global();
        for (int run = 0; run < 12; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            // Each run gets its own prefix, r0 to r11, so the writer can tell its keys from those
            // of earlier runs.
            child.start(writer, {path(), QStringLiteral("r") + QString::number(run)});
            QVERIFY2(child.waitForStarted(5000), qPrintable(child.errorString()));
            // The first output shows that the writer is at work; a kill before that would test
            // nothing.
            QVERIFY(child.waitForReadyRead(10000));
            // The upper bound is exclusive, so the kill comes 5 to 249 ms later, at a different
            // point of the writing each time.
            QTest::qWait(int(random->bounded(5, 250)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(5000));
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                // The writer reports a key only after its write completed, and mid(5) cuts off
                // "done " to leave the key.
                if (line.startsWith("done "))
                    completed.insert(QString::fromLatin1(line.mid(5)));
                // A line that starts this way is the writer's own report of an error, which would
                // make the run meaningless.
                QVERIFY2(!line.startsWith("failed") && !line.startsWith("open"), line.constData());
            }

            // The bytes are parsed directly: opening a store would move a damaged file aside and
            // succeed, hiding the very damage looked for.
            const auto values = PreferencesStore::parse(readFile(path()));
            QVERIFY2(values, "the store file does not parse after a kill");
            for (const QString &key : std::as_const(completed)) {
                QVERIFY2(values->contains(key), qPrintable(key));
                // The writer saves a flag beside each key, and both must be there once the key was
                // reported.
                QVERIFY2(values->contains(key + QStringLiteral("_flag")), qPrintable(key));
            }
            // get_if gives null when the value is of another type, which the next check turns into
            // a failure.
            const auto bulk = std::get_if<QStringList>(&*values->find(QStringLiteral("bulk")));
            QVERIFY(bulk && bulk->size() == 400);
        }
        // More than one completed write per run on average, so the checks above had keys to look
        // for.
        QVERIFY(completed.size() > 12);
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferencesstore.moc"
