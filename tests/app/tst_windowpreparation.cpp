// Runs on a real X server with a window manager: the window ends maximised whatever state it
// came up in, and un-maximising it gives back 1280x720 centred in the available area.
#include "platform/WindowManager.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestWindowPreparation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsMaximisedWithCentredRestoredBounds_data()
    {
        QTest::addColumn<int>("initialState");
        QTest::newRow("normal") << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
    }
    void endsMaximisedWithCentredRestoredBounds()
    {
        QFETCH(int, initialState);
        QQuickWindow window;
        window.setGeometry(10, 10, 300, 200);
        if (initialState == Qt::WindowNoState) {
            // A window without title bar must get its buttons back.
            window.setFlags(Qt::Window | Qt::FramelessWindowHint);
        } else {
            if (initialState == Qt::WindowMaximized)
                window.showMaximized();
            else if (initialState == Qt::WindowFullScreen)
                window.showFullScreen();
            else
                window.showMinimized();
            if (initialState != Qt::WindowMinimized) {
                QTRY_VERIFY_WITH_TIMEOUT(window.windowStates() & Qt::WindowStates(initialState),
                                         5000);
            }
        }

        WindowManager manager;
        QSignalSpy prepared(&manager, &WindowManager::windowPrepared);
        manager.prepareWindow(&window);
        QVERIFY(prepared.wait(5000));

        const QRect available = WindowManager::screenUnderPointer()->availableGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(window.windowStates(), Qt::WindowStates(Qt::WindowMaximized),
                                  5000);
        QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry().width() >= available.width() - 2, 5000);
        QVERIFY(!(window.flags() & Qt::FramelessWindowHint));
        QVERIFY(window.flags() & Qt::WindowMinMaxButtonsHint);
        QCOMPARE(window.color(), QColor(Qt::transparent));

        window.showNormal();
        const QRect expected = WindowManager::centredIn(available, QSize(1280, 720));
        QTRY_COMPARE_WITH_TIMEOUT(window.geometry().size(), QSize(1280, 720), 5000);
        // The frame may shift the client area by its decorations; the window stays centred.
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(window.frameGeometry().center().x() - expected.center().x()) <= 8, 5000);
        QVERIFY2(qAbs(window.frameGeometry().center().y() - expected.center().y()) <= 16,
                 qPrintable(QStringLiteral("frame %1,%2 expected centre %3,%4")
                                .arg(window.frameGeometry().center().x())
                                .arg(window.frameGeometry().center().y())
                                .arg(expected.center().x())
                                .arg(expected.center().y())));
    }

    void centredInTheAvailableArea()
    {
        QCOMPARE(WindowManager::centredIn(QRect(0, 0, 1920, 1040), QSize(1280, 720)),
                 QRect(320, 160, 1280, 720));
        // A second display to the right, with a taskbar on its left side.
        QCOMPARE(WindowManager::centredIn(QRect(1980, 0, 1860, 1080), QSize(1280, 720)),
                 QRect(2270, 180, 1280, 720));
    }
};

QTEST_MAIN(TestWindowPreparation)
#include "tst_windowpreparation.moc"
