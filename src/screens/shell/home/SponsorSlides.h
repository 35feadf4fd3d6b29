#pragma once

#include "catalogue/FeaturedSlide.h"

#include <QList>

// The carousel's list: the vendor's sponsor slides spread evenly through the featured ones, one
// after every (featured / sponsors, at least 1) featured slides, those left over at the end.
// Either list alone when the other is empty. Pure; any thread.
QList<FeaturedSlide> interleaveSponsorSlides(const QList<FeaturedSlide> &sponsorSlides,
                                             const QList<FeaturedSlide> &featuredSlides);
