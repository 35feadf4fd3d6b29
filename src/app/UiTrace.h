#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <chrono>

class Messages;
class Navigator;
class QQuickWindow;

// Tells a run driven from outside (keys sent to the real program) what the screen shows: the
// accessible name of every control that takes the focus and whether it is ticked, each screen
// that comes on top, every time the UI thread ran late by more than a frame, and each text of the
// message bar. Screens write their own lines (what the player plays, what the shell holds) to the
// same "velmora.trace" category; this is made only when that category is on.
class UiTrace : public QObject
{
    Q_OBJECT
public:
    UiTrace(QQuickWindow *window, Navigator &navigator, Messages &messages,
            QObject *parent = nullptr);

    static bool enabled();
    // The name a screen reader would say for `item`: its own, else its nearest named ancestor's.
    static QString accessibleNameOf(QQuickItem *item);

private:
    void focusChanged();
    void topChanged();
    void messageShown();
    void tick();

    QQuickWindow *m_window;
    Navigator &m_navigator;
    QPointer<QQuickItem> m_lastFocus;
    Messages &m_messages;
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    std::chrono::nanoseconds m_cpuAtTick{};
};
