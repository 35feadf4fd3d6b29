// Renders every piece of the interface kit in its states into gallery-*.png, so the look can be
// checked by eye. Runs on a real display (Xvfb in the build) because the kit's shadows and
// rounded pictures need the OpenGL scene graph:
//
//     tests/support/run-in-xvfb build/<dir>/bin/velmora-gallery build/<dir>
#include "GalleryArt.h"
#include "GalleryImageServer.h"
#include "screens/kit/Artwork.h"
#include "screens/kit/EmbeddedFonts.h"

#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <clocale>
#include <cstdio>

// Shows each scene of the interface kit in a window and saves what it looks like as a PNG. Setup
// comes first: fonts, a loopback server filled with painted pictures, the QML engine and the kit's
// image endpoints. Each scene then gets its own window on the shared engine, is given time to
// settle and is grabbed. Everything here shares one thread, so waiting is done by running the
// event loop, which also lets the picture server answer. A scene that fails does not stop the
// others but makes the exit code 1.
Q_IMPORT_QML_PLUGIN(Velmora_KitPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ShellPlugin)

namespace {

// The name is used for the output file and for --scene; the file is the QML source. Scenes may
// share a file and differ in properties, as the three messages do.
struct Scene
{
    QString name;
    QString file;
    QVariantMap properties;
};

// Runs the event loop instead of sleeping, so animations, rendering and the picture server carry
// on meanwhile.
void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition before the clock, so one that already holds returns at once whatever the
// timeout. It looks again about every 20 ms and can overrun the limit by about one such step.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        spin(20);
    }
    return true;
}

// Expects a contract from the scene's root item: a "ready" property that turns true, optionally a
// prepare() method to call first, and optionally "settleTime" in milliseconds in place of 900.
// Returns false when the QML does not load, the scene does not get ready or the picture cannot be
// written; a window that never becomes active only earns a warning.
bool render(QQmlEngine &engine, const Scene &scene, const QString &folder)
{
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(0x0F, 0x0F, 0x0F));
    // Has to come before setSource(), which creates the root item with these values.
    view.setInitialProperties(scene.properties);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/Gallery/%1.qml").arg(scene.file)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return false;
    }
    view.resize(1280, 720);
    view.show();
    view.requestActivate();
    // The pointer rests outside the window, so only the states the scene sets are highlighted.
    QCursor::setPos(view.screen(), view.screen()->geometry().bottomRight());
    if (!waitFor([&] { return view.isExposed() && view.isActive(); }, 5000))
        std::fprintf(stderr, "%s: window not active, focus states may be missing\n",
                     qPrintable(scene.name));
    QQuickItem *root = view.rootObject();
    // Called after the wait for the window, so a scene that moves focus does it in an active one.
    // The lookup avoids a warning for scenes without the method.
    if (root->metaObject()->indexOfMethod("prepare()") >= 0)
        QMetaObject::invokeMethod(root, "prepare");
    // A root without a "ready" property reads as false, so it fails here after 20 seconds.
    if (!waitFor([&] { return root->property("ready").toBool(); }, 20000)) {
        std::fprintf(stderr, "%s: did not settle\n", qPrintable(scene.name));
        return false;
    }
    // Let focus, scale and opening animations finish (and a highlighted title start moving).
    spin(root->property("settleTime").isValid() ? root->property("settleTime").toInt() : 900);
    const QImage shot = view.grabWindow();
    const QString path = QDir(folder).filePath(QStringLiteral("gallery-%1.png").arg(scene.name));
    if (shot.isNull() || !shot.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Takes effect only if it is set before the first Qt Quick window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // On Unix the application object adopts the user's locale, so this has to follow it. It keeps
    // the decimal point a dot in C number functions, where a Spanish locale would use a comma.
    std::setlocale(LC_NUMERIC, "C");
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    EmbeddedFonts::ensureLoaded();
    QGuiApplication::setFont(QFont(EmbeddedFonts::textFamily()));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the interface kit into PNG files."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Where gallery-*.png go (default: here)."));
    QCommandLineOption only(QStringLiteral("scene"), QStringLiteral("Render only this scene."),
                            QStringLiteral("name"));
    parser.addOption(only);
    parser.process(app);
    const QString folder = parser.positionalArguments().value(0, QDir::currentPath());
    QDir().mkpath(folder);

    // Declared before the engine, so it is destroyed after it and outlives whatever the engine
    // still has loading.
    GalleryImageServer server;
    if (!server.start()) {
        std::fprintf(stderr, "no loopback port for the pictures\n");
        return 1;
    }
    const QStringList captions = {QStringLiteral("Noche de tormenta"),
                                  QStringLiteral("El último viaje"),
                                  QStringLiteral("Bosque"),
                                  QStringLiteral("Fuego"),
                                  QStringLiteral("Marea alta"),
                                  QStringLiteral("Oro")};
    // The index serves as both the variant and the number in the path: caption 2 becomes
    // /art/poster-2.png, painted with variant 2.
    for (int i = 0; i < captions.size(); ++i) {
        server.addPicture("/art/poster-" + QByteArray::number(i) + ".png",
                          GalleryArt::poster(i, captions.at(i)));
        server.addPicture("/art/backdrop-" + QByteArray::number(i) + ".png",
                          GalleryArt::backdrop(i));
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The kit's types are registered when it is first imported.
    QQmlComponent importer(&engine);
    importer.setData("import QtQml\nimport Velmora.Kit\nQtObject {}", QUrl());
    // Only the import matters. The object created belongs to the caller, so it is deleted at once;
    // the registered types stay.
    delete importer.create();
    // Nothing answers as the proxy, so cards without a picture end on their placeholder.
    const int artworkType = qmlTypeId("Velmora.Kit", 1, 0, "Artwork");
    // The engine owns the singleton, so it is not deleted here. The scenes use this same instance
    // because they run on this engine.
    auto *artwork = engine.singletonInstance<Artwork *>(artworkType);
    if (!artwork) {
        std::fprintf(stderr, "the kit's Artwork type is missing\n");
        return 1;
    }
    // Set before any scene is loaded. No picture was added under either path, so the server
    // answers both with 404.
    artwork->setImageProxyEndpoint(server.baseUrl() + QStringLiteral("/proxy"));
    artwork->setPlaceholderImageEndpoint(server.baseUrl() + QStringLiteral("/placeholder"));

    const QVariantMap art{{QStringLiteral("artBase"), server.baseUrl() + QStringLiteral("/art")}};
    // Adds the picture address to a scene's own properties. It works on a copy, and "artBase" from
    // here would replace one given by the scene.
    auto with = [&art](QVariantMap extra) {
        for (auto it = art.cbegin(); it != art.cend(); ++it)
            extra.insert(it.key(), it.value());
        return extra;
    };
    const QList<Scene> scenes = {
        {QStringLiteral("theme"), QStringLiteral("SceneTheme"), {}},
        {QStringLiteral("posters"), QStringLiteral("ScenePosters"), art},
        {QStringLiteral("slides"), QStringLiteral("SceneSlides"), art},
        {QStringLiteral("dialog"), QStringLiteral("SceneDialog"), art},
        {QStringLiteral("dialog-warning"), QStringLiteral("SceneWarning"), art},
        {QStringLiteral("bottom-panel"), QStringLiteral("SceneBottomPanel"), art},
        {QStringLiteral("shell-rail"), QStringLiteral("SceneShellRail"), art},
        {QStringLiteral("shell-loading"), QStringLiteral("SceneShellLoading"), art},
        {QStringLiteral("message-notice"), QStringLiteral("SceneMessage"),
         with({{QStringLiteral("variant"), 0},
               {QStringLiteral("text"), QStringLiteral("Historial limpiado correctamente.")}})},
        {QStringLiteral("message-failure"), QStringLiteral("SceneMessage"),
         with({{QStringLiteral("variant"), 1},
               {QStringLiteral("text"),
                QStringLiteral("Credenciales incorrectas o cuenta expirada.")}})},
        {QStringLiteral("message-announcement"), QStringLiteral("SceneMessage"),
         with({{QStringLiteral("variant"), 2},
               {QStringLiteral("text"),
                QStringLiteral("Este fin de semana: estrenos en 4K y la final en directo.")}})},
    };

    int failures = 0;
    for (const Scene &scene : scenes) {
        // Without --scene nothing is skipped; with it the name must match exactly, including case.
        if (parser.isSet(only) && parser.value(only) != scene.name)
            continue;
        if (!render(engine, scene, folder))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
