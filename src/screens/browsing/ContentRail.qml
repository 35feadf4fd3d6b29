pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Components
import Velmora.Browsing

// One home-page rail: a title and a horizontal row of posters over one of the shell's lists.
// Only the visible cards exist. A card keeps its state (highlight, artwork fallback) while its
// key stays the same: profile, rail title, item and position; a new profile or title gives every
// card afresh. An empty list shows nothing at all.
FocusScope {
    id: root

    required property string title
    required property ContentListModel items
    property string profileId
    property bool compact: false

    signal cardActivated(int row)

    visible: items.count > 0
    implicitHeight: visible ? column.implicitHeight : 0
    activeFocusOnTab: false

    Column {
        id: column

        x: 16
        width: root.width - 32
        topPadding: root.compact ? 4 : 6
        bottomPadding: root.compact ? 4 : 6
        spacing: root.compact ? 4 : 6

        Text {
            objectName: "railTitle"
            text: root.title
            textFormat: Text.PlainText
            color: root.title.indexOf("Próximos") >= 0 ? Theme.accent : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? 13 : 15
            font.bold: true
        }

        // A new key prefix makes the row anew, and with it every card.
        Repeater {
            id: rowHolder

            model: [root.profileId + "_" + root.title]

            ListView {
                id: row

                required property string modelData

                objectName: "railRow"
                width: column.width
                height: root.compact ? 130 : 155
                orientation: ListView.Horizontal
                spacing: root.compact ? 8 : 10
                focus: true
                clip: false
                model: root.items
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: Theme.focusAnimation
                // Keeps the focused card in view when keys move along the row.
                highlightRangeMode: ListView.ApplyRange
                preferredHighlightBegin: 0
                preferredHighlightEnd: width
                cacheBuffer: 0
                Accessible.role: Accessible.List
                Accessible.name: root.title

                // A list that arrives whole (a reset) leaves no current card; the first one is.
                onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

                delegate: PosterCard {
                    required property int index
                    required itemId
                    required title
                    required posterUrl
                    required rating

                    width: root.compact ? 85 : 100
                    height: row.height
                    // The row's focus rests on its current card.
                    focus: ListView.isCurrentItem
                    onActivated: root.cardActivated(index)
                }
            }
        }
    }
}
