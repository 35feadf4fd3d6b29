#pragma once

#include "catalogue/ContentItem.h"
#include "catalogue/MappingContext.h"

#include <QByteArray>
#include <QList>

// What the catalogue benchmarks share: a generated get_vod_streams answer, the same mapping rules
// written over QJsonDocument as the reference to beat, and the process's memory figures.

// A get_vod_streams answer of `rows` rows (~500 bytes each) with the keys real panels send, in
// varied shapes: ratings as texts or numbers, artwork absent, relative or absolute, backdrops as
// lists or texts, titles with escapes and accents. The same rows for the same count.
QByteArray vodStreamsAnswer(int rows);

// The movie-row rules over QJsonDocument and QJsonObject, as a straightforward implementation
// would write them, ordered newest first like the real mapping.
QList<ContentItem> mapVodStreamsWithQJson(const QByteArray &body, const MappingContext &context);

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
qint64 statusKiB(const char *field);
