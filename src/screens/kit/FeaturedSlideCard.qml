import QtQuick
import Velmora.Kit

// One slide of the home carousel: a wide backdrop with its title and badges. The current
// slide stands out (smaller margins, a shadow); a slide reached with the keyboard gets a red
// border; hovering does not highlight it. A click, or Enter, Select or Space while it has the
// focus, activates it.
Item {
    id: root

    property string slideId
    property string title
    property string imageUrl
    property real rating: 0
    property bool isSponsor: false
    property bool isCurrent: false
    property string imageProxyEndpoint: Artwork.imageProxyEndpoint
    property string placeholderImageEndpoint: Artwork.placeholderImageEndpoint

    // Follows the keyboard focus only.
    property bool highlighted: false

    readonly property int artworkAttempt: picture.attempt
    readonly property bool artworkExhausted: picture.exhausted
    readonly property bool artworkReady: picture.ready
    readonly property url artworkUrl: picture.currentUrl
    readonly property bool ratingShown: ratingBadge.visible
    readonly property string ratingText: ratingBadge.ratingText

    signal activated

    implicitWidth: 1100
    implicitHeight: 320
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title

    onActiveFocusChanged: highlighted = activeFocus

    ActivationKeys.space: true
    ActivationKeys.onActivated: root.activated()

    TapHandler {
        onTapped: root.activated()
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    Item {
        id: box

        readonly property real borderWidth: 3
        property real verticalMargin: root.isCurrent ? 10 : 25

        anchors.fill: parent
        anchors.leftMargin: Theme.spacingSmall
        anchors.rightMargin: Theme.spacingSmall
        anchors.topMargin: verticalMargin
        anchors.bottomMargin: verticalMargin

        Behavior on verticalMargin {
            NumberAnimation {
                duration: 400
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.23, 1.0, 0.32, 1.0, 1.0, 1.0]
            }
        }

        BoxShadow {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.6)
            blur: 15
            offsetY: 10
            radius: Theme.radiusXLarge
            cutOut: true
            opacity: root.isCurrent ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: 400
                }
            }
        }

        Item {
            id: inner

            anchors.fill: parent
            anchors.margins: box.borderWidth

            ArtworkImage {
                id: picture

                anchors.fill: parent
                radius: Theme.radiusLarge
                source: root.imageUrl
                seedId: root.slideId
                shape: Artwork.Slide
                imageProxyEndpoint: root.imageProxyEndpoint
                placeholderImageEndpoint: root.placeholderImageEndpoint
                placeholderIcon: "broken_image"
                placeholderIconSize: 48
            }

            // Shade for the title: black at the left edge, clear from 60 % of the width on.
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusLarge
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: Qt.rgba(0, 0, 0, 0.86)
                    }
                    GradientStop {
                        position: 0.6
                        color: "transparent"
                    }
                }
            }

            Item {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.topMargin: Theme.spacingLarge
                anchors.leftMargin: Theme.spacingLarge
                width: sponsorBadge.width
                height: sponsorBadge.height
                visible: root.isSponsor

                BoxShadow {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.45)
                    blur: 4
                    offsetY: 2
                    radius: Theme.radiusSmall
                }

                Rectangle {
                    id: sponsorBadge

                    width: sponsorRow.implicitWidth + 20
                    height: sponsorRow.implicitHeight + 10
                    radius: Theme.radiusSmall
                    color: Theme.accent

                    Row {
                        id: sponsorRow

                        anchors.centerIn: parent
                        spacing: 6

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "campaign"
                            size: 16
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "ANUNCIO PATROCINADO"
                            textFormat: Text.PlainText
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBadge
                            font.bold: true
                            font.letterSpacing: 0.5
                        }
                    }
                }
            }

            RatingBadge {
                id: ratingBadge

                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: Theme.spacingLarge
                visible: root.rating > 0 && !root.isSponsor
                rating: root.rating
                starSize: 18
                gap: 4
                fontSize: Theme.fontBody
                horizontalPadding: 10
                verticalPadding: 5
                radius: Theme.radiusMedium
                border.width: 1
                border.color: Theme.white24
            }

            TextShadow {
                source: titleText
                blur: 10
            }

            Text {
                id: titleText

                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.leftMargin: 40
                anchors.bottomMargin: 40
                width: Math.min(400, Math.max(0, parent.width - 80))
                text: root.title
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontDisplay
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusXLarge
            color: "transparent"
            border.width: box.borderWidth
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
