#pragma once

#include "catalogue/Category.h"
#include "catalogue/ContentItem.h"
#include "catalogue/FeaturedSlide.h"
#include "catalogue/PanelAccount.h"
#include "screens/shell/ContentListModel.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>

// What one load of the catalogue found, handed by the shell to every page at once.
struct ShellCatalogue
{
    PanelAccount account;
    QList<Category> liveCategories;
    QList<Category> movieCategories;
    QList<Category> seriesCategories;
    // The lists of the first movie and series categories; a list that failed is empty and
    // marked failed.
    QList<ContentItem> firstMovies;
    QList<ContentItem> firstSeries;
    bool firstMoviesFailed = false;
    bool firstSeriesFailed = false;
    QList<ContentItem> topRatedMovies;
    QList<ContentItem> topRatedSeries;
    QList<ContentItem> upcomingEvents;
    QList<FeaturedSlide> slides;
};

// A page of the main shell. It never opens an item itself: it asks the shell, which opens the
// player or the series page and tells the pages which item the player closed on.
class ShellPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
public:
    using QObject::QObject;

    // The lists of a catalogue load; pages that show none of them ignore it.
    virtual void showCatalogue(const ShellCatalogue &catalogue) { Q_UNUSED(catalogue); }
    // The shell has closed: answers still on their way write nothing.
    void close() { m_closed = true; }

protected:
    bool shown() const { return !m_closed; }
    // Asks for the card of `list` at `row`, opened among the others of its list.
    void openRow(const ContentListModel *list, int row)
    {
        if (list && row >= 0 && row < list->count())
            Q_EMIT openItem(list->get(row), list->items(), row);
    }

Q_SIGNALS:
    // `item` of `items` (at `index`) chosen: the shell opens it.
    void openItem(const ContentItem &item, const QList<ContentItem> &items, int index);
    // The player opened from the shell has closed on this item (another of its list after
    // zapping), with the lists already reloaded: the card that shows it takes the focus.
    void playerClosedOn(const QString &itemId);

private:
    bool m_closed = false;
};
