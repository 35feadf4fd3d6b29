import QtQuick
import Velmora.Kit

// A catalogue entry as a tall poster with its rating and title. It grows and glows while it is
// highlighted: reached with the keyboard or under the mouse pointer. A click, or Enter, Select
// or Space while it has the focus, activates it.
Item {
    id: root

    property string itemId
    property string title
    property string posterUrl
    property real rating: 0
    // How far the item was watched, 0 to 1; a thin line along the bottom when above 0.
    property real progress: 0
    property string imageProxyEndpoint: Artwork.imageProxyEndpoint
    property string placeholderImageEndpoint: Artwork.placeholderImageEndpoint

    // Focus and hover each set it to their own latest value.
    property bool highlighted: false

    readonly property int artworkAttempt: picture.attempt
    readonly property bool artworkExhausted: picture.exhausted
    readonly property bool artworkReady: picture.ready
    readonly property url artworkUrl: picture.currentUrl
    readonly property bool ratingShown: badge.visible
    readonly property string ratingText: badge.ratingText
    readonly property bool titleRunning: titleLine.running
    readonly property real titleOffset: titleLine.scrollOffset

    signal activated

    implicitWidth: 100
    implicitHeight: 155
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    // Grown, it is drawn over its neighbours.
    z: highlighted ? 1 : 0

    onActiveFocusChanged: highlighted = activeFocus

    ActivationKeys.space: true
    ActivationKeys.onActivated: root.activated()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: root.highlighted = hovered
    }

    TapHandler {
        onTapped: root.activated()
    }

    Item {
        id: scaled

        objectName: "scaled"

        anchors.fill: parent
        scale: root.highlighted ? 1.08 : 1

        Behavior on scale {
            NumberAnimation {
                duration: 140
                easing.type: Easing.OutCubic
            }
        }

        Item {
            id: frame

            readonly property real borderWidth: 2.5

            anchors.fill: parent
            // The gap to the next card of a row.
            anchors.rightMargin: Theme.spacingSmall

            // The glow is made the first time the card is highlighted: a row of cards appears in
            // one frame, and most are never highlighted.
            Loader {
                id: glow

                anchors.fill: parent
                active: root.highlighted || glow.item !== null
                opacity: root.highlighted ? 1 : 0

                Behavior on opacity {
                    NumberAnimation {
                        duration: 140
                    }
                }

                sourceComponent: Component {
                    BoxShadow {
                        color: Theme.alpha(Theme.accent, 0.75)
                        blur: 10
                        spread: 1
                        radius: 6
                        cutOut: true
                    }
                }
            }

            Item {
                id: inner

                anchors.fill: parent
                anchors.margins: frame.borderWidth

                ArtworkImage {
                    id: picture

                    anchors.fill: parent
                    radius: Theme.radiusSmall
                    source: root.posterUrl
                    seedId: root.itemId
                    shape: Artwork.Poster
                    imageProxyEndpoint: root.imageProxyEndpoint
                    placeholderImageEndpoint: root.placeholderImageEndpoint
                    placeholderIcon: "movie"
                    placeholderIconSize: 24
                }

                RatingBadge {
                    id: badge

                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: Theme.spacingXSmall
                    visible: root.rating > 0
                    rating: root.rating
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: titleLine.height + 8 + titleLine.anchors.bottomMargin - 4
                    radius: Theme.radiusSmall
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: "transparent"
                        }
                        GradientStop {
                            position: 1
                            color: Qt.rgba(0, 0, 0, 0.87)
                        }
                    }

                    ScrollingTitle {
                        id: titleLine

                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: Theme.spacingXSmall
                        // Room for the progress line below it.
                        anchors.bottomMargin: root.progress > 0 ? Theme.spacingMedium : Theme.spacingXSmall
                        height: implicitHeight
                        text: root.title
                        highlighted: root.highlighted
                        pixelSize: Theme.fontCaption
                        fontWeight: Font.DemiBold
                    }
                }

                // Below the title, clear of the focus ring: the ring is the same red and would
                // hide a line drawn on the edge.
                Rectangle {
                    objectName: "progressLine"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    anchors.bottomMargin: 5
                    height: 4
                    radius: 2
                    visible: root.progress > 0
                    color: Theme.alpha("white", 0.35)

                    Rectangle {
                        objectName: "progressDone"
                        width: parent.width * Math.min(1, root.progress)
                        height: parent.height
                        radius: parent.radius
                        color: Theme.accent
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: "transparent"
                border.width: frame.borderWidth
                border.color: Theme.accent
                opacity: root.highlighted ? 1 : 0

                Behavior on opacity {
                    NumberAnimation {
                        duration: 140
                    }
                }
            }
        }
    }
}
