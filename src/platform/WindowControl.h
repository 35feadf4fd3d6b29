#pragma once

#include <QPointer>
#include <QSize>
#include <QWindow>

// The window operations the player screen makes: full screen, title bar, maximise, always on
// top, and the small corner window. Tests substitute a recorder.
class WindowControl
{
public:
    virtual ~WindowControl() = default;
    virtual void setFullScreen(bool on) = 0;
    virtual void setTitleBarVisible(bool visible) = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void resize(QSize size) = 0;
    virtual void moveToBottomRight() = 0;
};

// The operations on a real window.
class QWindowControl : public WindowControl
{
public:
    explicit QWindowControl(QWindow *window)
        : m_window(window)
    {}
    void setWindow(QWindow *window) { m_window = window; }
    QWindow *window() const { return m_window; }

    void setFullScreen(bool on) override;
    void setTitleBarVisible(bool visible) override;
    void maximize() override;
    void unmaximize() override;
    void setAlwaysOnTop(bool on) override;
    void resize(QSize size) override;
    void moveToBottomRight() override;

private:
    QPointer<QWindow> m_window;
};
