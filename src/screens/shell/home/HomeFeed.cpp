/*
 * Fills the home page from one catalogue and turns choices on it into messages or opened items.
 * showCatalogue updates the titles and then six of the seven lists, leaving m_continueWatching
 * alone. activateSlide depends on those lists: a slide carries only its item's id, so the item
 * itself is looked up in the first movie and series rails.
 */
#include "screens/shell/home/HomeFeed.h"

#include "screens/kit/Messages.h"

#include <algorithm>

// The models are members, not heap objects: each leaves its parent's child list when destroyed,
// before QObject's destructor deletes the children that remain.
HomeFeed::HomeFeed(Messages &messages, QObject *parent)
    : ShellPage(parent)
    , m_messages(messages)
{
    // The lists are the page's: QML must never take one for its own.
    for (QObject *model : std::initializer_list<QObject *>{
             &m_featuredSlides, &m_continueWatching, &m_upcomingEvents, &m_firstMovieCategoryItems,
             &m_firstSeriesCategoryItems, &m_topRatedMovies, &m_topRatedSeries})
        model->setParent(this);
}

void HomeFeed::showCatalogue(const ShellCatalogue &catalogue)
{
    // Without categories a rail keeps the title it has.
    const QString movieTitle = catalogue.movieCategories.isEmpty()
                                   ? m_firstMovieCategoryTitle
                                   : catalogue.movieCategories.first().name;
    const QString seriesTitle = catalogue.seriesCategories.isEmpty()
                                    ? m_firstSeriesCategoryTitle
                                    : catalogue.seriesCategories.first().name;
    if (movieTitle != m_firstMovieCategoryTitle || seriesTitle != m_firstSeriesCategoryTitle) {
        // Both are stored before the one signal, so a handler reads the new pair.
        m_firstMovieCategoryTitle = movieTitle;
        m_firstSeriesCategoryTitle = seriesTitle;
        Q_EMIT titlesChanged();
    }
    m_firstMovieCategoryItems.setItems(catalogue.firstMovies);
    m_firstSeriesCategoryItems.setItems(catalogue.firstSeries);
    m_topRatedMovies.setItems(catalogue.topRatedMovies);
    m_topRatedSeries.setItems(catalogue.topRatedSeries);
    m_upcomingEvents.setItems(catalogue.upcomingEvents);
    m_featuredSlides.setSlides(catalogue.slides);
}

void HomeFeed::setProfileId(const QString &profileId)
{
    if (profileId == m_profileId)
        return;
    m_profileId = profileId;
    Q_EMIT profileIdChanged();
}

void HomeFeed::open(ContentListModel *list, int row)
{
    openRow(list, row);
}

void HomeFeed::activateSlide(int row)
{
    if (row < 0 || row >= m_featuredSlides.count())
        return;
    // A copy, so the slide stays whole if the list is replaced meanwhile.
    const FeaturedSlide slide = m_featuredSlides.slides().at(row);
    if (slide.isSponsor) {
        m_messages.show(sponsorMessage(slide.title));
        return;
    }
    // Movies are searched first; a slide whose item is in neither list does nothing.
    for (ContentListModel *list : {&m_firstMovieCategoryItems, &m_firstSeriesCategoryItems}) {
        const QList<ContentItem> &items = list->items();
        const auto found = std::find_if(items.cbegin(), items.cend(), [&](const ContentItem &i) {
            return i.id() == slide.contentId;
        });
        if (found != items.cend()) {
            // The whole rail goes along with the item's row in it: its third item gives 2.
            Q_EMIT openItem(*found, items, int(found - items.cbegin()));
            return;
        }
    }
}
