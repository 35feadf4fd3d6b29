#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <chrono>

class MainShell;
class Messages;
class Navigator;
class PlayerScreen;
class QQuickWindow;

// Tells a run driven from outside (keys sent to the real program) what the screen shows: the
// accessible name of every control that takes the focus and whether it is ticked, each screen
// that comes on top, what the player plays and from where, every time the UI thread ran late by
// more than a frame, each text of the message bar, and for the main shell: when a load swaps in its
// lists, what it holds once its loading view goes, and where its account information stands.
// Everything goes to the "velmora.trace" category; made only when that category is on.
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
    void playerChanged();
    void messageShown();
    void followShell(MainShell *shell);
    void shellChanged();
    void catalogueSet();
    void accountChanged();
    void tick();

    QQuickWindow *m_window;
    Navigator &m_navigator;
    QPointer<PlayerScreen> m_player;
    QMetaObject::Connection m_playerState;
    QMetaObject::Connection m_playerPosition;
    QPointer<QQuickItem> m_lastFocus;
    Messages &m_messages;
    QPointer<MainShell> m_shell;
    QList<QMetaObject::Connection> m_shellConnections;
    QString m_lastPlayer;
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    std::chrono::nanoseconds m_cpuAtTick{};
};
