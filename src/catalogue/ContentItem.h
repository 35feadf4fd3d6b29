#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// One catalogue entry: a live channel, a movie, a series or an episode. An immutable value;
// identity is the id alone.
class ContentItem
{
    Q_GADGET
    QML_VALUE_TYPE(contentItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString posterUrl READ posterUrl CONSTANT)
    Q_PROPERTY(QString backdropUrl READ backdropUrl CONSTANT)
    Q_PROPERTY(QString streamUrl READ streamUrl CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(double rating READ rating CONSTANT)
    Q_PROPERTY(qint64 lastPosition READ lastPosition CONSTANT)
    Q_PROPERTY(qint64 lastDuration READ lastDuration CONSTANT)
    Q_PROPERTY(bool isLive READ isLive CONSTANT)

public:
    ContentItem() = default;
    // An empty backdropUrl becomes posterUrl; lastPosition starts at zero.
    ContentItem(QString id, QString title, QString posterUrl, QString streamUrl, QString category,
                QString backdropUrl = {}, double rating = 0.0);

    const QString &id() const { return m_id; }
    const QString &title() const { return m_title; }
    const QString &posterUrl() const { return m_posterUrl; }
    const QString &backdropUrl() const { return m_backdropUrl; }
    const QString &streamUrl() const { return m_streamUrl; }
    // The kind ("live", "movie", "series"), never a panel category.
    const QString &category() const { return m_category; }
    double rating() const { return m_rating; }
    // Resume position in whole seconds.
    qint64 lastPosition() const { return m_lastPosition; }
    // The duration known when that position was reached, in whole seconds; zero when unknown.
    qint64 lastDuration() const { return m_lastDuration; }

    bool isLive() const;

    // The same entry with another resume position (from a profile's history).
    ContentItem withLastPosition(qint64 seconds, qint64 durationSeconds = 0) const;

    // The seven-key form stored for favorites (and, with three more keys, for history):
    // compact, keys in fixed order, "rating" always written as a real.
    QByteArray toCatalogueJson() const;

    // Favorites reader: absent keys take defaults. nullopt when a value has the wrong type or
    // the text is not a JSON object.
    static std::optional<ContentItem> readLenient(const QByteArray &json);
    static std::optional<ContentItem> readLenient(const QJsonObject &object);
    // History reader: "id", "title", "posterUrl", "streamUrl" and "category" are required;
    // "positionSeconds" becomes lastPosition and "durationSeconds", when it is a number,
    // lastDuration.
    static std::optional<ContentItem> readStrict(const QByteArray &json);
    static std::optional<ContentItem> readStrict(const QJsonObject &object);

    friend bool operator==(const ContentItem &a, const ContentItem &b) { return a.m_id == b.m_id; }

private:
    QString m_id;
    QString m_title;
    QString m_posterUrl;
    QString m_backdropUrl;
    QString m_streamUrl;
    QString m_category;
    double m_rating = 0.0;
    // 32 bits of seconds each (68 years) keep the record the size it had with the position alone:
    // a catalogue holds hundreds of thousands of records.
    qint32 m_lastPosition = 0;
    qint32 m_lastDuration = 0;
};

// Its members are implicitly shared Qt values, which may be moved in memory as bytes.
Q_DECLARE_TYPEINFO(ContentItem, Q_RELOCATABLE_TYPE);

inline size_t qHash(const ContentItem &item, size_t seed = 0)
{
    return qHash(item.id(), seed);
}
