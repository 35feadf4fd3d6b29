#pragma once

#include "catalogue/ContentItem.h"
#include "catalogue/FeaturedSlide.h"

#include <QLatin1StringView>
#include <QList>
#include <utility>
#include <vector>

// Every id is one of these prefixes followed directly by the panel's own identifier.
namespace Identifiers {
inline constexpr QLatin1StringView live{"live_"};       // live channel, from "stream_id"
inline constexpr QLatin1StringView vod{"vod_"};         // movie, from "stream_id"
inline constexpr QLatin1StringView series{"series_"};   // series, from "series_id"
inline constexpr QLatin1StringView episode{"ep_"};      // episode, from its "id"
inline constexpr QLatin1StringView sponsorSlide{"ad_"}; // vendor banner, from its "id"
inline constexpr QLatin1StringView movieSlide{"mv_"};   // + the movie's whole id (mv_vod_123)
inline constexpr QLatin1StringView seriesSlide{"sr_"};  // + the series' whole id

// The pseudo category standing for every category; never sent to the panel.
inline constexpr QLatin1StringView allCategories{"ALL"};

// A category id worth sending as "category_id": neither empty nor "ALL".
bool isRealCategory(QStringView categoryId);

// The id with every occurrence of `prefix` removed (series_45 and 45 both give 45).
QString withoutPrefix(QStringView id, QLatin1StringView prefix);

// The number an id carries: every occurrence of `prefix` removed, the rest read as a decimal
// integer, 0 when it is not one.
qint64 idNumber(QStringView id, QLatin1StringView prefix);

// Sorts (number, position) pairs highest number first; equal numbers keep the order they
// came in. Linear in the number of pairs (a radix sort: lists run to 300,000 rows).
void sortNewestFirst(std::vector<std::pair<qint64, qint64>> &order);

} // namespace Identifiers

// Orders a panel list by the number in its ids, highest first. Equal numbers keep no
// particular order.
QList<ContentItem> newestFirst(QList<ContentItem> items, QLatin1StringView prefix);
QList<FeaturedSlide> newestFirst(QList<FeaturedSlide> slides, QLatin1StringView prefix);
