#pragma once

#include <functional>
#include <memory>

// Jobs shared with threads of the global pool that are free at the time, while the calling
// thread goes on producing them; the calling thread runs whatever nobody else took. Made for
// one burst of work, such as the records of a long list built while its answer is still being
// read. Not thread-safe itself: one thread adds, finishes and cancels.
class JobShare
{
public:
    // Asks the pool for up to `helpers` threads, only among those free now: a busy pool leaves
    // the work to the calling thread.
    explicit JobShare(int helpers);
    // Cancels what nobody started and waits for the rest.
    ~JobShare();
    JobShare(const JobShare &) = delete;
    JobShare &operator=(const JobShare &) = delete;

    // The threads that joined (0 when none was free).
    int helpers() const { return m_helpers; }

    // Queues a job. With as many jobs waiting as there are helpers, the calling thread first runs
    // the oldest itself; without helpers, it runs the job at once.
    void add(std::function<void()> job);

    // Runs what is still queued and returns when every job has run.
    void finish();

    // Drops the jobs nobody started and returns when the running ones are done.
    void cancel();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    int m_helpers = 0;
};
