#pragma once

#include <QList>
#include <QThreadPool>
#include <utility>

// Drops a list on a thread of the global pool. Freeing the last copy of a catalogue list of
// 100,000 records takes longer than a frame; a list still shared elsewhere costs nothing here.
template<typename T> void releaseOffUiThread(QList<T> list)
{
    constexpr qsizetype kWorthAThread = 2048;
    if (list.size() < kWorthAThread || !list.isDetached())
        return;
    QThreadPool::globalInstance()->start([dropped = std::move(list)]() mutable { dropped = {}; });
}
