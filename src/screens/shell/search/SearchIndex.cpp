#include "screens/shell/search/SearchIndex.h"

#include "catalogue/JobShare.h"

#include <QThreadPool>
#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Below this many bytes of titles a scan is quicker than handing it to another thread.
constexpr size_t kSharedFromBytes = 256 * 1024;
// Below this many results, copying them is quicker than handing it to another thread.
constexpr size_t kSharedFromResults = 8192;
// Jobs per taking part thread: a little slack when a thread starts late.
constexpr int kJobsPerThread = 2;

int helpersFor(size_t work, size_t threshold)
{
    if (work < threshold)
        return 0;
    return std::max(0, QThreadPool::globalInstance()->maxThreadCount() - 1);
}

// Where a match is tried first: two places of the query whose bytes are the rarest in the
// titles, so that common letters ("a", "e", " ") raise few false alarms.
struct Probe
{
    size_t first = 0;
    size_t second = 0;
};

Probe rarestPair(const char *needle, size_t length, const std::array<quint32, 256> &frequency)
{
    Probe probe{0, length - 1};
    auto count = [&](size_t at) { return frequency[quint8(needle[at])]; };
    std::vector<size_t> order(length);
    for (size_t at = 0; at < length; ++at)
        order[at] = at;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return count(a) < count(b); });
    if (length >= 2) {
        probe.first = std::min(order[0], order[1]);
        probe.second = std::max(order[0], order[1]);
    }
    return probe;
}

// The first occurrence of `needle` (not empty) in [from, end), or end.
const char *find(const char *from, const char *end, const char *needle, size_t length, Probe probe)
{
    if (size_t(end - from) < length)
        return end;
    // Two bytes are both probed: a place that fits the probes is a match.
    const bool probesCoverNeedle = length <= 2;
    const char *lastStart = end - length; // the last place a match may start
    const char *at = from;
#if defined(__SSE2__)
    // Sixteen places at once: those where both probed bytes fit; each one is then checked in full.
    const __m128i first = _mm_set1_epi8(needle[probe.first]);
    const __m128i second = _mm_set1_epi8(needle[probe.second]);
    while (at + 16 <= lastStart + 1) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + probe.first));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + probe.second));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
        while (mask != 0) {
            const int offset = __builtin_ctz(mask);
            if (probesCoverNeedle || std::memcmp(at + offset, needle, length) == 0)
                return at + offset;
            mask &= mask - 1;
        }
        at += 16;
    }
#endif
    for (; at <= lastStart; ++at) {
        if (at[probe.first] == needle[probe.first] && at[probe.second] == needle[probe.second] &&
            (probesCoverNeedle || std::memcmp(at, needle, length) == 0))
            return at;
    }
    return end;
}

// Each UTF-16 unit on its own, as UTF-8 writes a character (a surrogate too, in three bytes).
// A first byte never looks like a following one, so a match of the written query starts and ends
// on units: it is exactly a match of the units, at half the bytes to read for Latin text.
void appendUnit(std::string &into, char16_t unit)
{
    if (unit < 0x80) {
        into.push_back(char(unit));
    } else if (unit < 0x800) {
        into.push_back(char(0xC0 | (unit >> 6)));
        into.push_back(char(0x80 | (unit & 0x3F)));
    } else {
        into.push_back(char(0xE0 | (unit >> 12)));
        into.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
        into.push_back(char(0x80 | (unit & 0x3F)));
    }
}

// A character's canonical decomposition, all the way down, without its combining marks, in
// lower case: "Ó" is "o", "ñ" is "n", a lone combining accent is nothing.
void appendFolded(QString &into, char32_t c)
{
    if (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype at = 0; at < parts.size(); ++at) {
            char32_t part = parts.at(at).unicode();
            if (parts.at(at).isHighSurrogate() && at + 1 < parts.size()) {
                part = QChar::surrogateToUcs4(parts.at(at), parts.at(at + 1));
                ++at;
            }
            appendFolded(into, part);
        }
        return;
    }
    if (QChar::category(c) == QChar::Mark_NonSpacing)
        return;
    const char32_t lower = QChar::toLower(c);
    if (QChar::requiresSurrogates(lower)) {
        into.append(QChar(QChar::highSurrogate(lower)));
        into.append(QChar(QChar::lowSurrogate(lower)));
    } else {
        into.append(QChar(char16_t(lower)));
    }
}

// What each unit of the BMP folds to when that is one unit; the two markers stand for "nothing"
// and "more than one unit" (both are noncharacters, which fold through the slow path).
constexpr char16_t kFoldsToNothing = 0xFFFE;
constexpr char16_t kFoldsToMore = 0xFFFF;

const std::array<char16_t, 0x10000> &foldTable()
{
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> t{};
        QString folded;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c < 0xE000) {
                t[c] = kFoldsToMore; // a surrogate: folded with its pair
                continue;
            }
            folded.clear();
            appendFolded(folded, c);
            t[c] = folded.isEmpty() ? kFoldsToNothing
                   : folded.size() == 1 && folded.front().unicode() != kFoldsToNothing &&
                           folded.front().unicode() != kFoldsToMore
                       ? folded.front().unicode()
                       : kFoldsToMore;
        }
        return t;
    }();
    return table;
}

// `text` as a search compares it (see appendFolded), written as appendUnit does.
void appendSearchForm(std::string &into, QStringView text)
{
    const std::array<char16_t, 0x10000> &table = foldTable();
    QString slow;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text.at(at).unicode();
        const char16_t folded = table[unit];
        if (folded == kFoldsToNothing)
            continue;
        if (folded != kFoldsToMore) {
            appendUnit(into, folded);
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text.at(at + 1).unicode());
            ++at;
        }
        slow.clear();
        appendFolded(slow, c);
        for (const QChar part : std::as_const(slow))
            appendUnit(into, part.unicode());
    }
}

// Appends the titles in [firstTitle, endTitle) that contain `needle`.
void scan(const char *text, const quint32 *starts, quint32 firstTitle, quint32 endTitle,
          const char *needle, size_t length, Probe probe, std::vector<quint32> &found)
{
    const char *end = text + starts[endTitle];
    quint32 title = firstTitle;
    const char *at = text + starts[title];
    while (title < endTitle) {
        const char *hit = find(at, end, needle, length, probe);
        if (hit == end)
            return;
        const quint32 offset = quint32(hit - text);
        // The title holding the hit: usually near, after a common word; far after a rare one.
        constexpr int kNearTitles = 8;
        int steps = 0;
        while (starts[title + 1] <= offset && ++steps <= kNearTitles)
            ++title;
        if (starts[title + 1] <= offset)
            title = quint32(std::upper_bound(starts + title + 1, starts + endTitle + 1, offset) -
                            starts) -
                    1;
        // Titles are packed without separators: a hit that runs into the next title is not one,
        // and no later place in this title can hold one either.
        if (offset + length <= starts[title + 1])
            found.push_back(title);
        ++title;
        at = text + starts[title];
    }
}

void prefetchCount(const QString &text)
{
    // Reading the pointer changes nothing; only the non-const accessor exists.
    if (const auto *shared = const_cast<QString::DataPointer &>(text.data_ptr()).d_ptr())
        __builtin_prefetch(shared, 1);
}

void prefetchCounts(const ContentItem &item)
{
    prefetchCount(item.id());
    prefetchCount(item.title());
    prefetchCount(item.posterUrl());
    prefetchCount(item.backdropUrl());
    prefetchCount(item.streamUrl());
    prefetchCount(item.category());
}

} // namespace

const ContentItem &SearchIndex::record(quint32 position) const
{
    const int list = position < m_listStarts[1] ? 0 : position < m_listStarts[2] ? 1 : 2;
    return m_lists[list].at(qsizetype(position - m_listStarts[list]));
}

std::shared_ptr<const SearchIndex> SearchIndex::build(QList<ContentItem> channels,
                                                      QList<ContentItem> movies,
                                                      QList<ContentItem> series)
{
    std::shared_ptr<SearchIndex> index(new SearchIndex);
    index->m_lists[0] = std::move(channels);
    index->m_lists[1] = std::move(movies);
    index->m_lists[2] = std::move(series);
    size_t titles = 0;
    size_t characters = 0;
    for (int list = 0; list < 3; ++list) {
        index->m_listStarts[list] = quint32(titles);
        titles += size_t(index->m_lists[list].size());
        for (const ContentItem &item : std::as_const(index->m_lists[list]))
            characters += size_t(item.title().size());
    }
    index->m_listStarts[3] = quint32(titles);
    // A guess: folding may lengthen a title, and a character takes one to three bytes.
    index->m_text.reserve(characters + characters / 8);
    index->m_starts.reserve(titles + 1);
    for (const QList<ContentItem> &list : index->m_lists) {
        for (const ContentItem &item : list) {
            index->m_starts.push_back(quint32(index->m_text.size()));
            appendSearchForm(index->m_text, item.title());
        }
    }
    index->m_starts.push_back(quint32(index->m_text.size()));
    for (const char byte : index->m_text)
        ++index->m_frequency[quint8(byte)];
    return index;
}

std::vector<quint32> SearchIndex::scanFor(const std::string &written) const
{
    const char *needle = written.data();
    const size_t length = written.size();
    const Probe probe = rarestPair(needle, length, m_frequency);
    const quint32 titles = quint32(size());
    if (titles == 0)
        return {};
    const int helpers = helpersFor(m_text.size(), kSharedFromBytes);
    JobShare jobs(helpers);
    const int parts = jobs.helpers() == 0 ? 1 : (jobs.helpers() + 1) * kJobsPerThread;
    std::vector<std::vector<quint32>> found(static_cast<size_t>(parts));
    // Parts of about equal text; each ends on a title's end.
    quint32 firstTitle = 0;
    for (int part = 0; part < parts && firstTitle < titles; ++part) {
        quint32 endTitle = titles;
        if (part + 1 < parts) {
            const quint32 endByte = quint32(m_text.size() * size_t(part + 1) / size_t(parts));
            endTitle = quint32(
                std::lower_bound(m_starts.begin() + firstTitle, m_starts.end() - 1, endByte) -
                m_starts.begin());
        }
        std::vector<quint32> *into = &found[size_t(part)];
        // Room for every title of the part: growing would copy, and touch fresh pages each time,
        // for a query as common as "la"; room never written costs no memory.
        into->reserve(endTitle - firstTitle);
        jobs.add([this, needle, length, probe, firstTitle, endTitle, into] {
            scan(m_text.data(), m_starts.data(), firstTitle, endTitle, needle, length, probe,
                 *into);
        });
        firstTitle = endTitle;
    }
    jobs.finish();
    if (parts == 1)
        return std::move(found.front());
    size_t total = 0;
    for (const std::vector<quint32> &part : found)
        total += part.size();
    std::vector<quint32> all;
    all.reserve(total);
    for (const std::vector<quint32> &part : found)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<quint32> SearchIndex::matches(const QString &query) const
{
    if (query.size() < kMinimumQueryLength)
        return {};
    std::string written;
    appendSearchForm(written, query);
    // Only combining marks: nothing to look for.
    if (written.empty())
        return {};
    return scanFor(written);
}

QList<ContentItem> SearchIndex::records(const std::vector<quint32> &positions) const
{
    QList<ContentItem> result(qsizetype(positions.size()));
    if (positions.empty())
        return result;
    // Copying a record counts six references, each in a block of its own: fetching those blocks
    // a few records ahead lets the waits overlap instead of queueing behind each locked count.
    ContentItem *into = result.data();
    auto copy = [this, &positions, into](size_t first, size_t end) {
        constexpr size_t kAhead = 8;
        for (size_t at = first; at < end; ++at) {
            if (at + kAhead < end)
                prefetchCounts(record(positions[at + kAhead]));
            into[at] = record(positions[at]);
        }
    };
    JobShare jobs(helpersFor(positions.size(), kSharedFromResults));
    const size_t parts = jobs.helpers() == 0 ? 1 : size_t(jobs.helpers() + 1) * kJobsPerThread;
    for (size_t part = 0; part < parts; ++part) {
        const size_t first = positions.size() * part / parts;
        const size_t end = positions.size() * (part + 1) / parts;
        jobs.add([copy, first, end] { copy(first, end); });
    }
    jobs.finish();
    return result;
}
