/*
 * Switches the player's window between its modes. switchTo() first undoes what the old mode set
 * and the next does not, then applies the next one; the two enter functions use m_window unchecked
 * and rely on its null test there.
 */
#include "WindowModes.h"

#include "platform/WindowControl.h"

#include <utility>

WindowModes::WindowModes(WindowControl *window)
    : m_window(window)
{}

void WindowModes::switchTo(Mode next)
{
    if (next == m_mode)
        return;
    const Mode previous = std::exchange(m_mode, next);
    if (!m_window)
        return;
    switch (next) {
    case Mode::Normal:
        restore();
        break;
    case Mode::FullScreen:
        // The corner window stays above the others only while it is one.
        if (previous == Mode::PictureInPicture)
            m_window->setAlwaysOnTop(false);
        enterFullScreen();
        break;
    case Mode::PictureInPicture:
        if (previous == Mode::FullScreen)
            m_window->setFullScreen(false);
        enterPictureInPicture();
        break;
    }
}

void WindowModes::restore()
{
    // Set here too, because restore() can also be called directly, without switchTo().
    m_mode = Mode::Normal;
    if (!m_window)
        return;
    m_window->setFullScreen(false);
    m_window->setTitleBarVisible(true);
    m_window->setAlwaysOnTop(false);
    m_window->maximize();
}

void WindowModes::enterFullScreen()
{
    m_window->setTitleBarVisible(false);
    m_window->setFullScreen(true);
}

void WindowModes::enterPictureInPicture()
{
    m_window->unmaximize();
    m_window->setTitleBarVisible(false);
    m_window->setAlwaysOnTop(true);
    // Resized before it is moved, since the corner position depends on the size.
    m_window->resize(kPictureInPictureSize);
    m_window->moveToBottomRight();
}
