#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Where a card's picture comes from. A card first loads the source it was given; when that
// fails, a plain-HTTP link is retried over HTTPS; then the picture is asked of the image proxy,
// which answers with a seeded placeholder of its own when it cannot fetch it either.
//
// One instance per QML engine holds the two service addresses (the composition root binds them
// from the settings); the rules themselves are static.
class Artwork : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString imageProxyEndpoint READ imageProxyEndpoint WRITE setImageProxyEndpoint NOTIFY
                   endpointsChanged)
    Q_PROPERTY(QString placeholderImageEndpoint READ placeholderImageEndpoint WRITE
                   setPlaceholderImageEndpoint NOTIFY endpointsChanged)

public:
    // The placeholder picture's size differs by card: 300 by 450 for posters, 1280 by 720 for
    // slides.
    enum Shape
    {
        Poster,
        Slide
    };
    Q_ENUM(Shape)

    explicit Artwork(QObject *parent = nullptr);

    QString imageProxyEndpoint() const { return m_imageProxyEndpoint; }
    void setImageProxyEndpoint(const QString &endpoint);
    QString placeholderImageEndpoint() const { return m_placeholderImageEndpoint; }
    void setPlaceholderImageEndpoint(const QString &endpoint);

    // The URL to load on rung `attempt` of the ladder (0: the source as given, trimmed; 1: the
    // HTTPS form of an "http://" source; otherwise the proxy URL).
    static QString artworkUrl(const QString &source, const QString &seedId, Shape shape,
                              int attempt, const QString &imageProxyEndpoint,
                              const QString &placeholderImageEndpoint);

    // Percent-encoding of a URI component: UTF-8, every byte encoded except letters, digits and
    // - _ . ! ~ * ' ( ).
    static QString encodeUriComponent(const QString &text);

    static QString sizePath(Shape shape);

    // A rating with exactly one decimal: 7.46 gives "7.5", 8 gives "8.0".
    static QString ratingText(double rating);

    Q_INVOKABLE QString url(const QString &source, const QString &seedId, Artwork::Shape shape,
                            int attempt) const;
    Q_INVOKABLE QString formatRating(double rating) const { return ratingText(rating); }

Q_SIGNALS:
    void endpointsChanged();

private:
    QString m_imageProxyEndpoint;
    QString m_placeholderImageEndpoint;
};
