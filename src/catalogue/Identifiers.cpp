#include "catalogue/Identifiers.h"

#include "catalogue/PanelText.h"

#include <algorithm>
#include <array>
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

void sortNewestFirst(std::vector<std::pair<qint64, qint64>> &order)
{
    // Least significant byte first, each pass stable, on a key that grows as the number falls.
    // Bytes that every key shares (the high ones, usually) need no pass.
    const auto keyOf = [](qint64 number) { return ~(quint64(number) ^ (quint64(1) << 63)); };
    std::array<std::array<size_t, 256>, 8> counts{};
    for (const auto &entry : order) {
        const quint64 key = keyOf(entry.first);
        for (size_t byte = 0; byte < 8; ++byte)
            ++counts[byte][(key >> (8 * byte)) & 0xff];
    }
    std::vector<std::pair<qint64, qint64>> sorted(order.size());
    for (size_t byte = 0; byte < 8; ++byte) {
        auto &count = counts[byte];
        if (std::find(count.begin(), count.end(), order.size()) != count.end())
            continue;
        size_t start = 0;
        for (auto &bucket : count)
            start += std::exchange(bucket, start);
        for (const auto &entry : order)
            sorted[count[(keyOf(entry.first) >> (8 * byte)) & 0xff]++] = entry;
        order.swap(sorted);
    }
}

} // namespace Identifiers

namespace {

template<typename Record>
QList<Record> sortedNewestFirst(QList<Record> records, QLatin1StringView prefix)
{
    const auto count = size_t(records.size());
    std::vector<std::pair<qint64, qint64>> keys;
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
    Identifiers::sortNewestFirst(keys);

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
