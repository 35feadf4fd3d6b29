#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <optional>
#include <qcoro/qcorotask.h>

// Runs the event loop until `task` finishes. A task that does not finish in time aborts the
// test: tests must never hang. (QCoro::waitFor does the same but does not build under clang 14
// with the sanitizers and debug information.)
template<typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000)
{
    QEventLoop loop;
    bool done = false;
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> {
        result.emplace(co_await std::move(task));
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, [&] {
            if (!done)
                qFatal("task did not finish within %d ms", timeoutMs);
        });
        loop.exec();
    }
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task, int timeoutMs = 20000)
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    awaitTask(wrapped(std::move(task)), timeoutMs);
}
