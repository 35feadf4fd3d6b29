#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// A catalogue of a provider's size, for trying the player where real panels strain it: tens to
// hundreds of categories per kind, varied Spanish titles, ratings and dates, artwork the demo
// draws and streams that play the demo's clips. Generated once from a fixed seed, so every run
// serves the same bytes; the whole lists are kept as answers and a category's list is cut from
// them on request.
class ScaledCatalogue
{
public:
    struct Size
    {
        int channels = 0;
        int movies = 0;
        int series = 0;
    };
    static constexpr Size providerSize{20000, 300000, 100000};

    // "provider", or a factor of the provider's size ("0.001"); nothing when the text is neither.
    static std::optional<Size> parse(const QString &text);

    static constexpr int firstChannelId = 100001;
    static constexpr int firstMovieId = 1000001;
    static constexpr int firstSeriesId = 5000001;
    static constexpr int firstEpisodeId = 10000000;

    using Bytes = std::shared_ptr<const QByteArray>;

    ScaledCatalogue(const QString &baseUrl, Size size);
    ~ScaledCatalogue();

    // The answer to a panel action (`id` is the vod_id or series_id asked for); null for the
    // actions it does not serve (the sign-in).
    Bytes answer(const QString &action, const QString &categoryId, const QString &id) const;

    // Which of the `clips` live clips plays a channel, or -1 when there is no such channel.
    int channelClip(int streamId, int clips) const;
    bool isMovie(int streamId) const;
    bool isEpisode(int episodeId) const;

private:
    struct List;
    Bytes categoryList(const List &list, const QString &categoryId) const;
    QByteArray vodInfo(const QString &vodId) const;
    QByteArray seriesInfo(const QString &seriesId) const;

    QString m_base;
    Size m_size;
    std::unique_ptr<List> m_live;
    std::unique_ptr<List> m_movies;
    std::unique_ptr<List> m_series;
};
