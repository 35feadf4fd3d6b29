#include "catalogue/JobShare.h"

#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <mutex>

// Helpers hold this by shared pointer: one that the pool starts after the share closed finds
// nothing to do and leaves.
struct JobShare::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queued;
    int running = 0;
    bool closed = false; // no more jobs will come

    // Runs the oldest queued job, if any. Called and returns with the lock held.
    bool runOne(std::unique_lock<std::mutex> &lock)
    {
        if (queued.empty())
            return false;
        std::function<void()> job = std::move(queued.front());
        queued.pop_front();
        ++running;
        lock.unlock();
        job();
        job = nullptr; // what it holds goes before the share counts it done
        lock.lock();
        --running;
        changed.notify_all();
        return true;
    }

    void help()
    {
        std::unique_lock lock(mutex);
        while (true) {
            if (!runOne(lock)) {
                if (closed)
                    return;
                changed.wait(lock);
            }
        }
    }
};

JobShare::JobShare(int helpers)
    : m_shared(std::make_shared<Shared>())
{
    // The pool's size (the number of cores, unless the application set another) bounds them.
    while (m_helpers < helpers &&
           QThreadPool::globalInstance()->tryStart([shared = m_shared] { shared->help(); }))
        ++m_helpers;
}

JobShare::~JobShare()
{
    cancel();
}

void JobShare::add(std::function<void()> job)
{
    if (m_helpers == 0) {
        job();
        return;
    }
    std::unique_lock lock(m_shared->mutex);
    if (m_shared->queued.size() >= size_t(m_helpers))
        m_shared->runOne(lock);
    m_shared->queued.push_back(std::move(job));
    m_shared->changed.notify_all();
}

void JobShare::finish()
{
    std::unique_lock lock(m_shared->mutex);
    while (m_shared->runOne(lock)) {
    }
    m_shared->closed = true;
    m_shared->changed.notify_all();
    m_shared->changed.wait(lock, [this] { return m_shared->running == 0; });
}

void JobShare::cancel()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->queued.clear();
    m_shared->closed = true;
    m_shared->changed.notify_all();
    m_shared->changed.wait(lock, [this] { return m_shared->running == 0; });
}
