// velmora-player-harness: the player screen alone, on any URL.
//   --url URL            what to play
//   --live               play it as a live channel (libVLC)
//   --item-title TEXT    the title shown in the overlay (Qt keeps -name and -title for itself)
//   --serve-media DIR    serve DIR on loopback first (files under /media/, the live loop of
//                        DIR/live.ts under /live/); "{base}" in --url is replaced by its address
//   --screenshot FILE    once playing, write the window to FILE and quit
//   --silent             silent audio outputs (machines without a sound card)
#include "MediaServer.h"
#include "app/Navigator.h"
#include "platform/DiagnosticLog.h"
#include "platform/WindowControl.h"
#include "player/EngineFactory.h"
#include "player/MpvLibrary.h"
#include "player/MpvNames.h"
#include "player/PlayerScreen.h"
#include "player/VlcBridge.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <clocale>
#include <memory>

Q_IMPORT_QML_PLUGIN(Velmora_AppPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)

int main(int argc, char **argv)
{
    DiagnosticLog::install();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    const QCommandLineOption url(QStringLiteral("url"), QStringLiteral("What to play."),
                                 QStringLiteral("url"));
    const QCommandLineOption live(QStringLiteral("live"),
                                  QStringLiteral("Play it as a live channel."));
    const QCommandLineOption title(QStringLiteral("item-title"), QStringLiteral("The title shown."),
                                   QStringLiteral("text"), QStringLiteral("Prueba"));
    const QCommandLineOption serve(QStringLiteral("serve-media"), QStringLiteral("Serve a folder."),
                                   QStringLiteral("dir"));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Write a picture and quit."),
                                  QStringLiteral("file"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Silent audio outputs."));
    parser.addOptions({url, live, title, serve, shot, silent});
    parser.addHelpOption();
    parser.process(app);

    if (!MpvLibrary::load().ok) {
        qCritical() << "libmpv could not be loaded";
        return 2;
    }
    QString error;
    if (!VlcBridge::load(QCoreApplication::applicationDirPath(), &error)) {
        qCritical().noquote() << error;
        return 2;
    }

    std::unique_ptr<MediaServer> server;
    QString address = parser.value(url);
    if (parser.isSet(serve)) {
        const QString folder = parser.value(serve);
        server = std::make_unique<MediaServer>(folder, folder + QStringLiteral("/live.ts"), 6.0);
        address.replace(QStringLiteral("{base}"), server->baseUrl());
    }

    const bool isLive = parser.isSet(live);
    const ContentItem item(isLive ? QStringLiteral("live_1") : QStringLiteral("vod_1"),
                           parser.value(title), {}, address,
                           isLive ? QStringLiteral("live") : QStringLiteral("movie"));
    NativeEngineFactory::TestOptions options;
    if (parser.isSet(silent)) {
        options.mpv = {{MpvNames::kAudioOutput, QStringLiteral("null")}};
        options.vlc = {QStringLiteral("--aout=adummy")};
    }
    NativeEngineFactory factory(options);
    QWindowControl windowControl(nullptr);
    // The player is opened as in the application: through a navigator, onto the window's stack.
    Navigator navigator;
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("navigator"), QVariant::fromValue(&navigator)}});
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora.App

ApplicationWindow {
    id: root
    required property Navigator navigator
    width: 1280
    height: 720
    visible: true
    color: "black"
    title: "VelMora Player"
    ScreenStack {
        anchors.fill: parent
        navigator: root.navigator
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 3;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    windowControl.setWindow(window);

    PlayerScreen::Timings timings;
    // The overlay stays up for the picture.
    if (parser.isSet(shot))
        timings.hideDelay = std::chrono::minutes(10);
    auto owned =
        std::make_unique<PlayerScreen>(item, QStringLiteral("harness"), QList<ContentItem>{item}, 0,
                                       PlayerScreen::Services{}, &factory, &windowControl, timings);
    PlayerScreen &screen = *owned;
    screen.restartHideTimer();
    QObject::connect(&screen, &PlayerScreen::closeRequested, &app, &QCoreApplication::quit);
    navigator.push(std::move(owned),
                   QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Player/PlayerScreenView.qml")));

    // Playback starts after the first frame, as in the player.
    QObject::connect(window, &QQuickWindow::frameSwapped, &screen, &PlayerScreen::startPlayback,
                     Qt::SingleShotConnection);

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        auto *poll = new QTimer(&app);
        int waited = 0;
        QObject::connect(poll, &QTimer::timeout, &app, [&, poll]() mutable {
            waited += 250;
            // Playing, a picture up for a moment, or given up after 30 seconds.
            const bool ready = !screen.loading() && waited >= 3000;
            if (!ready && waited < 30000)
                return;
            poll->stop();
            const bool saved = window->grabWindow().save(file);
            qInfo().noquote() << (saved ? "wrote" : "could not write") << file
                              << (ready ? "" : "(still loading)");
            screen.close();
            QCoreApplication::exit(saved && ready ? 0 : 1);
        });
        poll->start(250);
    }
    return QGuiApplication::exec();
}
