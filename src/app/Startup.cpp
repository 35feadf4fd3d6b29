#include "Startup.h"

#include "AppContext.h"
#include "AppSettings.h"
#include "platform/DiagnosticLog.h"
#include "platform/MemoryPolicy.h"
#include "platform/WindowManager.h"
#include "player/MpvLibrary.h"
#include "player/VlcBridge.h"
#include "screens/components/EmbeddedFonts.h"
#include "screens/components/ImageNetworkFactory.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <clocale>

namespace {

// The fonts are embedded by the interface kit, which draws with them.
void loadFonts()
{
    EmbeddedFonts::ensureLoaded();
    QGuiApplication::setFont(QFont(EmbeddedFonts::textFamily()));
}

} // namespace

int runPlayer(int argc, char **argv)
{
    DiagnosticLog::install();
    MemoryPolicy::apply();

    // 1. The toolkit. The libmpv picture is drawn with OpenGL, so the scene graph must use it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationName(QStringLiteral("VelmoraPlayer"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("VelMora Player"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // libmpv refuses to create a core under a locale whose decimal mark is not ".".
    std::setlocale(LC_NUMERIC, "C");

    const QString programFolder = QCoreApplication::applicationDirPath();
    const LoadedSettings loaded = AppSettings::load(
        QCoreApplication::arguments(), QDir(programFolder).filePath(AppSettings::iniFileName()));
    if (!loaded.settings) {
        qCCritical(lcApp).noquote() << loaded.error;
        return 2;
    }

    // 2. libmpv, before anything is drawn.
    const MpvLibrary::LoadResult mpv = MpvLibrary::load();
    if (!mpv.ok) {
        qCCritical(lcMpv).noquote() << MpvLibrary::explanation(mpv);
        return 3;
    }

    // 3. The libVLC bridge from the program's own folder, with its event port.
    QString bridgeError;
    if (!VlcBridge::load(programFolder, &bridgeError)) {
        qCCritical(lcVlc).noquote() << bridgeError;
        return 4;
    }

    // 4. Window management.
    WindowManager windows;

    // 6. The interface: title, theme and first page come from Main.qml.
    loadFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    AppContext context(*loaded.settings);
    ImageNetworkFactory imageNetwork;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&imageNetwork);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [&windows, &context](QObject *root, const QUrl &) {
            auto *window = qobject_cast<QQuickWindow *>(root);
            if (!window) {
                qCCritical(lcUi) << "the main window could not be created";
                QCoreApplication::exit(5);
                return;
            }
            context.window().setWindow(window);
            // 5. Prepared alongside the interface; nothing waits for it.
            windows.prepareWindow(window);
            // 7. The intro, then the shell when an account is saved.
            context.openFirstScreen();
        },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/Main.qml")));
    return QGuiApplication::exec();
}
