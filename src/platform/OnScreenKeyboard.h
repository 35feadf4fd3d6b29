#pragma once

#include <QGuiApplication>
#include <QInputMethod>

// The platform's on-screen keyboard, as a screen asks for it: shown on request, whether it
// covers part of the window now, and whether the platform has one at all. Tests substitute their
// own.
class OnScreenKeyboard
{
public:
    virtual ~OnScreenKeyboard() = default;
    virtual void show() = 0;
    virtual bool isVisible() const = 0;
    // Whether typing goes through an on-screen keyboard here: asked right after show(), it tells
    // a desktop, whose platform never shows one, from a device that does.
    virtual bool inUse() const { return isVisible(); }
};

// Qt's input method: the system keyboard where the platform has one, nothing elsewhere.
class QtOnScreenKeyboard : public OnScreenKeyboard
{
public:
    void show() override { QGuiApplication::inputMethod()->show(); }
    bool isVisible() const override { return QGuiApplication::inputMethod()->isVisible(); }
    // Once the platform has shown its keyboard, it has one, even while it is hidden or still
    // rising after a request.
    bool inUse() const override
    {
        m_seen = m_seen || isVisible();
        return m_seen;
    }

private:
    mutable bool m_seen = false;
};
