/*
 * Copies packets out of the clip in order and patches each copy, so the stored clip stays as it
 * was loaded. next() walks the packet index, wrapping to zero and raising the pass count at the
 * clip's end; rewrite() turns that pass count into the time shift. Continuity counters persist
 * between calls, so packets must be handed out strictly in stream order. There is no locking:
 * calls on one object must not overlap.
 */
#include "LiveLoop.h"

#include <cstring>

namespace {

constexpr int packetSize = 188;
constexpr std::int64_t timestampWrap = std::int64_t(1) << 33;

// The 33 bits lie in five bytes as groups of 3, 15 and 15, each followed by a marker bit; the
// masks and the final shift drop the prefix and the markers.
std::int64_t readTimestamp(const uchar *p)
{
    return (std::int64_t(p[0] & 0x0E) << 29) | (std::int64_t(p[1]) << 22) |
           (std::int64_t(p[2] & 0xFE) << 14) | (std::int64_t(p[3]) << 7) |
           (std::int64_t(p[4]) >> 1);
}

// Keeps the 4-bit prefix and the marker bits as they were.
void writeTimestamp(uchar *p, std::int64_t value)
{
    p[0] = uchar((p[0] & 0xF1) | ((value >> 29) & 0x0E));
    p[1] = uchar(value >> 22);
    p[2] = uchar(((value >> 14) & 0xFE) | 0x01);
    p[3] = uchar(value >> 7);
    p[4] = uchar(((value << 1) & 0xFE) | 0x01);
}

bool hasPesHeaderExtension(uchar streamId)
{
    // program_stream_map, padding, private_stream_2, ECM, EMM, directory, DSMCC, H.222.1 type E
    return streamId != 0xBC && streamId != 0xBE && streamId != 0xBF && streamId != 0xF0 &&
           streamId != 0xF1 && streamId != 0xFF && streamId != 0xF2 && streamId != 0xF8;
}

} // namespace

LiveLoop::LiveLoop(QByteArray clip, double clipSeconds)
    : m_clip(std::move(clip))
    , m_clipSeconds(clipSeconds)
{
    m_packetCount = m_clip.size() / packetSize;
    m_valid = m_packetCount > 0 && m_clip.size() % packetSize == 0 && clipSeconds > 0;
    for (qsizetype i = 0; m_valid && i < m_packetCount; ++i)
        m_valid = m_clip.at(i * packetSize) == 0x47;
}

double LiveLoop::secondsSent() const
{
    if (!m_valid)
        return 0;
    // With a 20 s clip of 1000 packets, pass 2 and next packet 500 give (2 + 0.5) * 20 = 50 s.
    return (double(m_pass) + double(m_nextPacket) / double(m_packetCount)) * m_clipSeconds;
}

QByteArray LiveLoop::next(int packets)
{
    QByteArray out;
    if (!m_valid)
        return out;
    out.resize(qsizetype(packets) * packetSize);
    for (int i = 0; i < packets; ++i) {
        char *dst = out.data() + qsizetype(i) * packetSize;
        std::memcpy(dst, m_clip.constData() + m_nextPacket * packetSize, packetSize);
        rewrite(dst);
        // The pass goes up only after the last packet is rewritten, so that packet still gets the
        // old shift.
        if (++m_nextPacket == m_packetCount) {
            m_nextPacket = 0;
            ++m_pass;
        }
    }
    return out;
}

void LiveLoop::rewrite(char *packet)
{
    auto *p = reinterpret_cast<uchar *>(packet);
    const int pid = ((p[1] & 0x1F) << 8) | p[2];
    const bool payloadStart = p[1] & 0x40;
    const int adaptation = (p[3] >> 4) & 0x3;
    const bool hasPayload = adaptation & 0x1;

    // Continuity counters go on across passes; packets without payload repeat the last one.
    auto [it, inserted] = m_continuity.try_emplace(pid, (p[3] & 0x0F) - (hasPayload ? 1 : 0));
    // The seed is one below the packet's own counter, so a PID's first payload packet keeps its
    // value: 0 seeds -1, which comes back as 0. After 15 the mask wraps to 0.
    if (hasPayload)
        it->second = (it->second + 1) & 0x0F;
    p[3] = uchar((p[3] & 0xF0) | (it->second & 0x0F));

    if (m_pass == 0)
        return;
    // Worked out from the pass count each time, so rounding errors don't add up. Pass 3 of a 20 s
    // clip shifts by 5,400,000 ticks.
    const std::int64_t shift = std::int64_t(m_pass * m_clipSeconds * 90000.0 + 0.5);

    int payload = 4;
    if (adaptation & 0x2) {
        const int length = p[4];
        // Seven bytes are the least that hold the flags and a PCR.
        if (length > 0 && length <= 183 && (p[5] & 0x10) && length >= 7) {
            // PCR: 33-bit base at 90 kHz, 6 reserved bits, 9-bit extension.
            uchar *pcr = p + 6;
            std::int64_t base = (std::int64_t(pcr[0]) << 25) | (std::int64_t(pcr[1]) << 17) |
                                (std::int64_t(pcr[2]) << 9) | (std::int64_t(pcr[3]) << 1) |
                                (pcr[4] >> 7);
            base = (base + shift) % timestampWrap;
            pcr[0] = uchar(base >> 25);
            pcr[1] = uchar(base >> 17);
            pcr[2] = uchar(base >> 9);
            pcr[3] = uchar(base >> 1);
            pcr[4] = uchar((pcr[4] & 0x7F) | ((base & 1) << 7));
        }
        payload = 5 + length;
    }
    // 19 bytes cover the 9-byte PES header start and two 5-byte timestamps, so the reads and
    // writes below stay inside the packet.
    if (!payloadStart || !hasPayload || payload + 19 > packetSize)
        return;
    uchar *pes = p + payload;
    if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || !hasPesHeaderExtension(pes[3]))
        return;
    const int flags = pes[7] >> 6;
    if (flags & 0x2)
        writeTimestamp(pes + 9, (readTimestamp(pes + 9) + shift) % timestampWrap);
    if (flags == 0x3)
        writeTimestamp(pes + 14, (readTimestamp(pes + 14) + shift) % timestampWrap);
}
