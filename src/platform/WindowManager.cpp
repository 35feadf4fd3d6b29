#include "WindowManager.h"

#include "DiagnosticLog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

WindowManager::WindowManager(QObject *parent)
    : QObject(parent)
{}

void WindowManager::prepareWindow(QQuickWindow *window)
{
    m_window = window;
    QTimer::singleShot(0, this, &WindowManager::runPreparation);
}

QScreen *WindowManager::screenUnderPointer()
{
    if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QRect WindowManager::centredIn(const QRect &available, QSize size)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(available.center());
    return rect;
}

void WindowManager::runPreparation()
{
    QQuickWindow *window = m_window;
    const auto fail = [this](const QString &step) {
        qCWarning(lcPlatform) << "window preparation stopped at" << step;
        Q_EMIT preparationFailed(step);
    };
    if (!window)
        return fail(QStringLiteral("window gone"));

    // The native window must exist before its state can be changed.
    window->create();
    if (!window->handle())
        return fail(QStringLiteral("native window"));

    // Normal title bar with the minimise, maximise and close buttons.
    Qt::WindowFlags flags = window->flags();
    flags &= ~(Qt::FramelessWindowHint | Qt::Tool | Qt::SplashScreen | Qt::Popup |
               Qt::WindowStaysOnTopHint);
    flags |= Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    window->setFlags(flags);

    // Leave full screen, maximised or minimised so the restored bounds can be set.
    if (window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        window->setWindowStates(Qt::WindowNoState);

    // Restored size, centred on the display under the pointer.
    QScreen *screen = screenUnderPointer();
    if (!screen)
        return fail(QStringLiteral("no display"));
    window->setScreen(screen);
    window->setGeometry(centredIn(screen->availableGeometry(), restoredSize));

    // Transparent background; a top-level window without tool flags is in the taskbar.
    window->setColor(Qt::transparent);

    // Show maximised and focused.
    window->showMaximized();
    window->raise();
    window->requestActivate();
    Q_EMIT windowPrepared();
}
