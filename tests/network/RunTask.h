#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <optional>

// Runs the event loop until `task` finishes and returns its result. A task that does not finish
// within the limit aborts the test run: tests never hang. (Used instead of QCoro::waitFor, which
// clang 14 cannot compile with the sanitizers and debug information on.)
template<typename T> T runTask(QCoro::Task<T> task, int limitMs = 30000)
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
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            if (!done)
                qFatal("task did not finish within %d ms", limitMs);
        });
        limit.start(limitMs);
        loop.exec();
    }
    return std::move(*result);
}
