import QtQuick
import Velmora.Kit

// A rating on a badge: a star and the value with one decimal, amber and white on dark unless a
// caller colours them.
Rectangle {
    id: root

    property real rating: 0
    property real starSize: 10
    property real gap: 2
    property int fontSize: 9
    property real horizontalPadding: Theme.spacingXSmall
    property real verticalPadding: 2
    property color starColor: Theme.amber
    property color textColor: Theme.text

    readonly property string ratingText: Artwork.formatRating(rating)

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 2 * verticalPadding
    radius: 3
    color: Theme.badgeBackground

    Row {
        id: row

        anchors.centerIn: parent
        spacing: root.gap

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "star"
            size: root.starSize
            color: root.starColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.ratingText
            textFormat: Text.PlainText
            color: root.textColor
            font.family: Theme.fontFamily
            font.pixelSize: root.fontSize
            font.bold: true
        }
    }
}
