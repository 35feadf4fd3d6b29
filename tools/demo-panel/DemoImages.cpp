/*
 * Draws pictures with QPainter, encodes them and keeps the bytes in a cache behind one mutex.
 * placeholder() derives colours, circles and text from the seed and fits them to the size, while
 * logo() draws a fixed picture; both look in the cache first and add what they drew. The lock
 * stays held while drawing, so threads asking for the same new picture draw it once and the others
 * wait.
 */
#include "DemoImages.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace

QByteArray DemoImages::placeholder(const QString &seed, int width, int height)
{
    // Clamped before the key is built, so widths 0 and 16 share one entry.
    width = std::clamp(width, 16, 2000);
    height = std::clamp(height, 16, 2000);
    const QString key = QStringLiteral("%1/%2/%3").arg(seed).arg(width).arg(height);

    std::lock_guard lock(m_mutex);
    if (const auto it = m_cache.constFind(key); it != m_cache.cend())
        return *it;

    const QByteArray hash = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha1);
    // The uchar casts keep bytes above 127 from turning negative. Bytes 0x12 and 0x34 give 4660 %
    // 360 = 340; the second hue lies 40 to 119 degrees further round, so the two always differ.
    const int hue = (uchar(hash[0]) << 8 | uchar(hash[1])) % 360;
    const int hue2 = (hue + 40 + uchar(hash[2]) % 80) % 360;

    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(hue, 170, 200));
    gradient.setColorAt(1, QColor::fromHsv(hue2, 200, 70));
    painter.fillRect(image.rect(), gradient);

    // A few circles placed by the seed, so neighbouring cards differ at a glance.
    for (int i = 0; i < 4; ++i) {
        // The radius is 15 to 49 percent of the shorter side. The last hash byte used is 14,
        // within the 20 of SHA-1.
        const int r = std::min(width, height) * (15 + uchar(hash[3 + i]) % 35) / 100;
        const int x = uchar(hash[7 + i]) * width / 255;
        const int y = uchar(hash[11 + i]) * height / 255;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 28 + i * 8));
        painter.drawEllipse(QPoint(x, y), r, r);
    }

    QFont font(QStringLiteral("Roboto"));
    font.setBold(true);
    font.setPixelSize(std::max(10, std::min(width, height) / 9));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(image.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, seed);
    painter.end();

    QByteArray bytes = encode(image, "JPG", 82);
    // Bounds the memory by emptying the whole cache, logo included; arrays already returned keep
    // their shared data.
    if (m_cache.size() > 2000)
        m_cache.clear();
    m_cache.insert(key, bytes);
    return bytes;
}

QByteArray DemoImages::logo()
{
    std::lock_guard lock(m_mutex);
    // Placeholder keys contain slashes, so no seed can collide with this one.
    const QString key = QStringLiteral("logo");
    if (const auto it = m_cache.constFind(key); it != m_cache.cend())
        return *it;

    QImage image(512, 160, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the background must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(8, 24, 112, 112), 24, 24);
    painter.fillPath(badge, QColor(0xE5, 0x09, 0x14));
    QPainterPath play;
    play.moveTo(48, 52);
    play.lineTo(96, 80);
    play.lineTo(48, 108);
    play.closeSubpath();
    painter.fillPath(play, Qt::white);

    QFont font(QStringLiteral("Roboto"));
    font.setBold(true);
    font.setPixelSize(64);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(140, 0, 372, 160), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("VelMora"));
    painter.end();

    QByteArray bytes = encode(image, "PNG", -1);
    m_cache.insert(key, bytes);
    return bytes;
}
