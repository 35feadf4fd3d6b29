#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <mutex>

// Pictures the demo serves: a placeholder per seed (the same picture for the same seed and
// size) and the vendor logo. Encoded once and kept; safe to call from the server's threads.
class DemoImages
{
public:
    // JPEG of `width` by `height` (each clamped to 16..2000).
    QByteArray placeholder(const QString &seed, int width, int height);
    // PNG of the vendor logo.
    QByteArray logo();

private:
    std::mutex m_mutex;
    QHash<QString, QByteArray> m_cache;
};
