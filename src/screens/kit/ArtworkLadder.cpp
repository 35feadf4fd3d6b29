#include "screens/kit/ArtworkLadder.h"

#include <QQuickWindow>

ArtworkLadder::ArtworkLadder(QQuickItem *parent)
    : QQuickItem(parent)
{}

void ArtworkLadder::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    restart();
}

void ArtworkLadder::setSeedId(const QString &seedId)
{
    if (seedId == m_seedId)
        return;
    m_seedId = seedId;
    Q_EMIT seedIdChanged();
    restart();
}

void ArtworkLadder::setShape(Artwork::Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Q_EMIT shapeChanged();
    refreshUrl(false);
}

void ArtworkLadder::setImageProxyEndpoint(const QString &endpoint)
{
    if (endpoint == m_imageProxyEndpoint)
        return;
    m_imageProxyEndpoint = endpoint;
    Q_EMIT endpointsChanged();
    refreshUrl(false);
}

void ArtworkLadder::setPlaceholderImageEndpoint(const QString &endpoint)
{
    if (endpoint == m_placeholderImageEndpoint)
        return;
    m_placeholderImageEndpoint = endpoint;
    Q_EMIT endpointsChanged();
    refreshUrl(false);
}

void ArtworkLadder::componentComplete()
{
    QQuickItem::componentComplete();
    refreshUrl(false);
}

void ArtworkLadder::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Cards are often built before their page is put in the window.
    if (change == ItemSceneChange && value.window && m_failedOffScreen)
        reportFailure();
}

void ArtworkLadder::restart()
{
    // Another picture: the old one's rung says nothing about it.
    cancelPendingAdvance();
    m_failedOffScreen = false;
    const bool wasExhausted = m_exhausted;
    const bool attemptMoved = m_attempt != 0;
    m_exhausted = false;
    m_attempt = 0;
    if (attemptMoved)
        Q_EMIT attemptChanged();
    if (wasExhausted)
        Q_EMIT exhaustedChanged();
    refreshUrl(false);
}

void ArtworkLadder::refreshUrl(bool reload)
{
    if (!isComponentComplete())
        return;
    const QString text = Artwork::artworkUrl(m_source, m_seedId, m_shape, m_attempt,
                                             m_imageProxyEndpoint, m_placeholderImageEndpoint);
    const QUrl next(text);
    if (next == m_url && reload) {
        // Rungs 1 and 2 can name the same proxy URL; an image whose source does not change would
        // not try again, so clear it first.
        m_url = QUrl();
        Q_EMIT urlChanged();
    }
    if (next != m_url) {
        m_url = next;
        Q_EMIT urlChanged();
    }
    // Nothing to load counts as a failure at once (it ends at the proxy's placeholder).
    if (text.isEmpty() && !m_exhausted)
        reportFailure();
}

void ArtworkLadder::reportFailure()
{
    if (m_exhausted || m_waiting)
        return;
    if (m_attempt > 1) {
        m_exhausted = true;
        Q_EMIT exhaustedChanged();
        return;
    }
    QQuickWindow *shownIn = window();
    if (!shownIn) {
        m_failedOffScreen = true;
        return;
    }
    m_failedOffScreen = false;
    // Advance only once the frame that shows the failure is out, never while it is built.
    // frameSwapped may come from the render thread and more than once before the queued call
    // runs; the generation makes every stale or repeated call a no-op.
    m_waiting = true;
    const quint64 generation = ++m_generation;
    m_pendingAdvance = connect(
        shownIn, &QQuickWindow::frameSwapped, this,
        [this, generation] {
            if (!m_waiting || generation != m_generation)
                return;
            cancelPendingAdvance();
            if (window())
                advance();
        },
        Qt::QueuedConnection);
    shownIn->update();
}

void ArtworkLadder::advance()
{
    ++m_attempt;
    Q_EMIT attemptChanged();
    refreshUrl(true);
}

void ArtworkLadder::cancelPendingAdvance()
{
    m_waiting = false;
    ++m_generation;
    disconnect(m_pendingAdvance);
    m_pendingAdvance = {};
}
