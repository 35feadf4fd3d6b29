pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit
import Velmora.Shell

// The shell's home page: the featured carousel, then the rails of upcoming events, what the
// profile was watching, the first movie and series categories and both by rating. A rail whose
// list is empty is left out. Up and Down move between carousel and rails, keeping the focused one
// in view; cards and slides open through the shell.
FocusScope {
    id: root

    required property HomeFeed page
    property bool compact: false
    property real windowHeight: height
    property real windowWidth: width

    readonly property list<Item> sections: [carousel, events, watching, movies, series, ratedMovies,
        ratedSeries]
    // A section whose list has arrived but which has not made its cards yet.
    readonly property bool sectionWaiting: nextWaiting() !== null
    // The section that holds the page's focus, whether or not the page holds the window's.
    property Item focusedSection: carousel

    function nextWaiting() {
        for (let i = 0; i < sections.length; ++i) {
            const section = sections[i];
            const count = section === carousel ? carousel.slides.count : (section as ContentRail).items.count;
            if (count > 0 && !section.ready)
                return section;
        }
        return null;
    }

    function focusSection(step) {
        let at = -1;
        for (let i = 0; i < sections.length; ++i) {
            if (sections[i].activeFocus)
                at = i;
        }
        for (let i = at + step; i >= 0 && i < sections.length; i += step) {
            if (sections[i].visible) {
                sections[i].forceActiveFocus();
                return true;
            }
        }
        return false;
    }

    // A rail that empties under the focus ("Seguir Viendo" once its last item is finished) hands
    // it to the section that takes its place, or the one above: the page's focus is never on
    // something hidden. Only within the page, so a page behind another screen takes nothing.
    function focusInsteadOf(section: Item) {
        let at = 0;
        while (at < sections.length && sections[at] !== section)
            ++at;
        const shown = candidate => candidate === carousel || (candidate as ContentRail).items.count > 0;
        const order = [];
        for (let i = at + 1; i < sections.length; ++i)
            order.push(sections[i]);
        for (let i = at - 1; i >= 0; --i)
            order.push(sections[i]);
        const next = order.find(shown);
        if (next) {
            focusedSection = next;
            next.focus = true;
        }
    }

    function reveal(item) {
        const top = item.mapToItem(page.contentItem, 0, 0).y;
        if (top < page.contentY)
            page.contentY = top;
        else if (top + item.height > page.contentY + page.height)
            page.contentY = Math.min(top + item.height - page.height,
                                     page.contentHeight - page.height);
    }

    // Sections make their cards one per frame, top first: a catalogue that arrives at once would
    // otherwise build every visible card in a single frame.
    Timer {
        interval: 16
        repeat: true
        running: root.sectionWaiting
        onTriggered: {
            const section = root.nextWaiting();
            if (section)
                section.ready = true;
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down)
            event.accepted = root.focusSection(1);
        else if (event.key === Qt.Key_Up)
            event.accepted = root.focusSection(-1);
    }

    Flickable {
        id: page

        objectName: "homeScroll"

        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Behavior on contentY {
            enabled: !page.moving
            NumberAnimation {
                duration: Theme.focusAnimation
            }
        }

        Column {
            id: content

            width: page.width
            bottomPadding: root.compact ? 15 : 30

            FeaturedCarousel {
                id: carousel

                objectName: "carousel"
                width: content.width
                height: root.windowHeight * (root.compact ? 0.65 : 0.45)
                focus: true
                ready: false
                slides: root.page.featuredSlides
                onSlideActivated: row => root.page.activateSlide(row)
                onActiveFocusChanged: {
                    if (activeFocus) {
                        root.focusedSection = this;
                        root.reveal(this);
                    }
                }
            }

            Item {
                width: 1
                height: 6
            }

            HomeRail {
                id: events

                title: "🔴 Próximos Eventos"
                items: root.page.upcomingEvents
            }
            HomeRail {
                id: watching

                title: "Seguir Viendo"
                items: root.page.continueWatching
            }
            HomeRail {
                id: movies

                title: root.page.firstMovieCategoryTitle
                items: root.page.firstMovieCategoryItems
            }
            HomeRail {
                id: series

                title: root.page.firstSeriesCategoryTitle
                items: root.page.firstSeriesCategoryItems
            }
            HomeRail {
                id: ratedMovies

                title: "Películas Mejor Valoradas (TMDB)"
                items: root.page.topRatedMovies
            }
            HomeRail {
                id: ratedSeries

                title: "Series Mejor Valoradas (TMDB)"
                items: root.page.topRatedSeries
            }
        }
    }

    component HomeRail: ContentRail {
        id: rail

        ready: false
        width: content.width
        height: implicitHeight
        profileId: root.page.profileId
        compact: root.compact
        onCardActivated: row => root.page.open(items, row)
        onActiveFocusChanged: {
            if (activeFocus) {
                root.focusedSection = rail;
                root.reveal(rail);
            }
        }

        // A list that empties (a reload the panel failed) waits for its turn again, so a
        // catalogue coming back is made over frames as the first one was, not all in one.
        readonly property bool empty: rail.items.count === 0

        onEmptyChanged: {
            if (!empty)
                return;
            rail.ready = false;
            if (root.focusedSection === rail)
                root.focusInsteadOf(rail);
        }
    }

    // Back from the player: the card of the item it ended on (after zapping) holds the focus.
    Connections {
        target: root.page

        function onPlayerClosedOn(itemId) {
            if (root.focusedSection !== carousel)
                (root.focusedSection as ContentRail).showItem(itemId);
        }
    }
}
