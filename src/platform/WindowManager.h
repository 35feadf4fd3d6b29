#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QQuickWindow;
class QScreen;

// Prepares the one desktop window: normal title bar, restored size 1280x720 centred on the
// display under the pointer, transparent background, listed in the taskbar, then shown maximised
// with the keyboard focus.
class WindowManager : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize restoredSize{1280, 720};

    explicit WindowManager(QObject *parent = nullptr);

    // Starts the preparation on the next turn of the event loop and returns at once.
    void prepareWindow(QQuickWindow *window);

    // The display under the pointer, else the primary one.
    static QScreen *screenUnderPointer();
    // A rectangle of the given size centred in the available area.
    static QRect centredIn(const QRect &available, QSize size);

Q_SIGNALS:
    void windowPrepared();
    void preparationFailed(const QString &step);

private:
    void runPreparation();

    QPointer<QQuickWindow> m_window;
};
