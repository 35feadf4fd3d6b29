pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit

// A grid of posters over one of the shell's lists: as many columns as 110-pixel columns fit in
// the window (at least 4), gaps of 10, cells 0.65 as wide as high. Only the visible cards exist,
// and a page of them may take a few frames to appear: a new list or a jump down the grid would
// otherwise make every visible card in one frame, several frames' worth of work on a slow
// machine.
GridView {
    id: root

    // A ContentListModel or the search results: the same roles.
    required property var items
    property real windowWidth: width

    signal cardActivated(int row)

    readonly property int columns: Theme.gridColumns(windowWidth)
    // Room inside the grid's edges for the focused card's growth and ring, which the clip would
    // otherwise cut on the first column, the first row and the last row.
    readonly property real focusRoom: 8
    readonly property real cellWidthNet:
        (width - 2 * focusRoom - (columns - 1) * Theme.gridGap) / columns

    model: items
    clip: true
    focus: true
    bottomMargin: focusRoom
    cellWidth: (width - 2 * focusRoom) / columns
    cellHeight: cellWidthNet / Theme.posterCellAspect + Theme.gridGap
    boundsBehavior: Flickable.StopAtBounds
    // Arrows move the current card within the grid; at an edge they pass on (Up to a field above,
    // Left to the side rail).
    keyNavigationEnabled: false
    highlightMoveDuration: Theme.focusAnimation
    cacheBuffer: 0
    Accessible.role: Accessible.List

    // A list that arrives whole (a reset) leaves no current card; the first one is.
    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

    // The card of `itemId` becomes the current one, when the list holds it and can find it.
    function showItem(itemId: string) {
        const row = typeof items.indexOf === "function" ? items.indexOf(itemId) : -1;
        if (row >= 0)
            currentIndex = row;
    }

    Keys.onPressed: event => {
        const before = currentIndex;
        if (event.key === Qt.Key_Left && currentIndex % columns > 0)
            moveCurrentIndexLeft();
        else if (event.key === Qt.Key_Right && currentIndex % columns < columns - 1)
            moveCurrentIndexRight();
        else if (event.key === Qt.Key_Up)
            moveCurrentIndexUp();
        else if (event.key === Qt.Key_Down)
            moveCurrentIndexDown();
        event.accepted = currentIndex !== before;
    }

    // Milliseconds, from the first new cell of a refill, during which new cells make their cards
    // at once; and what a frame of the builder spends on cards. The rest of a frame is for
    // everything else; a card takes about a millisecond on a slow machine. (A test leaves every
    // card to the builder with a burst time of 0.)
    property int burstCardTimeMs: 5
    readonly property int builderCardTimeMs: 5
    property bool inBurst: false
    property double burstStart: 0
    // Cells whose cards wait for the builder; some may have gone since.
    property var waiting: []

    // Whether a new cell may make its card now. Cells made in one go (a refill of the view) are
    // one burst: those past its time wait for the builder, as do all while it has cards waiting.
    function admit(cell) {
        const now = Date.now();
        if (!inBurst) {
            inBurst = true;
            burstStart = now;
            burstEnd.start();
        }
        if (!builder.running && now - burstStart < burstCardTimeMs)
            return true;
        waiting.push(cell);
        builder.start();
        return false;
    }

    // The burst ends once the event loop turns.
    Timer {
        id: burstEnd

        interval: 0
        onTriggered: root.inBurst = false
    }

    // Each frame, the waiting cards for the time allowed, top rows first.
    Timer {
        id: builder

        interval: 16
        repeat: true
        onTriggered: {
            const alive = new Set();
            const children = root.contentItem.children;
            for (let i = 0; i < children.length; ++i)
                alive.add(children[i]);
            const cells = root.waiting.filter(cell => alive.has(cell) && !cell.made);
            cells.sort((a, b) => a.index - b.index);
            const start = Date.now();
            let made = 0;
            while (made < cells.length && (made === 0 || Date.now() - start < root.builderCardTimeMs))
                cells[made++].made = true;
            root.waiting = cells.slice(made);
            if (root.waiting.length === 0)
                stop();
        }
    }

    // A cell holds its card once it is `made`; a cell that takes the focus makes it at once.
    component Cell: FocusScope {
        id: cell

        required property int index
        required property string itemId
        required property string title
        required property string posterUrl
        required property real rating
        property bool made: false
        property PosterCard card: null

        width: root.cellWidthNet
        height: root.cellHeight - Theme.gridGap
        // A grown card is drawn over its neighbours.
        z: card !== null && card.highlighted ? 1 : 0
        // The grid's focus rests on its current card.
        focus: GridView.isCurrentItem
        onActiveFocusChanged: if (activeFocus) made = true
        Component.onCompleted: made = made || root.admit(cell)

        // None or one card: a repeater, because a loader cannot make a bound component in Qt 6.4.
        Repeater {
            model: cell.made ? 1 : 0
            onItemAdded: (index, item) => cell.card = item as PosterCard

            PosterCard {
                x: root.focusRoom
                y: root.focusRoom
                width: cell.width
                height: cell.height
                itemId: cell.itemId
                title: cell.title
                posterUrl: cell.posterUrl
                rating: cell.rating
                focus: true
                onActivated: root.cardActivated(cell.index)
            }
        }
    }

    delegate: Cell {}
}
