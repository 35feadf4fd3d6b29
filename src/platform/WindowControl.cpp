/*
 * Turns window requests into QWindow calls, each of which is skipped once the window is gone.
 * Title bar and always-on-top are window flags, written only when they differ from the current
 * ones. Full screen and maximised are window states, left only while they are set.
 */
#include "WindowControl.h"

#include <QScreen>

void QWindowControl::setFullScreen(bool on)
{
    if (!m_window)
        return;
    // Only the full-screen bit is cleared, so any other state set at that moment stays.
    if (on)
        m_window->showFullScreen();
    else if (m_window->windowStates() & Qt::WindowFullScreen)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowFullScreen);
}

void QWindowControl::setTitleBarVisible(bool visible)
{
    if (!m_window)
        return;
    Qt::WindowFlags flags = m_window->flags();
    if (visible) {
        flags &= ~Qt::FramelessWindowHint;
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (flags != m_window->flags())
        m_window->setFlags(flags);
    // Changing the frame may unmap the window on some platforms.
    if (!m_window->isVisible())
        m_window->show();
}

void QWindowControl::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void QWindowControl::unmaximize()
{
    // showNormal() would also end full screen or a minimised state, hence the test.
    if (m_window && (m_window->windowStates() & Qt::WindowMaximized))
        m_window->showNormal();
}

void QWindowControl::setAlwaysOnTop(bool on)
{
    if (!m_window)
        return;
    const Qt::WindowFlags flags = m_window->flags();
    const Qt::WindowFlags wanted =
        on ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint;
    if (wanted != flags) {
        m_window->setFlags(wanted);
        if (!m_window->isVisible())
            m_window->show();
    }
}

void QWindowControl::resize(QSize size)
{
    if (m_window)
        m_window->resize(size);
}

void QWindowControl::moveToBottomRight()
{
    if (!m_window || !m_window->screen())
        return;
    const QRect available = m_window->screen()->availableGeometry();
    const QSize size = m_window->size();
    // QRect::right() is left + width - 1, hence the + 1: with 1920 available from 0, right() is
    // 1919 and a 480-wide window lands at x = 1440, flush with the edge.
    m_window->setPosition(available.right() - size.width() + 1,
                          available.bottom() - size.height() + 1);
}
