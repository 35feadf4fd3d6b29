pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit
import Velmora.Shell

// The row of a ContentRail: one poster per item, only those in view made.
ListView {
    id: row

    required property ContentListModel items
    required property string railTitle
    property bool compact: false

    signal cardActivated(int row)

    objectName: "railRow"
    orientation: ListView.Horizontal
    spacing: compact ? Theme.spacingSmall : 10
    focus: true
    clip: false
    model: items
    boundsBehavior: Flickable.StopAtBounds
    highlightMoveDuration: Theme.focusAnimation
    // Keeps the focused card in view when keys move along the row.
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: 0
    preferredHighlightEnd: width
    cacheBuffer: 0
    Accessible.role: Accessible.List
    Accessible.name: railTitle

    // A list that arrives whole (a reset) leaves no current card; the first one is.
    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

    // The card of `itemId` becomes the current one, when the row holds it.
    function showItem(itemId: string) {
        const at = items.indexOf(itemId);
        if (at >= 0)
            currentIndex = at;
    }

    delegate: PosterCard {
        required property int index
        required itemId
        required title
        required posterUrl
        required rating
        required progress

        width: row.compact ? 85 : 100
        height: row.height
        // The row's focus rests on its current card.
        focus: ListView.isCurrentItem
        onActivated: row.cardActivated(index)
    }
}
