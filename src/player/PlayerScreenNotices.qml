import QtQuick
import Velmora.Kit
import Velmora.Player

// What the screen says over the picture: the loading indicator, the failure message below the
// centre controls, and the no-audio notice in the top-right corner.
Item {
    id: root

    required property PlayerScreen screen

    Spinner {
        anchors.centerIn: parent
        size: 56
        visible: root.screen.loading
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.verticalCenter
        anchors.topMargin: 64
        width: playbackError.implicitWidth + 32
        height: playbackError.implicitHeight + 16
        radius: Theme.radiusMedium
        color: Theme.shade
        visible: playbackError.text.length > 0

        Text {
            id: playbackError

            objectName: "playbackError"
            anchors.centerIn: parent
            text: root.screen.playbackError
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
        }
    }

    Rectangle {
        objectName: "noAudioNotice"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.spacingXLarge
        visible: root.screen.noAudio
        radius: Theme.radiusMedium
        color: Theme.alpha(Theme.accent, 0.75)
        implicitWidth: noAudioRow.implicitWidth + 20
        implicitHeight: noAudioRow.implicitHeight + 12

        Row {
            id: noAudioRow

            anchors.centerIn: parent
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "volume_off"
                size: 16
                color: Theme.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Canal sin audio"
                color: Theme.text
                font.family: Theme.fontFamily
                font.bold: true
                font.pixelSize: Theme.fontSmall
            }
        }
    }
}
