#include "Navigator.h"

#include <QCoroFuture>
#include <QQuickItem>
#include <algorithm>

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{}

Navigator::~Navigator()
{
    // At the end of the process the views may already be gone without their deferred deletes
    // having run; whatever is still on the stack goes now.
    for (Entry &entry : m_stack) {
        if (!entry.owned)
            delete entry.screen.data();
    }
}

Screen *Navigator::top() const
{
    return m_stack.empty() ? nullptr : m_stack.back().screen.data();
}

Navigator::Entry Navigator::entryFor(std::unique_ptr<Screen> screen)
{
    Screen *raw = screen.get();
    connect(raw, &Screen::closeRequested, this, [this, raw] { close(raw); });
    auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    return Entry{std::move(screen), raw, std::move(closed)};
}

void Navigator::retire(Entry entry)
{
    if (Screen *screen = entry.screen.data()) {
        screen->disconnect(this);
        screen->close();
        Q_EMIT screenClosed(screen);
    }
    entry.closed->finish();
    // A screen without a view goes once the current event is done with it.
    if (entry.owned)
        entry.owned.release()->deleteLater();
}

void Navigator::push(std::unique_ptr<Screen> screen, QUrl view)
{
    Screen *raw = screen.get();
    m_stack.push_back(entryFor(std::move(screen)));
    Q_EMIT depthChanged();
    Q_EMIT pushed(view, raw);
}

QCoro::Task<> Navigator::pushAndWait(std::unique_ptr<Screen> screen, QUrl view)
{
    Screen *raw = screen.get();
    push(std::move(screen), std::move(view));
    QFuture<void> closed = m_stack.back().closed->future();
    Q_ASSERT(m_stack.back().screen == raw);
    co_await closed;
}

void Navigator::replaceAll(std::unique_ptr<Screen> screen, QUrl view)
{
    std::vector<Entry> old;
    old.swap(m_stack);
    Screen *raw = screen.get();
    m_stack.push_back(entryFor(std::move(screen)));
    Q_EMIT depthChanged();
    Q_EMIT replacedAll(view, raw);
    // Top first, as closing one by one would.
    while (!old.empty()) {
        Entry entry = std::move(old.back());
        old.pop_back();
        retire(std::move(entry));
    }
}

void Navigator::close(Screen *screen)
{
    const auto it = std::find_if(m_stack.begin(), m_stack.end(),
                                 [screen](const Entry &entry) { return entry.screen == screen; });
    if (it == m_stack.end())
        return;
    const auto count = m_stack.end() - it;
    for (auto i = 0; i < count; ++i) {
        Entry entry = std::move(m_stack.back());
        m_stack.pop_back();
        Q_EMIT depthChanged();
        Q_EMIT popped();
        retire(std::move(entry));
    }
}

bool Navigator::back()
{
    Screen *screen = top();
    if (!screen)
        return false;
    if (screen->handleBack())
        return true;
    if (m_stack.size() < 2)
        return false;
    close(screen);
    return true;
}

void Navigator::viewCreated(Screen *screen, QQuickItem *view)
{
    const auto it = std::find_if(m_stack.begin(), m_stack.end(),
                                 [screen](const Entry &entry) { return entry.screen == screen; });
    if (!view || it == m_stack.end() || !it->owned)
        return;
    // Deleted later rather than with the view's children: bindings of the view read it to the end.
    connect(view, &QObject::destroyed, it->owned.get(), &QObject::deleteLater);
    (void)it->owned.release();
}
