#include "catalogue/TextBlock.h"

#include <algorithm>
#include <cstring>

void TextBlock::write()
{
    qsizetype capacity = m_textCount; // each text's terminator, as every QString's own data ends
    for (int i = 0; i < m_partCount; ++i)
        capacity += m_parts[size_t(i)].size;
    m_block.allocate(capacity);
    char16_t *const begin = m_block.data();
    char16_t *out = begin;
    int part = 0;
    for (int t = 0; t < m_textCount; ++t) {
        char16_t *const start = out;
        for (; part < m_textEnds[size_t(t)]; ++part)
            out = write(m_parts[size_t(part)], out);
        m_spans[size_t(t)] = {start - begin, out - start};
        *out++ = u'\0';
    }
}

char16_t *TextBlock::write(const Part &part, char16_t *out)
{
    const auto size = size_t(part.size);
    if (size == 0)
        return out; // its data may be null
    switch (part.kind) {
    case Part::Utf16:
        std::memcpy(out, part.data, size * sizeof(char16_t));
        return out + size;
    case Part::Latin1:
        return std::copy_n(static_cast<const unsigned char *>(part.data), size, out);
    case Part::Utf8:
        break;
    }
    const auto *bytes = static_cast<const unsigned char *>(part.data);
    if (std::all_of(bytes, bytes + size, [](unsigned char c) { return c < 0x80; }))
        return std::copy_n(bytes, size, out);
    // Decoded as everywhere else (invalid sequences included); never longer than its bytes.
    const QString decoded = QString::fromUtf8(static_cast<const char *>(part.data), part.size);
    std::memcpy(out, decoded.utf16(), size_t(decoded.size()) * sizeof(char16_t));
    return out + decoded.size();
}

QString TextBlock::text(int index)
{
    Q_ASSERT(index >= 0 && index < m_textCount);
    if (!m_block.isAllocated())
        write();
    const Span span = m_spans[size_t(index)];
    return m_block.text(span.start, span.size);
}
