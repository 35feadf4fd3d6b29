#include "catalogue/ParserLease.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <mutex>

namespace {

using Parser = simdjson::ondemand::parser;

struct Spare
{
    std::mutex mutex;
    std::unique_ptr<Parser> parser;
    // Counts the returns: a wait started before the latest one leaves the spare alone.
    quint64 returns = 0;
    // Covers a burst of answers (start-up, going through categories) without keeping a large
    // answer's buffers for the session.
    std::chrono::milliseconds idleLifetime = std::chrono::seconds(30);
};

// Never destroyed: a release may still run on a pool thread while the process ends.
Spare &spare()
{
    static auto *const instance = new Spare;
    return *instance;
}

void dropIfUnusedSince(quint64 returns)
{
    std::unique_ptr<Parser> unused;
    {
        const std::lock_guard lock(spare().mutex);
        if (spare().returns != returns)
            return;
        unused = std::move(spare().parser);
    }
    // Freed here, outside the lock.
}

void dropLater(quint64 returns, std::chrono::milliseconds after)
{
    QCoreApplication *const app = QCoreApplication::instance();
    if (!app)
        return; // no event loop to wait with: kept until the process ends
    QMetaObject::invokeMethod(
        app,
        [returns, after] {
            QTimer::singleShot(after, [returns] {
                // Unmapping a large parser's buffers takes milliseconds: not on this thread.
                QThreadPool::globalInstance()->start([returns] { dropIfUnusedSince(returns); });
            });
        },
        Qt::QueuedConnection);
}

} // namespace

ParserLease::ParserLease()
{
    {
        const std::lock_guard lock(spare().mutex);
        m_parser = std::move(spare().parser);
    }
    if (!m_parser)
        m_parser = std::make_unique<Parser>();
}

ParserLease::~ParserLease()
{
    quint64 returns = 0;
    std::chrono::milliseconds after{};
    {
        const std::lock_guard lock(spare().mutex);
        if (spare().parser)
            return; // one is kept; this one goes with the lease
        spare().parser = std::move(m_parser);
        returns = ++spare().returns;
        after = spare().idleLifetime;
    }
    dropLater(returns, after);
}

void ParserLease::dropSpare()
{
    std::unique_ptr<Parser> dropped;
    const std::lock_guard lock(spare().mutex);
    dropped = std::move(spare().parser);
}

bool ParserLease::hasSpare()
{
    const std::lock_guard lock(spare().mutex);
    return spare().parser != nullptr;
}

void ParserLease::setIdleLifetime(std::chrono::milliseconds lifetime)
{
    const std::lock_guard lock(spare().mutex);
    spare().idleLifetime = lifetime;
}
