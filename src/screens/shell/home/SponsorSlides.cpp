/*
 * Merges two slide lists in one pass over the featured ones, keeping the order of each.
 */
#include "screens/shell/home/SponsorSlides.h"

#include <algorithm>

QList<FeaturedSlide> interleaveSponsorSlides(const QList<FeaturedSlide> &sponsorSlides,
                                             const QList<FeaturedSlide> &featuredSlides)
{
    if (sponsorSlides.isEmpty())
        return featuredSlides;
    if (featuredSlides.isEmpty())
        return sponsorSlides;

    // 7 featured and 3 sponsors give step 2: sponsors follow featured slides 2, 4 and 6. 2
    // featured and 5 sponsors give 0, raised to 1 because the loop takes a remainder by it.
    const qsizetype step = std::max<qsizetype>(1, featuredSlides.size() / sponsorSlides.size());
    QList<FeaturedSlide> slides;
    slides.reserve(featuredSlides.size() + sponsorSlides.size());
    qsizetype placed = 0;
    for (qsizetype i = 0; i < featuredSlides.size(); ++i) {
        slides.append(featuredSlides.at(i));
        if ((i + 1) % step == 0 && placed < sponsorSlides.size())
            slides.append(sponsorSlides.at(placed++));
    }
    // Adds something only when sponsors outnumber featured slides: with 2 featured and 5 sponsors,
    // the last three.
    slides.append(sponsorSlides.mid(placed));
    return slides;
}
