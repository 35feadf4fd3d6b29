#include "catalogue/Identifiers.h"

#include "catalogue/PanelText.h"

#include <algorithm>
#include <vector>

namespace Identifiers {

bool isRealCategory(QStringView categoryId)
{
    return !categoryId.isEmpty() && categoryId != allCategories;
}

QString withoutPrefix(QStringView id, QLatin1StringView prefix)
{
    return id.toString().remove(prefix);
}

qint64 idNumber(QStringView id, QLatin1StringView prefix)
{
    // The usual id holds the prefix once, at the start: read the rest in place.
    if (id.startsWith(prefix) && id.indexOf(prefix, prefix.size()) < 0)
        return PanelText::integerOf(id.mid(prefix.size())).value_or(0);
    return PanelText::integerOf(withoutPrefix(id, prefix)).value_or(0);
}

} // namespace Identifiers

namespace {

template<typename Record>
QList<Record> sortedNewestFirst(QList<Record> records, QLatin1StringView prefix)
{
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(static_cast<size_t>(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Record &record = records.at(i);
        const QString &id = [&]() -> const QString & {
            if constexpr (std::is_same_v<Record, ContentItem>)
                return record.id();
            else
                return record.id;
        }();
        keys.emplace_back(Identifiers::idNumber(id, prefix), i);
    }
    // Sorting keys and moving each record once is cheaper than swapping records around.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const auto &key : keys)
        sorted.append(std::move(records[key.second]));
    return sorted;
}

} // namespace

QList<ContentItem> newestFirst(QList<ContentItem> items, QLatin1StringView prefix)
{
    return sortedNewestFirst(std::move(items), prefix);
}

QList<FeaturedSlide> newestFirst(QList<FeaturedSlide> slides, QLatin1StringView prefix)
{
    return sortedNewestFirst(std::move(slides), prefix);
}
