#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <functional>
#include <mutex>

// Lets engine and render threads reach a Qt Quick item without outliving it: the item clears the
// link in its destructor, and a call posted before that runs on the UI thread or not at all.
class ItemLink
{
public:
    explicit ItemLink(QQuickItem *item)
        : m_item(item)
    {}

    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_item = nullptr;
    }

    // Any thread.
    void post(std::function<void(QQuickItem *)> call)
    {
        const std::lock_guard lock(m_mutex);
        if (QQuickItem *item = m_item)
            QMetaObject::invokeMethod(
                item, [item, call = std::move(call)] { call(item); }, Qt::QueuedConnection);
    }

    void postUpdate()
    {
        post([](QQuickItem *item) { item->update(); });
    }

private:
    std::mutex m_mutex;
    QQuickItem *m_item;
};
