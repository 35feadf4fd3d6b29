#pragma once

#include "catalogue/ContentItem.h"

#include <QByteArray>

// One element of a profile's watch history: the item's seven stored keys followed by
// "positionSeconds", "durationSeconds" and "timestamp".
struct HistoryEntry
{
    ContentItem item;
    qint64 positionSeconds = 0;
    qint64 durationSeconds = 0;
    qint64 timestamp = 0; // milliseconds since the Unix epoch when written

    QByteArray toJson() const;
};
