// The reference for start-up: a Qt Quick window that loads nothing, drawn with the same graphics
// API as the player and shown maximised as the player's window is. Prints "first frame" when its
// first picture is on screen, then quits.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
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
