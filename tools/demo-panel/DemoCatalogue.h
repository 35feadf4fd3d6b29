#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The demo provider's catalogue and the vendor's bootstrap answer, as JSON in the varied shapes
// real panels send (numbers or texts, absolute, relative or missing artwork, arrays or single
// values). Everything is made from fixed tables, so every run serves the same catalogue; only
// the event channels' start times and the account's expiry follow the clock.
class DemoCatalogue
{
public:
    static constexpr int channelCount = 40;
    static constexpr int firstChannelId = 101;
    static constexpr int movieCount = 60;
    static constexpr int firstMovieId = 1001;
    static constexpr int seriesCount = 12;
    static constexpr int firstSeriesId = 2001;

    explicit DemoCatalogue(QString baseUrl);

    QByteArray account(const QString &username, const QString &password,
                       const QDateTime &now) const;
    QByteArray liveCategories() const;
    QByteArray vodCategories() const;
    QByteArray seriesCategories() const;
    QByteArray liveStreams(const QString &categoryId, const QDateTime &now) const;
    QByteArray vodStreams(const QString &categoryId) const;
    QByteArray series(const QString &categoryId) const;
    std::optional<QByteArray> vodInfo(const QString &vodId) const;
    std::optional<QByteArray> seriesInfo(const QString &seriesId) const;
    QByteArray bootstrap(const QString &dns) const;

    // Which generated clip plays a channel (0 to channelCount - 1), or -1 when there is no such
    // channel.
    static int channelClip(int streamId);
    // Whether an episode id exists.
    static bool isEpisode(int episodeId);

private:
    QString m_base;
};
