// Start-up of the real player, against a Qt Quick window that loads nothing, in the same run:
//
//   tests/support/run-in-xvfb build/ci/bin/bench_startup [ROUNDS]     (default 10)
//
//   window_first_frame_ms  process start to the minimal window's first frame
//   first_frame_ms         process start to the player's first frame (the intro)
//   ratio                  first_frame_ms / window_first_frame_ms (goal: at most 1.5)
//   window_libmpv_first_frame_ms
//                          the minimal window that loads libmpv before it shows: what the player
//                          cannot go below, since its window shows nothing before libmpv loaded
//   ratio_to_libmpv_window first_frame_ms / window_libmpv_first_frame_ms
//   shell_to_home_ms       the main shell on top to its home page filled from the demo panel
//                          (with a saved account; the intro before it and the loading bar's own
//                          pace after it are deliberate waits and are left out)
//   process_to_home_ms     process start to the same moment, the intro included
//
// Medians over the rounds, after one round that warms the disk cache and the graphics driver's
// shader cache (kept from round to round, as a user's is). The player runs with the trace on,
// which is where the moments come from; each run has an empty data folder with the demo account
// saved in it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using Moments = std::map<QString, double>;

// Runs `program` until every line in `marks` has been printed (or 60 s), the time of each from
// the start of the process.
Moments timeRun(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment, const QStringList &marks)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    Moments seen;
    QElapsedTimer clock;
    QEventLoop loop;
    QByteArray pending;
    QObject::connect(&process, &QProcess::readyRead, [&] {
        const double at = double(clock.nsecsElapsed()) / 1e6;
        pending += process.readAll();
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            for (const QString &mark : marks) {
                if (!seen.count(mark) && line.endsWith(mark))
                    seen[mark] = at;
            }
        }
        if (seen.size() == size_t(marks.size()))
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program, arguments);
    loop.exec();
    process.kill();
    process.waitForFinished();
    return seen;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString firstLineOf(QProcess &process)
{
    for (int i = 0; i < 100 && !process.canReadLine(); ++i)
        process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString bin = QCoreApplication::applicationDirPath();

    QProcess panel;
    panel.start(bin + QStringLiteral("/velmora-demo-panel"), {QStringLiteral("--port"), "0"});
    const QString base = firstLineOf(panel);
    if (base.isEmpty()) {
        std::fputs("the demo panel did not start\n", stderr);
        return 1;
    }

    // The cache folder is kept from round to round, as a user's is from start to start: the
    // graphics driver keeps its compiled shaders there.
    QTemporaryDir cache;
    QProcessEnvironment common = QProcessEnvironment::systemEnvironment();
    common.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());

    std::vector<double> windowFrames, mpvWindowFrames, playerFrames, shellToHome, processToHome;
    for (int round = 0; round <= rounds; ++round) {
        const Moments window = timeRun(bin + QStringLiteral("/bench_startup_window"), {}, common,
                                       {QStringLiteral("first frame")});
        const Moments mpvWindow =
            timeRun(bin + QStringLiteral("/bench_startup_window"), {QStringLiteral("--libmpv")},
                    common, {QStringLiteral("first frame")});

        QTemporaryDir data;
        QProcessEnvironment environment = common;
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            environment.insert(QString::fromLatin1(name), data.filePath(QString::fromLatin1(name)));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("velmora.trace.debug=true"));
        QProcess signIn;
        signIn.setProcessEnvironment(environment);
        signIn.start(bin + QStringLiteral("/velmora-demo-signin"), {base});
        signIn.waitForFinished();
        const Moments player =
            timeRun(bin + QStringLiteral("/velmora-player"),
                    {QStringLiteral("--vendor-endpoint"), base, QStringLiteral("--panel-server"),
                     base, QStringLiteral("--placeholder-image-endpoint"), base,
                     QStringLiteral("--image-proxy-endpoint"), base},
                    environment,
                    {QStringLiteral("first frame"), QStringLiteral("screen MainShell"),
                     QStringLiteral("shell lists set")});
        if (!window.count("first frame") || !mpvWindow.count("first frame") || player.size() != 3) {
            std::fprintf(stderr, "round %d: a run did not reach every moment\n", round);
            return 1;
        }
        if (round == 0)
            continue; // the disk cache warms up
        windowFrames.push_back(window.at("first frame"));
        mpvWindowFrames.push_back(mpvWindow.at("first frame"));
        playerFrames.push_back(player.at("first frame"));
        shellToHome.push_back(player.at("shell lists set") - player.at("screen MainShell"));
        processToHome.push_back(player.at("shell lists set"));
        std::fprintf(stderr,
                     "round %d: window %.0f ms, window with libmpv %.0f ms, player %.0f ms, shell "
                     "to home %.0f ms\n",
                     round, windowFrames.back(), mpvWindowFrames.back(), playerFrames.back(),
                     shellToHome.back());
    }
    panel.kill();
    panel.waitForFinished();

    const double window = median(windowFrames);
    const double first = median(playerFrames);
    std::printf("window_first_frame_ms %8.1f\n", window);
    std::printf("first_frame_ms        %8.1f\n", first);
    std::printf("ratio                 %8.2f\n", first / window);
    const double mpvWindow = median(mpvWindowFrames);
    std::printf("window_libmpv_first_frame_ms %8.1f\n", mpvWindow);
    std::printf("ratio_to_libmpv_window       %8.2f\n", first / mpvWindow);
    std::printf("shell_to_home_ms      %8.1f\n", median(shellToHome));
    std::printf("process_to_home_ms    %8.1f\n", median(processToHome));
    return 0;
}
