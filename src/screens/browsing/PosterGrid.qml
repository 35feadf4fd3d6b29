pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Components

// A grid of posters over one of the shell's lists: as many columns as 110-pixel columns fit in
// the window (at least 4), gaps of 10, cells 0.65 as wide as high. Only the visible cards exist.
GridView {
    id: root

    // A ContentListModel or the search results: the same roles.
    required property var items
    property real windowWidth: width

    signal cardActivated(int row)

    readonly property int columns: Theme.gridColumns(windowWidth)
    readonly property real cellWidthNet: (width - (columns - 1) * Theme.gridGap) / columns

    model: items
    clip: true
    focus: true
    cellWidth: width / columns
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

    delegate: PosterCard {
        required property int index
        required itemId
        required title
        required posterUrl
        required rating

        width: root.cellWidthNet
        height: root.cellHeight - Theme.gridGap
        // The grid's focus rests on its current card.
        focus: GridView.isCurrentItem
        onActivated: root.cardActivated(index)
    }
}
