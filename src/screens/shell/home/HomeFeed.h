#pragma once

#include "screens/shell/ContentListModel.h"
#include "screens/shell/ShellPage.h"
#include "screens/shell/home/FeaturedSlideListModel.h"

class Messages;

// The shell's first page: the featured carousel, then the rails of upcoming events, what the
// profile was watching, the first movie and series categories and both by rating. HomeFeedView.qml
// draws it.
class HomeFeed : public ShellPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString firstMovieCategoryTitle READ firstMovieCategoryTitle NOTIFY titlesChanged)
    Q_PROPERTY(QString firstSeriesCategoryTitle READ firstSeriesCategoryTitle NOTIFY titlesChanged)
    // Whose progress the cards show.
    Q_PROPERTY(QString profileId READ profileId NOTIFY profileIdChanged)
    Q_PROPERTY(FeaturedSlideListModel *featuredSlides READ featuredSlides CONSTANT)
    Q_PROPERTY(ContentListModel *continueWatching READ continueWatching CONSTANT)
    Q_PROPERTY(ContentListModel *upcomingEvents READ upcomingEvents CONSTANT)
    Q_PROPERTY(ContentListModel *firstMovieCategoryItems READ firstMovieCategoryItems CONSTANT)
    Q_PROPERTY(ContentListModel *firstSeriesCategoryItems READ firstSeriesCategoryItems CONSTANT)
    Q_PROPERTY(ContentListModel *topRatedMovies READ topRatedMovies CONSTANT)
    Q_PROPERTY(ContentListModel *topRatedSeries READ topRatedSeries CONSTANT)

public:
    explicit HomeFeed(Messages &messages, QObject *parent = nullptr);

    // One update: the page never shows half a catalogue. The titles go first, so a rail renamed
    // with its category is remade before its cards are made, not after.
    void showCatalogue(const ShellCatalogue &catalogue) override;
    void setProfileId(const QString &profileId);

    // A card of `list` at `row`.
    Q_INVOKABLE void open(ContentListModel *list, int row);
    // A carousel slide: a sponsor's message, or the item it features.
    Q_INVOKABLE void activateSlide(int row);

    QString firstMovieCategoryTitle() const { return m_firstMovieCategoryTitle; }
    QString firstSeriesCategoryTitle() const { return m_firstSeriesCategoryTitle; }
    QString profileId() const { return m_profileId; }
    FeaturedSlideListModel *featuredSlides() { return &m_featuredSlides; }
    ContentListModel *continueWatching() { return &m_continueWatching; }
    ContentListModel *upcomingEvents() { return &m_upcomingEvents; }
    ContentListModel *firstMovieCategoryItems() { return &m_firstMovieCategoryItems; }
    ContentListModel *firstSeriesCategoryItems() { return &m_firstSeriesCategoryItems; }
    ContentListModel *topRatedMovies() { return &m_topRatedMovies; }
    ContentListModel *topRatedSeries() { return &m_topRatedSeries; }

    static QString sponsorMessage(const QString &title)
    {
        return QStringLiteral("Abriendo patrocinio: ") + title;
    }

Q_SIGNALS:
    void titlesChanged();
    void profileIdChanged();

private:
    Messages &m_messages;
    QString m_firstMovieCategoryTitle = QStringLiteral("Películas de Estreno");
    QString m_firstSeriesCategoryTitle = QStringLiteral("Series de Estreno");
    QString m_profileId;
    FeaturedSlideListModel m_featuredSlides;
    ContentListModel m_continueWatching;
    ContentListModel m_upcomingEvents;
    ContentListModel m_firstMovieCategoryItems;
    ContentListModel m_firstSeriesCategoryItems;
    ContentListModel m_topRatedMovies;
    ContentListModel m_topRatedSeries;
};
