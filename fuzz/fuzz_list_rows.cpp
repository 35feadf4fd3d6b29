// The list answers: live channels, movies, series and categories.
#include "FuzzInput.h"
#include "catalogue/CatalogueMapping.h"

namespace {

// Each input goes through the four list mappings in both its plain and its padded form, and the
// process traps when the two disagree or a mapped item breaks a rule. The three mappings that give
// content items share check(), while categories are compared only on whether they succeeded. A
// rejected input is a normal outcome.
const MappingContext context{QStringLiteral("http://panel:80"), QStringLiteral("user"),
                             QStringLiteral("pass"), QStringLiteral("http://placeholder")};

// Order counts, and items are compared through their JSON, so a difference that toCatalogueJson
// leaves out goes unnoticed.
bool sameItems(const QList<ContentItem> &a, const QList<ContentItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].toCatalogueJson() != b[i].toCatalogueJson())
            return false;
    }
    return true;
}

template<typename Map>
void check(const FuzzInput &input, Map map, QLatin1StringView prefix, QLatin1StringView kind)
{
    const auto copied = map(input.plain, context);
    const auto inPlace = map(input.padded, context);
    FUZZ_REQUIRE(copied.ok() == inPlace.ok());
    if (!copied.ok()) {
        // Both forms must fail for the same kind of reason, and a failure must carry a
        // description.
        FUZZ_REQUIRE(copied.failure().kind == inPlace.failure().kind);
        FUZZ_REQUIRE(!copied.failure().description.isEmpty());
        return;
    }
    FUZZ_REQUIRE(sameItems(copied.value(), inPlace.value()));
    for (const ContentItem &item : copied.value()) {
        FUZZ_REQUIRE(item.id().startsWith(prefix));
        FUZZ_REQUIRE(item.category() == kind);
        // An item with a poster must have a backdrop too; one with neither passes.
        FUZZ_REQUIRE(!item.backdropUrl().isEmpty() || item.posterUrl().isEmpty());
        // A stored favorite of any mapped item reads back.
        FUZZ_REQUIRE(ContentItem::readLenient(item.toCatalogueJson()).has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size, CatalogueMapping::bodyPadding);
    check(input, CatalogueMapping::mapLiveStreams, QLatin1StringView("live_"),
          QLatin1StringView("live"));
    check(input, CatalogueMapping::mapVodStreams, QLatin1StringView("vod_"),
          QLatin1StringView("movie"));
    check(input, CatalogueMapping::mapSeriesList, QLatin1StringView("series_"),
          QLatin1StringView("series"));
    const auto categories = CatalogueMapping::mapCategories(input.padded);
    FUZZ_REQUIRE(categories.ok() == CatalogueMapping::mapCategories(input.plain).ok());
    return 0;
}
