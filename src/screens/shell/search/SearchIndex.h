#pragma once

#include "catalogue/ContentItem.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

// The search page's view of the whole catalogue: every title in its search form, packed into one
// buffer, so that a keystroke is one linear scan.
//
// What a query finds (what users see): nothing below kMinimumQueryLength characters; otherwise
// the channels whose title contains the query, then the movies, then the series, each in its
// list's order, without limit or de-duplication. Both sides are compared in their search form:
// each character decomposed, without its accents and other combining marks, in lower case, so
// "codigo", "código" and "CÓDIGO" find each other and "n" finds "ñ". No trimming.
//
// - Threads: build() takes a while on a big catalogue (hundreds of milliseconds); run it off the
//   UI thread and hand the result over. The built index is immutable: any thread may query it.
// - A query on a big catalogue shares its scan with threads of the global pool that are free at
//   the time; a busy pool leaves the work to the calling thread.
// - Memory: the titles' search forms once more (about a byte a character for Latin text) and four
//   bytes a title; the records themselves are the caller's lists, implicitly shared. A query's
//   answer is four bytes a result (its positions); copying the records is left to whoever needs
//   them as a list.
class SearchIndex
{
public:
    static constexpr qsizetype kMinimumQueryLength = 2;

    static std::shared_ptr<const SearchIndex>
    build(QList<ContentItem> channels, QList<ContentItem> movies, QList<ContentItem> series);

    // Where the results of `query` are among channels, movies and series together, in order.
    std::vector<quint32> matches(const QString &query) const;
    // The record at a position matches() gave.
    const ContentItem &record(quint32 position) const;
    // The records at `positions`, copied into one list.
    QList<ContentItem> records(const std::vector<quint32> &positions) const;

    QList<ContentItem> results(const QString &query) const { return records(matches(query)); }

    // Channels, movies and series together.
    qsizetype size() const { return qsizetype(m_starts.size()) - 1; }

private:
    SearchIndex() = default;

    // Positions of the titles that contain `written` (a search form, not empty), in order.
    std::vector<quint32> scanFor(const std::string &written) const;

    QList<ContentItem> m_lists[3];
    // Where each list starts among all titles; m_listStarts[3] == size().
    quint32 m_listStarts[4] = {};
    // The titles' search forms, packed: title i is
    // m_text[m_starts[i], m_starts[i + 1]).
    std::string m_text;
    std::vector<quint32> m_starts;
    // How often each byte occurs in m_text.
    std::array<quint32, 256> m_frequency = {};
};
