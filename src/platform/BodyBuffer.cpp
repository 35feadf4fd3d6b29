#include "platform/BodyBuffer.h"

#include "platform/MemoryPolicy.h"
#include "platform/QtArrays.h"

#include <algorithm>

namespace {

// The first block holds a typical small answer whole; the bound keeps the room allocated ahead
// of the bytes small next to a large answer.
constexpr qsizetype kFirstBlockBytes = 64 * 1024;
constexpr qsizetype kLargestBlockBytes = 8 * 1024 * 1024;

// Large pages cover only whole, aligned 2 MiB ranges, so a large block starts on such a boundary
// (the memory before it is never touched). A large body is written much faster into large pages
// than one small page at a time (bench/README.md).
constexpr qsizetype kLargePage = 2 * 1024 * 1024;

QByteArray emptyBlock(qsizetype capacity)
{
    if (capacity < kLargePage) {
        QByteArray block;
        block.reserve(capacity);
        return block;
    }
    // The space before the aligned start counts as room at the front, as after a removal.
    return QtArrays::emptyBytesPlaced(capacity + kLargePage, [capacity](char *start) {
        const auto aligned =
            (quintptr(start) + quintptr(kLargePage) - 1) & ~quintptr(kLargePage - 1);
        char *const data = start + (aligned - quintptr(start));
        MemoryPolicy::adviseLargePages(data, std::size_t(capacity));
        return data;
    });
}

} // namespace

void BodyBuffer::append(const char *data, qsizetype size)
{
    while (size > 0) {
        if (roomLeft() == 0)
            startBlock(size);
        const qsizetype part = std::min(size, roomLeft());
        m_blocks.back().append(data, part);
        data += part;
        size -= part;
        m_size += part;
    }
}

void BodyBuffer::startBlock(qsizetype more)
{
    // Every block keeps room for the padding, so a body that ends in its first block, or in the
    // one sized from the declared length, is handed over without a copy.
    const qint64 rest = m_declared - m_size;
    if (m_declared > 0 && rest >= more && 2 * qint64(m_size) >= m_declared) {
        QByteArray whole = joined(qsizetype(m_declared) + m_padding);
        m_blocks.push_back(std::move(whole));
        m_blockBytes = m_declared;
        return;
    }
    m_blockBytes =
        m_blocks.empty() ? kFirstBlockBytes : std::min(2 * m_blockBytes, kLargestBlockBytes);
    m_blocks.push_back(emptyBlock(m_blockBytes));
}

qsizetype BodyBuffer::roomLeft()
{
    return m_blocks.empty()
               ? 0
               : std::max(qsizetype(0), QtArrays::roomAtEnd(m_blocks.back()) - m_padding);
}

QByteArray BodyBuffer::joined(qsizetype capacity)
{
    QByteArray whole = emptyBlock(capacity);
    // Each block goes once copied, so the body is held about once, not twice, meanwhile.
    for (QByteArray &block : m_blocks) {
        whole.append(block.constData(), block.size());
        block = QByteArray();
    }
    m_blocks.clear();
    return whole;
}

QByteArray BodyBuffer::take()
{
    QByteArray whole =
        m_blocks.size() == 1 ? std::move(m_blocks.front()) : joined(m_size + m_padding);
    m_blocks.clear();
    m_size = 0;
    m_blockBytes = 0;
    return whole;
}
