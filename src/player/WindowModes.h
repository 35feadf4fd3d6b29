#pragma once

#include <QSize>

class WindowControl;

// The player's window: normal (maximised, with its title bar), full screen, or picture in
// picture (a small frameless window in the corner, above the others). Every move back to the
// normal window, and the player's close, goes through one restore, so whatever a mode changed is
// undone the same way. Without a window (benchmarks) only the mode is kept.
class WindowModes
{
public:
    enum class Mode
    {
        Normal,
        FullScreen,
        PictureInPicture
    };

    static constexpr QSize kPictureInPictureSize{400, 225};

    explicit WindowModes(WindowControl *window);

    Mode mode() const { return m_mode; }
    bool fullScreen() const { return m_mode == Mode::FullScreen; }
    bool pictureInPicture() const { return m_mode == Mode::PictureInPicture; }

    // Moves to `next` from whatever mode the window is in; nothing when it is there already.
    void switchTo(Mode next);
    // Back to the normal window whatever was changed, as the player goes away.
    void restore();

private:
    void enterFullScreen();
    void enterPictureInPicture();

    WindowControl *m_window;
    Mode m_mode = Mode::Normal;
};
