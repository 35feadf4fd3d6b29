#pragma once

#include <QByteArray>
#include <vector>

// An answer's body as it arrives, kept in blocks that never move, and handed over whole at the
// end. Growing one buffer in place instead (the C library remaps a large block to a new address
// as it grows) left every page it moved slow to reach the first time after (bench/README.md).
//
// Blocks double in size up to a bound, so what is allocated ahead of the bytes received stays
// small. A declared length is only a hint: once half of it has arrived, the rest goes straight
// into one block that ends where the declared length does, so most of a large body is never
// copied; that block is never more than twice what has arrived, as doubling would have it.
class BodyBuffer
{
public:
    // `padding` is the spare capacity take() leaves after the bytes.
    explicit BodyBuffer(qsizetype padding)
        : m_padding(padding)
    {}

    // The length the server declared, if any; more or fewer bytes may still come.
    void expect(qint64 declaredSize) { m_declared = declaredSize; }

    void append(const char *data, qsizetype size);

    qsizetype size() const { return m_size; }

    // The bytes received, in one array with the padding's spare capacity after them; the buffer
    // is left empty. A body that fit in one block is handed over as it is.
    QByteArray take();

private:
    void startBlock(qsizetype more);
    // What the last block still takes, keeping the padding's room free.
    qsizetype roomLeft();
    // Every block's bytes in one new block of `capacity`; the blocks are gone.
    QByteArray joined(qsizetype capacity);

    const qsizetype m_padding;
    std::vector<QByteArray> m_blocks;
    qsizetype m_size = 0;
    qsizetype m_blockBytes = 0; // the last block's, in whole
    qint64 m_declared = -1;
};
