#pragma once

#include "catalogue/ContentItem.h"
#include "catalogue/PanelAccount.h"
#include "catalogue/SeriesDetails.h"
#include "screens/kit/Screen.h"
#include "screens/shell/series/EpisodeListModel.h"

#include <QCoroTask>
#include <QList>
#include <QQmlEngine>
#include <functional>
#include <optional>

class FavoritesService;
class HistoryService;
class PanelClient;

// The page of one series, opened over the shell: its seasons and episodes from the panel, the
// artwork and facts, the heart, and the player for an episode. SeriesDetailScreenView.qml draws
// it. Back keys close it once the details are shown; the loading and error views ignore them.
class SeriesDetailScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the navigator")
    Q_PROPERTY(bool isLoadingDetails READ isLoadingDetails NOTIFY detailsChanged)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY detailsChanged)
    Q_PROPERTY(SeriesDetails details READ details NOTIFY detailsChanged)
    Q_PROPERTY(QList<int> seasons READ seasons NOTIFY detailsChanged)
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY selectedSeasonChanged)
    // Where the selected season's chip is among `seasons`; -1 when none is.
    Q_PROPERTY(int selectedSeasonIndex READ selectedSeasonIndex NOTIFY selectedSeasonChanged)
    Q_PROPERTY(EpisodeListModel *episodes READ episodes CONSTANT)
    Q_PROPERTY(bool isFavoriteSeries READ isFavoriteSeries NOTIFY favoriteChanged)

public:
    struct Services
    {
        PanelClient &panel;
        FavoritesService &favorites;
        HistoryService &history;
        // Opens the player over this page; the task ends when the player has closed.
        std::function<QCoro::Task<>(ContentItem item, QString profileId, QList<ContentItem> items,
                                    int index)>
            player;
    };

    SeriesDetailScreen(ContentItem series, PanelAccount account, QString profileId,
                       Services services, QObject *parent = nullptr);

    bool isLoadingDetails() const { return m_loading; }
    bool hasDetails() const { return m_details.has_value(); }
    SeriesDetails details() const { return m_details.value_or(SeriesDetails()); }
    QList<int> seasons() const { return m_details ? m_details->seasons : QList<int>(); }
    int selectedSeason() const { return m_selectedSeason; }
    int selectedSeasonIndex() const { return int(seasons().indexOf(m_selectedSeason)); }
    EpisodeListModel *episodes() { return &m_episodes; }
    bool isFavoriteSeries() const { return m_favorite; }
    const ContentItem &series() const { return m_series; }

    // The details and the heart's state, asked at the same time.
    QCoro::Task<> open();
    // The details asked again after they failed to load.
    Q_INVOKABLE void retry();
    // A season chip: its episodes replace the rows.
    Q_INVOKABLE void selectSeason(int season);
    // An episode row: the player with the season's episodes, from where this profile left it.
    Q_INVOKABLE void playEpisode(int row);
    QCoro::Task<> playEpisodeTask(int row);
    Q_INVOKABLE void toggleFavorite();
    QCoro::Task<> toggleFavoriteTask();
    // The page's back arrow.
    Q_INVOKABLE void goBack();

    // What the player is given for an episode of `series` (ids "ep_" + the panel's id).
    static ContentItem handOffItem(const ContentItem &series, const SeriesDetails &details,
                                   const Episode &episode);

    bool handleBack() override;
    void close() override;

Q_SIGNALS:
    void detailsChanged();
    void selectedSeasonChanged();
    void favoriteChanged();

private:
    QCoro::Task<> loadDetails();
    QCoro::Task<> readFavorite();
    void setFavorite(std::optional<bool> favorite);

    ContentItem m_series;
    PanelAccount m_account;
    QString m_profileId;
    Services m_services;
    std::optional<SeriesDetails> m_details;
    EpisodeListModel m_episodes;
    bool m_loading = true;
    bool m_favorite = false;
    bool m_toggling = false;
    bool m_opening = false; // an episode is on its way to the player
    bool m_closed = false;
    int m_selectedSeason = 1;
};
