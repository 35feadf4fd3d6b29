#pragma once

#include <QHash>
#include <QString>
#include <coroutine>
#include <deque>

// One asynchronous lock per store key, so that read-modify-write operations on the same key run
// one after another (first come, first served) while operations on other keys go on.
class KeyLocks
{
public:
    // Held while alive; hands the key to the next waiter when it goes.
    class Guard
    {
    public:
        Guard(KeyLocks *locks, QString key)
            : m_locks(locks)
            , m_key(std::move(key))
        {}
        Guard(Guard &&other) noexcept
            : m_locks(std::exchange(other.m_locks, nullptr))
            , m_key(std::move(other.m_key))
        {}
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        Guard &operator=(Guard &&) = delete;
        ~Guard() { unlock(); }

        void unlock()
        {
            if (KeyLocks *locks = std::exchange(m_locks, nullptr))
                locks->release(m_key);
        }

    private:
        KeyLocks *m_locks;
        QString m_key;
    };

    class Awaiter
    {
    public:
        Awaiter(KeyLocks *locks, QString key)
            : m_locks(locks)
            , m_key(std::move(key))
        {}
        bool await_ready() { return m_locks->tryTake(m_key); }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            m_locks->m_queues[m_key].push_back(this);
        }
        Guard await_resume() { return Guard(m_locks, m_key); }

    private:
        friend class KeyLocks;
        KeyLocks *m_locks;
        QString m_key;
        std::coroutine_handle<> m_handle;
    };

    Awaiter lock(QString key) { return Awaiter(this, std::move(key)); }

    bool isLocked(const QString &key) const { return m_queues.contains(key); }

private:
    // A key is held while it has an entry in m_queues; the entry lists those waiting for it.
    bool tryTake(const QString &key)
    {
        if (m_queues.contains(key))
            return false;
        m_queues.insert(key, {});
        return true;
    }

    void release(const QString &key)
    {
        auto it = m_queues.find(key);
        if (it == m_queues.end())
            return;
        if (it->empty()) {
            m_queues.erase(it);
            return;
        }
        // The lock passes straight to the next waiter; the key stays held.
        Awaiter *next = it->front();
        it->pop_front();
        next->m_handle.resume();
    }

    QHash<QString, std::deque<Awaiter *>> m_queues;
};
