/*
 * Works out which URL to load on each attempt at a picture, and formats ratings. The instance
 * holds only the two endpoints, and url hands them to the static artworkUrl, which reads no state
 * of its own. A change to either endpoint emits the same signal.
 */
#include "screens/kit/Artwork.h"

#include <QUrl>
#include <cmath>

Artwork::Artwork(QObject *parent)
    : QObject(parent)
{}

void Artwork::setImageProxyEndpoint(const QString &endpoint)
{
    if (endpoint == m_imageProxyEndpoint)
        return;
    m_imageProxyEndpoint = endpoint;
    Q_EMIT endpointsChanged();
}

void Artwork::setPlaceholderImageEndpoint(const QString &endpoint)
{
    if (endpoint == m_placeholderImageEndpoint)
        return;
    m_placeholderImageEndpoint = endpoint;
    Q_EMIT endpointsChanged();
}

QString Artwork::sizePath(Shape shape)
{
    return shape == Slide ? QStringLiteral("/1280/720") : QStringLiteral("/300/450");
}

// Keeps a source's own "&" or "?" from being read as part of the proxy's query: "a b&c" becomes
// "a%20b%26c".
QString Artwork::encodeUriComponent(const QString &text)
{
    // toPercentEncoding leaves letters, digits and "-._~" alone; the rest of the unreserved
    // set of a URI component is added here.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

QString Artwork::artworkUrl(const QString &source, const QString &seedId, Shape shape, int attempt,
                            const QString &imageProxyEndpoint,
                            const QString &placeholderImageEndpoint)
{
    const QString s = source.trimmed();
    if (attempt <= 0)
        return s;
    static const QString plain = QStringLiteral("http://");
    if (attempt == 1 && s.startsWith(plain))
        return QStringLiteral("https://") + s.mid(plain.size());
    // The seed is an identifier of ours ("vod_123", "mv_vod_123") and goes in as it is.
    return imageProxyEndpoint + QStringLiteral("/?url=") + encodeUriComponent(s) +
           QStringLiteral("&default=") + placeholderImageEndpoint + QStringLiteral("/seed/") +
           seedId + sizePath(shape);
}

QString Artwork::ratingText(double rating)
{
    // NaN and infinity would otherwise print as "nan" and "inf".
    if (!std::isfinite(rating))
        return QStringLiteral("0.0");
    return QString::number(rating, 'f', 1);
}

QString Artwork::url(const QString &source, const QString &seedId, Artwork::Shape shape,
                     int attempt) const
{
    return artworkUrl(source, seedId, shape, attempt, m_imageProxyEndpoint,
                      m_placeholderImageEndpoint);
}
