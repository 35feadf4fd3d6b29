#pragma once

#include "screens/kit/Artwork.h"

#include <QQuickItem>
#include <QUrl>

// The fallback ladder of one card's picture. The card's image reports each failed load; the
// ladder then moves one rung down, right after the frame that shows the failure, and after the
// last rung it settles on the final placeholder. It never goes back up: only a different
// picture (another source or seed) starts it again.
//
// An item, not a plain object, so that it knows the window whose next frame it waits for and
// dies with the card.
class ArtworkLadder : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString seedId READ seedId WRITE setSeedId NOTIFY seedIdChanged)
    Q_PROPERTY(Artwork::Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(QString imageProxyEndpoint READ imageProxyEndpoint WRITE setImageProxyEndpoint NOTIFY
                   endpointsChanged)
    Q_PROPERTY(QString placeholderImageEndpoint READ placeholderImageEndpoint WRITE
                   setPlaceholderImageEndpoint NOTIFY endpointsChanged)
    Q_PROPERTY(int attempt READ attempt NOTIFY attemptChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(bool exhausted READ exhausted NOTIFY exhaustedChanged)

public:
    explicit ArtworkLadder(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QString seedId() const { return m_seedId; }
    void setSeedId(const QString &seedId);
    Artwork::Shape shape() const { return m_shape; }
    void setShape(Artwork::Shape shape);
    QString imageProxyEndpoint() const { return m_imageProxyEndpoint; }
    void setImageProxyEndpoint(const QString &endpoint);
    QString placeholderImageEndpoint() const { return m_placeholderImageEndpoint; }
    void setPlaceholderImageEndpoint(const QString &endpoint);

    int attempt() const { return m_attempt; }
    QUrl url() const { return m_url; }
    bool exhausted() const { return m_exhausted; }

    // The picture at url() could not be loaded.
    Q_INVOKABLE void reportFailure();

Q_SIGNALS:
    void sourceChanged();
    void seedIdChanged();
    void shapeChanged();
    void endpointsChanged();
    void attemptChanged();
    void urlChanged();
    void exhaustedChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void restart();
    void advance();
    void refreshUrl(bool reload);
    void cancelPendingAdvance();

    QString m_source;
    QString m_seedId;
    Artwork::Shape m_shape = Artwork::Poster;
    QString m_imageProxyEndpoint;
    QString m_placeholderImageEndpoint;
    int m_attempt = 0;
    QUrl m_url;
    bool m_exhausted = false;
    bool m_waiting = false;
    // A failure seen before the card was in a window; handled once it is.
    bool m_failedOffScreen = false;
    quint64 m_generation = 0;
    QMetaObject::Connection m_pendingAdvance;
};
