// The get_series_info and get_vod_info answers.
#include "FuzzInput.h"
#include "catalogue/CatalogueMapping.h"

#include <algorithm>

namespace {

// Each input is read as a series answer and then, independently, as a movie answer, in both its
// plain and its padded form. The process traps when the two forms disagree or an accepted result
// breaks the rules on order and content.
const MappingContext context{QStringLiteral("http://panel:80"), QStringLiteral("user"),
                             QStringLiteral("pass"), QStringLiteral("http://placeholder")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size, CatalogueMapping::bodyPadding);
    const auto copied = CatalogueMapping::mapSeriesInfo(input.plain, context);
    const auto inPlace = CatalogueMapping::mapSeriesInfo(input.padded, context);
    FUZZ_REQUIRE(copied.ok() == inPlace.ok());
    if (copied.ok()) {
        const SeriesDetails &details = copied.value();
        FUZZ_REQUIRE(details == inPlace.value());
        FUZZ_REQUIRE(!details.seasons.isEmpty());
        FUZZ_REQUIRE(std::is_sorted(details.seasons.cbegin(), details.seasons.cend()));
        for (auto it = details.episodesBySeason.cbegin(); it != details.episodesBySeason.cend();
             ++it) {
            // This holds one way only: episodes must belong to a listed season, but a listed
            // season may have no episodes.
            FUZZ_REQUIRE(details.seasons.contains(it.key()));
            FUZZ_REQUIRE(
                std::is_sorted(it->cbegin(), it->cend(), [](const Episode &a, const Episode &b) {
                    return a.episodeNum < b.episodeNum;
                }));
        }
    }

    const auto backdrop = CatalogueMapping::mapVodBackdrop(input.padded, context.serverUrl);
    const auto backdropCopied = CatalogueMapping::mapVodBackdrop(input.plain, context.serverUrl);
    FUZZ_REQUIRE(backdrop.ok() == backdropCopied.ok());
    if (backdrop.ok()) {
        FUZZ_REQUIRE(backdrop.value() == backdropCopied.value());
        // A successful answer may hold no backdrop, but one that is present must not be empty.
        FUZZ_REQUIRE(!backdrop.value() || !backdrop.value()->isEmpty());
    }
    return 0;
}
