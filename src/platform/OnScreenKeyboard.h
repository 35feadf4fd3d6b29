#pragma once

#include <QGuiApplication>
#include <QInputMethod>

// The platform's on-screen keyboard, as a screen asks for it: shown on request, and whether it
// covers part of the window now. Tests substitute their own.
class OnScreenKeyboard
{
public:
    virtual ~OnScreenKeyboard() = default;
    virtual void show() = 0;
    virtual bool isVisible() const = 0;
};

// Qt's input method: the system keyboard where the platform has one, nothing elsewhere.
class QtOnScreenKeyboard : public OnScreenKeyboard
{
public:
    void show() override { QGuiApplication::inputMethod()->show(); }
    bool isVisible() const override { return QGuiApplication::inputMethod()->isVisible(); }
};
