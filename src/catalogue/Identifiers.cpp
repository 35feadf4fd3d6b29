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

namespace {

bool holdsAt(QStringView id, qsizetype at, QLatin1StringView prefix)
{
    if (at + prefix.size() > id.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (id[at + i].unicode() != char16_t(static_cast<unsigned char>(prefix[i].toLatin1())))
            return false;
    }
    return true;
}

} // namespace

qint64 idNumber(QStringView id, QLatin1StringView prefix)
{
    // The usual id holds the prefix once, at the start: read the rest in place. (Sorting a
    // 300,000-row list reads every id, so this stays clear of general string searches.)
    if (!prefix.isEmpty() && holdsAt(id, 0, prefix)) {
        bool again = false;
        for (qsizetype at = prefix.size(); at < id.size() && !again; ++at)
            again = holdsAt(id, at, prefix);
        if (!again)
            return PanelText::integerOf(id.mid(prefix.size())).value_or(0);
    }
    return PanelText::integerOf(withoutPrefix(id, prefix)).value_or(0);
}

} // namespace Identifiers

namespace {

template<typename Record>
QList<Record> sortedNewestFirst(QList<Record> records, QLatin1StringView prefix)
{
    const auto count = size_t(records.size());
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(count);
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
    // Highest number first; the index as tie-break keeps the sort stable without a buffer.
    std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });

    // Move every record to its place in the same list, cycle by cycle: no second list of
    // 300,000 records in memory.
    std::vector<qsizetype> source(count);
    for (size_t position = 0; position < count; ++position)
        source[position] = keys[position].second;
    keys = {};
    Record *data = records.data();
    for (size_t start = 0; start < count; ++start) {
        if (source[start] == qsizetype(start))
            continue;
        Record held = std::move(data[start]);
        size_t position = start;
        while (true) {
            const auto from = size_t(source[position]);
            source[position] = qsizetype(position);
            if (from == start) {
                data[position] = std::move(held);
                break;
            }
            data[position] = std::move(data[from]);
            position = from;
        }
    }
    return records;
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
