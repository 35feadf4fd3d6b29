#pragma once

#include <QObject>
#include <QQmlEngine>

// What the navigator knows of a screen: it may take the platform's back action, and it says when
// it is done. A screen's own state and operations live in its subclass; its view draws it.
class Screen : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    // The back action (Escape, Backspace, the remote's Back key) that no control of the view
    // took. True when the screen handled it (it may ask before leaving, or refuse); false lets
    // the navigator close it.
    Q_INVOKABLE virtual bool handleBack() { return false; }

    // Taken off the stack: let go of what the screen holds (engines, timers, the window's state).
    // Its view may still be drawn for a moment after this, so the screen stays usable but idle.
    Q_INVOKABLE virtual void close() {}

Q_SIGNALS:
    // The screen is done; the navigator closes it.
    void closeRequested();
};
