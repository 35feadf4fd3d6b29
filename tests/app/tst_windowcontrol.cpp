// The player's window operations on a real X server with a window manager: the small corner
// window and the way back to a maximised window with its title bar.
#include "platform/WindowControl.h"
#include "platform/WindowManager.h"

#include <QQuickWindow>
#include <QScreen>
#include <QTest>

class TestWindowControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pictureInPictureAndBack()
    {
        QQuickWindow window;
        window.showMaximized();
        // The window manager applies window states in its own time, so size, position and state
        // are waited for instead of being read once.
        QTRY_VERIFY_WITH_TIMEOUT(window.windowStates() & Qt::WindowMaximized, 5000);
        QWindowControl control(&window);

        // The steps of entering the small window, in order.
        control.unmaximize();
        // The order matters: a maximised window's size belongs to the window manager, so it is
        // un-maximised first, and it is resized before the move because the corner position
        // depends on the size.
        control.setTitleBarVisible(false);
        control.setAlwaysOnTop(true);
        control.resize(QSize(400, 225));
        control.moveToBottomRight();
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(400, 225), 5000);
        const QRect available = window.screen()->availableGeometry();
        // Both corners are inclusive. In an available area of 1920x1040 at the origin, the 400x225
        // window starts at 1520,815 and ends at 1919,1039.
        QTRY_COMPARE_WITH_TIMEOUT(window.geometry().bottomRight(), available.bottomRight(), 5000);
        QVERIFY(window.flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.flags() & Qt::FramelessWindowHint);
        QVERIFY(window.isVisible());

        // And back.
        control.setAlwaysOnTop(false);
        control.setTitleBarVisible(true);
        control.maximize();
        QTRY_VERIFY_WITH_TIMEOUT(window.windowStates() & Qt::WindowMaximized, 5000);
        // One mask covers both flags, so either one left behind fails the check.
        QVERIFY(!(window.flags() & (Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)));
        QTRY_VERIFY_WITH_TIMEOUT(window.width() >= available.width() - 2, 5000);
    }

    void fullScreenAndBack()
    {
        QQuickWindow window;
        window.showMaximized();
        QWindowControl control(&window);
        control.setTitleBarVisible(false);
        control.setFullScreen(true);
        QTRY_VERIFY_WITH_TIMEOUT(window.windowStates() & Qt::WindowFullScreen, 5000);
        control.setFullScreen(false);
        control.setTitleBarVisible(true);
        control.maximize();
        // Leaving full screen and becoming maximised are separate changes, so each gets its own
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(!(window.windowStates() & Qt::WindowFullScreen), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(window.windowStates() & Qt::WindowMaximized, 5000);
    }
};

QTEST_MAIN(TestWindowControl)
#include "tst_windowcontrol.moc"
