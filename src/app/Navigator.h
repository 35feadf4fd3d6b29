#pragma once

#include "screens/kit/Screen.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <memory>
#include <vector>

// The window's stack of screens. The composition root builds each screen with its services and
// hands it over with the URL of its view; the window's StackView follows the signals and draws
// the screen with that view (its `screen` property). Screens never build one another: they emit
// an intent and the composition root opens the next one here.
//
// A screen that is closed lives on until its view is gone (the view may still be drawn during
// the pop transition); it is deleted with its view, or at once when no view was made for it.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
public:
    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    int depth() const { return int(m_stack.size()); }
    // The screen on top, or null.
    Screen *top() const;

    void push(std::unique_ptr<Screen> screen, QUrl view);
    // Pushes and resumes when that screen closes (by its own request, by a back action or because
    // the stack was replaced).
    QCoro::Task<> pushAndWait(std::unique_ptr<Screen> screen, QUrl view);
    // Closes every screen and shows this one alone.
    void replaceAll(std::unique_ptr<Screen> screen, QUrl view);
    // Closes `screen` and every screen above it; nothing when it is not on the stack.
    void close(Screen *screen);

    // The platform's back action that no control took: offered to the top screen first; when it
    // declines, the top screen closes unless it is the only one. True when something happened.
    Q_INVOKABLE bool back();

    // The window made `view` for `screen`: from now on the screen goes with its view.
    Q_INVOKABLE void viewCreated(Screen *screen, QQuickItem *view);

Q_SIGNALS:
    void pushed(const QUrl &view, Screen *screen);
    void popped();
    void replacedAll(const QUrl &view, Screen *screen);
    void depthChanged();
    void screenClosed(Screen *screen);

private:
    struct Entry
    {
        std::unique_ptr<Screen> owned; // until a view takes the screen over
        QPointer<Screen> screen;
        std::shared_ptr<QPromise<void>> closed; // finished when the screen leaves the stack
    };
    Entry entryFor(std::unique_ptr<Screen> screen);
    void retire(Entry entry);

    std::vector<Entry> m_stack;
};
