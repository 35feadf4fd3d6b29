// velmora-demo-panel: a demo provider panel, vendor service and image services on 127.0.0.1, so
// the player can be tried without a subscription (user demo, password demo).

#include "DemoServer.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#endif

// Turns the command line into a running demo server and keeps it up until it is told to stop.
// Options are checked before the port is bound, so a bad one ends with exit code 2 and a failed
// bind with 1. Outside Windows the server runs on a second thread while the main thread waits for
// a signal; on Windows it runs on the main thread. Messages go to stderr, which leaves stdout to
// the address.
int main(int argc, char *argv[])
{
    // Pictures are drawn without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-demo-panel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Demo panel, vendor and image services on 127.0.0.1 (user demo, password demo)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption mediaOption(QStringLiteral("media"),
                                         QStringLiteral("Folder of the generated media."),
                                         QStringLiteral("DIR"), QStringLiteral(DEMO_MEDIA_DIR));
    // Each arg() call fills the lowest-numbered marker left: the kinds take %1, then the default
    // delay takes %2.
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Answer one kind of request badly, as real providers do; repeatable. KIND: "
                       "%1. MODE: slow[:SECONDS] (answer after that long, %2 by default), "
                       "error[:CODE] (that status, 500 by default), badjson (JSON cut off), html "
                       "(a web page instead), drop (close the connection halfway).")
            .arg(DemoFaults::kinds().join(QStringLiteral(", ")))
            .arg(DemoFaults::kSlowDefault.count()),
        QStringLiteral("KIND=MODE"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Serve a generated catalogue instead of the built-in one: \"provider\" "
                       "(%1 channels, %2 movies, %3 series) or a factor of that size (0.001).")
            .arg(ScaledCatalogue::providerSize.channels)
            .arg(ScaledCatalogue::providerSize.movies)
            .arg(ScaledCatalogue::providerSize.series),
        QStringLiteral("SIZE"));
    parser.addOption(portOption);
    parser.addOption(mediaOption);
    parser.addOption(faultOption);
    parser.addOption(scaleOption);
    // Ends the program itself on --help or an unknown option, so the code below sees only options
    // that were declared.
    parser.process(app);

    bool portOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    // Text that is not a number also converts to 0, which is a valid port here, so portOk is what
    // tells the two apart.
    if (!portOk || port < 0 || port > 65535) {
        std::fprintf(stderr, "velmora-demo-panel: --port takes a number from 0 to 65535\n");
        return 2;
    }

    DemoFaults faults;
    for (const QString &option : parser.values(faultOption)) {
        QString error;
        if (!faults.add(option, &error)) {
            std::fprintf(stderr, "velmora-demo-panel: %s\n", qPrintable(error));
            return 2;
        }
    }

#ifndef _WIN32
    // Signals are taken by the main thread alone, which then stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Done before the serving thread exists because a thread inherits its creator's mask. A signal
    // then stays pending for sigwait() instead of ending the process by its default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
#endif

    DemoServer server(parser.value(mediaOption), faults);
    std::optional<ScaledCatalogue::Size> scale;
    if (parser.isSet(scaleOption)) {
        scale = ScaledCatalogue::parse(parser.value(scaleOption));
        if (!scale) {
            std::fprintf(stderr, "velmora-demo-panel: --scale takes \"provider\" or a factor "
                                 "above 0 and up to 10\n");
            return 2;
        }
        server.setScale(*scale);
    }
    // Started after setScale(), so the time reported below covers bind() and the printing of the
    // address.
    QElapsedTimer started;
    started.start();
    QString error;
    if (!server.bind(port, &error)) {
        std::fprintf(stderr, "velmora-demo-panel: %s\n", qPrintable(error));
        return 1;
    }
    // The address alone on the first line: scripts read it.
    std::printf("%s\n", qPrintable(server.baseUrl()));
    // Stdout is block-buffered when it goes to a pipe; without the flush a script would wait for
    // an address that stays in the buffer.
    std::fflush(stdout);
    if (scale)
        std::fprintf(stderr,
                     "velmora-demo-panel: %d channels, %d movies, %d series generated in %lld ms\n",
                     scale->channels, scale->movies, scale->series, started.elapsed());
    for (const QString &fault : faults.describe())
        std::fprintf(stderr, "velmora-demo-panel: fault %s\n", qPrintable(fault));

#ifndef _WIN32
    std::thread serving([&server] { server.run(); });
    int received = 0;
    // Returns at once if a signal arrived before this point. The join after stop() is required:
    // destroying a thread that is still joinable terminates the program.
    sigwait(&signals, &received);
    server.stop();
    serving.join();
#else
    server.run();
#endif
    return 0;
}
