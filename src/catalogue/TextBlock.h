#pragma once

#include "platform/QtArrays.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <string_view>

// The texts of one record in one allocation. Every QString handed out is a view into the same
// reference-counted block, which goes when the last of them goes; a long list's records then
// cost one allocation each rather than one per text. A text changed later detaches from the
// block as any shared QString does.
//
// Texts are all added first, then taken: adding only notes the parts (which must stay alive
// until the first text is taken), and the first text taken writes the block at its exact size.
class TextBlock
{
public:
    static constexpr int maxTexts = 6;
    static constexpr int maxParts = 32;

    TextBlock() = default;
    TextBlock(const TextBlock &) = delete;
    TextBlock &operator=(const TextBlock &) = delete;

    // Adds one text made of UTF-16, Latin-1 and UTF-8 (std::string_view) parts; returns the index
    // text() takes. At most maxTexts texts of maxParts parts in all, and none after the first
    // text().
    template<typename... Parts> int add(const Parts &...parts)
    {
        Q_ASSERT(m_textCount < maxTexts && m_partCount + int(sizeof...(parts)) <= maxParts);
        Q_ASSERT(!m_block.isAllocated());
        (note(parts), ...);
        m_textEnds[size_t(m_textCount)] = m_partCount;
        return m_textCount++;
    }

    // The text added as `index`, sharing the block.
    QString text(int index);

private:
    struct Part
    {
        enum Kind : quint8
        {
            Utf16,
            Latin1,
            Utf8
        };
        const void *data = nullptr;
        qsizetype size = 0; // in its own units; for UTF-8 an upper bound of its UTF-16 length
        Kind kind = Utf16;
    };
    struct Span
    {
        qsizetype start = 0;
        qsizetype size = 0;
    };

    void note(QStringView part) { m_parts[size_t(m_partCount++)] = {part.utf16(), part.size()}; }
    void note(const QString &part) { note(QStringView(part)); }
    void note(QLatin1StringView part)
    {
        m_parts[size_t(m_partCount++)] = {part.data(), part.size(), Part::Latin1};
    }
    void note(std::string_view utf8)
    {
        m_parts[size_t(m_partCount++)] = {utf8.data(), qsizetype(utf8.size()), Part::Utf8};
    }

    void write();
    char16_t *write(const Part &part, char16_t *out);

    std::array<Part, maxParts> m_parts{};
    std::array<int, maxTexts> m_textEnds{};
    std::array<Span, maxTexts> m_spans{};
    int m_partCount = 0;
    int m_textCount = 0;
    QtArrays::SharedText m_block;
};
