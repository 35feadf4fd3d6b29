// Starts the real executable and checks that start-up stops, before any window exists, when
// libmpv or the libVLC bridge cannot be loaded.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The defaults describe a player that did not start or did not end by itself. Check finished
// before exitCode, because the initial -1 would also pass a test for a non-zero code.
struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    QString log;
};

// Runs the player offscreen; a player that gets past start-up is stopped once `stopAfter`
// appears in its log.
Outcome runPlayer(const QString &program, const QProcessEnvironment &env,
                  const QString &stopAfter = QString())
{
    // The player's two output channels are merged into one log. A program that does not start
    // within 10 seconds gives the default outcome with an empty log.
    QProcess process;
    process.setProgram(program);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    Outcome outcome;
    if (!process.waitForStarted(10000))
        return outcome;
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 100 ms, for 30 seconds at most, and reads the output between them, so the
    // marker is noticed while the player is still running.
    while (clock.elapsed() < 30000) {
        if (process.waitForFinished(100)) {
            // A crash also ends the loop but leaves finished false, so it cannot pass for an
            // orderly stop.
            outcome.finished = process.exitStatus() == QProcess::NormalExit;
            outcome.exitCode = process.exitCode();
            break;
        }
        outcome.log += QString::fromLocal8Bit(process.readAll());
        // The search covers the whole log collected so far, so a marker split over two reads is
        // still found.
        if (!stopAfter.isEmpty() && outcome.log.contains(stopAfter))
            break;
    }
    // Output that arrived after the last read, typically the final message before the exit, would
    // be lost without this second read.
    outcome.log += QString::fromLocal8Bit(process.readAll());
    // Reached with a running process after the marker was seen or the time ran out. Such a player
    // is killed, and finished stays false.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    return outcome;
}

// The library named by the build macro is preloaded into the player alone, not into this test
// program. The inserted value replaces any LD_PRELOAD inherited from the surroundings.
QProcessEnvironment baseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HIDE_LIBMPV_PATH));
    return env;
}

// Used both as the text at which a successful player is stopped and as the proof of how far
// start-up came.
const QString kBridgeLoaded = QStringLiteral("libVLC bridge loaded");

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutLibmpvStopsBeforeAnyWindow_data()
    {
        QTest::addColumn<QString>("libraryPath");
        QTest::newRow("variable unset") << QString();
        QTest::newRow("variable names no library") << QStringLiteral("/nonexistent/libmpv.so.2");
    }
    void withoutLibmpvStopsBeforeAnyWindow()
    {
        QFETCH(QString, libraryPath);
        QProcessEnvironment env = baseEnvironment();
        // The variable may be set in the environment that runs the tests, so it is removed first;
        // otherwise the row for the unset variable would depend on the machine.
        env.remove(QStringLiteral("LIBMPV_LIBRARY_PATH"));
        if (!libraryPath.isEmpty())
            env.insert(QStringLiteral("LIBMPV_LIBRARY_PATH"), libraryPath);

        const Outcome outcome = runPlayer(QStringLiteral(PLAYER_PATH), env);
        QVERIFY2(outcome.finished, qPrintable(outcome.log));
        QVERIFY(outcome.exitCode != 0);
        // The explanation names every attempt and both remedies.
        QVERIFY2(outcome.log.contains(QStringLiteral("libmpv could not be loaded")),
                 qPrintable(outcome.log));
        QVERIFY(outcome.log.contains(QStringLiteral("libmpv.so.2:")));
        QVERIFY(outcome.log.contains(QStringLiteral("libmpv.so.1:")));
        QVERIFY(outcome.log.contains(QStringLiteral("LIBMPV_LIBRARY_PATH")));
        QVERIFY(outcome.log.contains(QStringLiteral("apt-get install libmpv2")));
        if (!libraryPath.isEmpty())
            QVERIFY(outcome.log.contains(libraryPath));
        // Nothing after libmpv ran.
        QVERIFY(!outcome.log.contains(kBridgeLoaded));
    }

    void libraryPathVariableIsTriedFirst()
    {
        const QString realLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/libmpv.so.2");
        if (!QFile::exists(realLibrary))
            QSKIP("libmpv is not at the Debian path");
        // The same preload as in the failing cases is active, so a successful load here has to
        // come through the path in the variable.
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("LIBMPV_LIBRARY_PATH"), realLibrary);
        // This player gets past the libraries and would keep running, so it is stopped at the
        // marker. Its exit code says nothing and is not checked.
        const Outcome outcome = runPlayer(QStringLiteral(PLAYER_PATH), env, kBridgeLoaded);
        QVERIFY2(outcome.log.contains(QStringLiteral("libmpv loaded from ") + realLibrary),
                 qPrintable(outcome.log));
        QVERIFY(outcome.log.contains(kBridgeLoaded));
    }

    void withoutBridgeStopsBeforeAnyWindow()
    {
        // The executable alone in a folder: the bridge is not beside it.
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("velmora-player"));
        // QFile::copy carries the permissions over, so the copy can be started like the built
        // program.
        QVERIFY(QFile::copy(QStringLiteral(PLAYER_PATH), program));
        // Starts from the plain system environment, without the preload of baseEnvironment(),
        // because libmpv has to load before the bridge is tried.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("LIBMPV_LIBRARY_PATH"));

        const Outcome outcome = runPlayer(program, env);
        QVERIFY2(outcome.finished, qPrintable(outcome.log));
        QVERIFY(outcome.exitCode != 0);
        QVERIFY2(outcome.log.contains(QStringLiteral("libmpv loaded from")),
                 qPrintable(outcome.log));
        QVERIFY(outcome.log.contains(QStringLiteral("libVLC bridge could not be loaded")));
        QVERIFY(outcome.log.contains(folder.path()));
    }

    void versionAndHelpNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--version") << "--version"
                                   << "VelMora Player 1.0.0";
        QTest::newRow("-v") << "-v"
                            << "VelMora Player 1.0.0";
        QTest::newRow("--help") << "--help"
                                << "--panel-server URL";
    }
    void versionAndHelpNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display variable and no platform choice left, a player that tried to open a
        // window system before answering would fail, and the exit code would show it.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(PLAYER_PATH), {option});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        // Reads standard output alone, so text printed to the error channel would not satisfy the
        // check.
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(out.contains(expected), qPrintable(out));
    }

    void theLogAlsoGoesToTheDataFolder()
    {
        QTemporaryDir data;
        QProcessEnvironment env = baseEnvironment();
        // Sends the data folder to a temporary place, which keeps the user's own log out of the
        // test. No stop text is passed, since the player ends by itself when libmpv fails to load.
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        const Outcome outcome = runPlayer(QStringLiteral(PLAYER_PATH), env);
        QVERIFY(outcome.finished);
        QFile file(data.filePath(QStringLiteral("Velmora/VelmoraPlayer/logs/velmora.log")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("[velmora.mpv]")));
    }

    void invalidSettingStopsWithItsName()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The value has no scheme and must be refused. The last check of this test shows that
        // settings are examined before libmpv is loaded.
        process.start(QStringLiteral(PLAYER_PATH),
                      {QStringLiteral("--image-proxy-endpoint"), QStringLiteral("wsrv.nl")});
        QVERIFY(process.waitForFinished(20000));
        const QString log = QString::fromLocal8Bit(process.readAll());
        QVERIFY(process.exitCode() != 0);
        QVERIFY2(log.contains(QStringLiteral("imageProxyEndpoint")), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("libmpv loaded")));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
