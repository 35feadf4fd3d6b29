#pragma once

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <map>

// Plays one short MPEG-TS clip as an endless live stream: every pass over the clip has its
// timestamps (PTS, DTS, PCR) moved on by the clip's length and its continuity counters carried
// on, so a player sees one unbroken broadcast instead of a jump back at every loop.
class LiveLoop
{
public:
    // `clip` is whole 188-byte packets; `clipSeconds` its exact length (audio and video).
    LiveLoop(QByteArray clip, double clipSeconds);

    bool isValid() const { return m_valid; }
    double clipSeconds() const { return m_clipSeconds; }

    // The next `packets` packets of the endless stream (fewer never: it wraps around).
    QByteArray next(int packets);

    // Seconds of stream time handed out so far.
    double secondsSent() const;

private:
    void rewrite(char *packet);

    QByteArray m_clip;
    double m_clipSeconds = 0;
    bool m_valid = false;
    qsizetype m_packetCount = 0;
    qsizetype m_nextPacket = 0;
    std::int64_t m_pass = 0;
    std::map<int, int> m_continuity; // last counter written per PID
};
