/*
 * Paints landscapes in memory and returns them as PNG bytes. Posters and backdrops share one path:
 * a palette chosen by variant, the scene painted with it, then the encoding; posters add a caption
 * in between. Nothing is random and no state is kept, so a variant gives the same shapes each
 * time.
 */
#include "GalleryArt.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

struct Palette
{
    QColor sky;
    QColor horizon;
    QColor glow;
    QColor ground;
};

// Each row reads sky, horizon, glow, ground. Callers take the variant modulo the row count, so
// variant 6 uses the first row again and a new row needs no other change.
const Palette palettes[] = {
    {QColor("#0b1d3a"), QColor("#c2410c"), QColor("#fbbf24"), QColor("#111827")},
    {QColor("#1e1b4b"), QColor("#7c3aed"), QColor("#f0abfc"), QColor("#0f0a1f")},
    {QColor("#052e16"), QColor("#15803d"), QColor("#bef264"), QColor("#03140a")},
    {QColor("#3f0d12"), QColor("#b91c1c"), QColor("#fca5a5"), QColor("#120406")},
    {QColor("#082f49"), QColor("#0e7490"), QColor("#67e8f9"), QColor("#020b12")},
    {QColor("#27272a"), QColor("#a16207"), QColor("#fde68a"), QColor("#09090b")},
};

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sky, a sun and two ranges of hills: enough to read as a picture at any size.
void paintScene(QPainter &p, const QSize &size, const Palette &c, int variant)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, c.sky);
    sky.setColorAt(0.62, c.horizon);
    sky.setColorAt(1, c.ground);
    p.fillRect(QRectF(0, 0, w, h), sky);

    // The sun takes one of four places from 0.30 to 0.66 of the width; variant 5 gives 5 % 4 = 1,
    // so 0.42.
    const QPointF sun(w * (0.3 + 0.12 * (variant % 4)), h * 0.52);
    QRadialGradient glow(sun, w * 0.45);
    // A copy, so that the palette's own colour stays opaque for the disc drawn over the halo.
    QColor halo = c.glow;
    halo.setAlphaF(0.55f);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(0, 0, w, h), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(c.glow);
    p.drawEllipse(sun, w * 0.09, w * 0.09);

    // Back to front: the far range is translucent with its base at 0.66 of the height, the near
    // one opaque at 0.76. On a 600-pixel poster that is 396 and 456.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hills;
        const qreal base = h * (0.66 + 0.1 * layer);
        hills.moveTo(0, h);
        hills.lineTo(0, base);
        const int peaks = 4 + variant % 3 + layer;
        for (int i = 0; i <= peaks; ++i) {
            const qreal x = w * i / peaks;
            const qreal lift = ((i * 37 + variant * 11 + layer * 5) % 9) / 9.0;
            // The curve rises only halfway to its control point, so crests stand 0.04 to about
            // 0.10 of the height above the base. The pass with i = 0 bends outside the left edge
            // and shows nothing.
            hills.quadTo(x - w / peaks / 2, base - h * (0.08 + 0.14 * lift), x, base);
        }
        hills.lineTo(w, h);
        hills.closeSubpath();
        QColor shade = c.ground;
        shade.setAlphaF(layer == 0 ? 0.75f : 1.0f);
        p.setBrush(shade);
        p.drawPath(hills);
    }
}

} // namespace

namespace GalleryArt {

QByteArray poster(int variant, const QString &caption)
{
    QImage image(400, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &c = palettes[variant % std::size(palettes)];
    paintScene(p, image.size(), c, variant);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(54);
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(QRectF(24, 40, 352, 200), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               caption.toUpper());
    return png(image);
}

QByteArray backdrop(int variant)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The palette is that of the poster with the same variant, but the shapes come from the next
    // one, so the two match in colour and differ in outline.
    paintScene(p, image.size(), palettes[variant % std::size(palettes)], variant + 1);
    return png(image);
}

} // namespace GalleryArt
