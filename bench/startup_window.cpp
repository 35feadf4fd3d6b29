// The reference for start-up: a Qt Quick window that loads nothing, drawn with the same graphics
// API as the player and shown maximised as the player's window is. Prints "first frame" when its
// first picture is on screen, then quits.
//
// With "--libmpv" it first loads libmpv, as the player must before its window shows anything:
// the part of the player's start-up that its order of steps makes unavoidable.
#include <QGuiApplication>
#include <QLibrary>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--libmpv"))) {
        // Kept loaded, resolved at once, as the player loads it.
        auto *mpv = new QLibrary(QStringLiteral("mpv"), 2);
        mpv->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!mpv->load()) {
            std::fprintf(stderr, "%s\n", qPrintable(mpv->errorString()));
            return 1;
        }
    }
    QQuickWindow window;
    window.resize(1280, 720);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::fputs("first frame\n", stderr);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    window.showMaximized();
    return QGuiApplication::exec();
}
