#include "Startup.h"

#include "AppContext.h"
#include "AppSettings.h"
#include "Routes.h"
#include "UiTrace.h"
#include "platform/DiagnosticLog.h"
#include "platform/MemoryPolicy.h"
#include "platform/ProductInfo.h"
#include "platform/WindowManager.h"
#include "player/MpvLibrary.h"
#include "player/VlcBridge.h"
#include "screens/kit/EmbeddedFonts.h"
#include "screens/kit/ImageNetworkFactory.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <clocale>
#include <cstdio>

namespace {

constexpr const char *kHelp =
    "Uso: velmora-player [opciones]\n"
    "\n"
    "  --vendor-endpoint URL             servicio del proveedor (arranque, intro, logotipo)\n"
    "  --panel-server URL                panel probado al iniciar sesión (se puede repetir)\n"
    "  --placeholder-image-endpoint URL  imágenes de reemplazo para carátulas que faltan\n"
    "  --image-proxy-endpoint URL        proxy de imágenes para carátulas que fallan\n"
    "  -v, --version                     muestra la versión\n"
    "  -h, --help                        muestra esta ayuda\n"
    "\n"
    "Los mismos ajustes se leen de velmora-player.ini junto al ejecutable.\n";

// The fonts are embedded by the interface kit, which draws with them.
void loadFonts()
{
    EmbeddedFonts::ensureLoaded();
    QGuiApplication::setFont(QFont(EmbeddedFonts::textFamily()));
}

} // namespace

int runPlayer(int argc, char **argv)
{
    // Answered before the toolkit starts, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--version" || argument == "-v") {
            std::printf("%s %s\n", qPrintable(ProductInfo::title()),
                        qPrintable(ProductInfo::version()));
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }

    DiagnosticLog::install();
    MemoryPolicy::apply();

    // The libmpv picture is drawn with OpenGL, so the scene graph must use it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationName(QStringLiteral("VelmoraPlayer"));
    QGuiApplication::setApplicationDisplayName(ProductInfo::title());
    // Wayland desktops find the installed entry, and so the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora-player"));
    QGuiApplication::setApplicationVersion(ProductInfo::version());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // libmpv refuses to create a core under a locale whose decimal mark is not ".".
    std::setlocale(LC_NUMERIC, "C");

    // A copy of the log a user can send, beside the store.
    DiagnosticLog::installFile(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("logs")));

    const QString programFolder = QCoreApplication::applicationDirPath();
    const LoadedSettings loaded = AppSettings::load(
        QCoreApplication::arguments(), QDir(programFolder).filePath(AppSettings::iniFileName()));
    if (!loaded.settings) {
        qCCritical(lcApp).noquote() << loaded.error;
        return 2;
    }

    // Loading libmpv (with the decoders it brings) is start-up's longest step of its own, so it
    // runs while the interface loads; the window is shown only once it has succeeded.
    QFuture<MpvLibrary::LoadResult> mpvLoading = QtConcurrent::run(&MpvLibrary::load);

    WindowManager windows;

    // Title, theme and first page come from Main.qml.
    loadFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    AppContext context(*loaded.settings);
    Routes routes(context);
    ImageNetworkFactory imageNetwork;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&imageNetwork);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [&windows, &context, &routes, &mpvLoading, &programFolder](QObject *root, const QUrl &) {
            auto *window = qobject_cast<QQuickWindow *>(root);
            if (!window) {
                qCCritical(lcUi) << "the main window could not be created";
                QCoreApplication::exit(5);
                return;
            }
            const MpvLibrary::LoadResult mpv = mpvLoading.result();
            if (!mpv.ok) {
                qCCritical(lcMpv).noquote() << MpvLibrary::explanation(mpv);
                QCoreApplication::exit(3);
                return;
            }
            // The libVLC bridge from the program's own folder, with its event port.
            QString bridgeError;
            if (!VlcBridge::load(programFolder, &bridgeError)) {
                qCCritical(lcVlc).noquote() << bridgeError;
                QCoreApplication::exit(4);
                return;
            }
            context.window().setWindow(window);
            if (UiTrace::enabled())
                new UiTrace(window, *context.navigator(), *context.messages(), window);
            // Prepared alongside the interface; nothing waits for it.
            windows.prepareWindow(window);
            // The intro, then the shell when an account is saved.
            routes.openFirstScreen();
        },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/Main.qml")));
    const int exitCode = QGuiApplication::exec();
    mpvLoading.waitForFinished();
    return exitCode;
}
