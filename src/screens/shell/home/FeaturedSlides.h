#pragma once

#include "catalogue/ContentItem.h"
#include "catalogue/FeaturedSlide.h"
#include "catalogue/PanelAccount.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class PanelClient;

// The carousel's own slides: one per movie ("mv_" + id) and one per series ("sr_" + id), movies
// first, each in its list's order. A movie's picture is the panel's wide backdrop and a series'
// the picture of its details, each when the panel gives a non-empty one; otherwise the item's
// own backdrop. Every request starts at once; a failed one only means the fallback picture.
// UI thread; `panel` must outlive the task.
QCoro::Task<QList<FeaturedSlide>> buildFeaturedSlides(QList<ContentItem> movies,
                                                      QList<ContentItem> series,
                                                      PanelAccount account, PanelClient &panel);

// One slide of `item` with `picture` when it is a non-empty text. Pure.
FeaturedSlide movieSlide(const ContentItem &item, const std::optional<QString> &picture);
FeaturedSlide seriesSlide(const ContentItem &item, const std::optional<QString> &picture);
