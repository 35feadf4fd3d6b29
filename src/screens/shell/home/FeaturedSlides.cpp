/*
 * Turns movies and series into carousel slides, asking the panel for a picture of each.
 * buildFeaturedSlides first makes one request per item and then awaits them in the same order, so
 * the answer at index i belongs to item i of its list. movieSlide and seriesSlide differ only in
 * the id prefix; both go through slideOf, which picks the picture.
 */
#include "screens/shell/home/FeaturedSlides.h"

#include "catalogue/Identifiers.h"
#include "catalogue/PanelClient.h"

#include <vector>

namespace {

FeaturedSlide slideOf(const ContentItem &item, QLatin1StringView prefix,
                      const std::optional<QString> &picture)
{
    FeaturedSlide slide;
    slide.id = prefix + item.id();
    slide.title = item.title();
    // No answer and an empty text both fall back to the item's own backdrop.
    slide.imageUrl = picture && !picture->isEmpty() ? *picture : item.backdropUrl();
    // Without the slide prefix: HomeFeed::activateSlide compares it with the items' ids.
    slide.contentId = item.id();
    slide.rating = item.rating();
    return slide;
}

} // namespace

FeaturedSlide movieSlide(const ContentItem &item, const std::optional<QString> &picture)
{
    return slideOf(item, Identifiers::movieSlide, picture);
}

FeaturedSlide seriesSlide(const ContentItem &item, const std::optional<QString> &picture)
{
    return slideOf(item, Identifiers::seriesSlide, picture);
}

// The lists and the account are taken by value, so they live in the coroutine's frame across each
// co_await; `panel` is only a reference.
QCoro::Task<QList<FeaturedSlide>> buildFeaturedSlides(QList<ContentItem> movies,
                                                      QList<ContentItem> series,
                                                      PanelAccount account, PanelClient &panel)
{
    // Tasks start when made: all requests are on the wire before the first is awaited.
    std::vector<QCoro::Task<std::optional<QString>>> backdrops;
    for (const ContentItem &movie : std::as_const(movies))
        backdrops.push_back(panel.fetchVodBackdrop(
            account, Identifiers::withoutPrefix(movie.id(), Identifiers::vod)));
    std::vector<QCoro::Task<std::optional<SeriesDetails>>> details;
    for (const ContentItem &show : std::as_const(series))
        details.push_back(panel.fetchSeriesInfo(
            account, Identifiers::withoutPrefix(show.id(), Identifiers::series)));

    QList<FeaturedSlide> slides;
    slides.reserve(movies.size() + series.size());
    for (qsizetype i = 0; i < movies.size(); ++i) {
        const std::optional<QString> backdrop = co_await std::move(backdrops[size_t(i)]);
        slides.append(movieSlide(movies.at(i), backdrop));
    }
    for (qsizetype i = 0; i < series.size(); ++i) {
        const std::optional<SeriesDetails> info = co_await std::move(details[size_t(i)]);
        std::optional<QString> picture;
        // Failed details leave `picture` unset, and the slide is still made.
        if (info)
            picture = info->imageUrl;
        slides.append(seriesSlide(series.at(i), picture));
    }
    co_return slides;
}
