import QtQuick
import QtQuick.Layouts
import Velmora.Kit
import Velmora.Player

// The overlay's top bar: back button and title on the left third; on the right, scrolling
// sideways when narrow, the badges and the screen's icon buttons.
Item {
    id: root

    required property PlayerScreen screen

    signal trackMenuRequested(bool audio)

    implicitHeight: Math.max(start.implicitHeight, strip.height)

    RowLayout {
        id: start

        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: root.width / 3
        spacing: Theme.spacingSmall

        IconButton {
            objectName: "backButton"
            iconName: "arrow_back"
            iconSize: 28
            Accessible.name: "Atrás"
            onClicked: root.screen.back()
        }
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: root.screen.currentItem.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.bold: true
            font.pixelSize: Theme.fontTitle
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: strip

        anchors.left: start.right
        anchors.leftMargin: Theme.spacingMedium
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: buttons.implicitHeight
        contentWidth: buttons.implicitWidth
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        Row {
            id: buttons

            x: Math.max(0, strip.width - implicitWidth)
            spacing: Theme.spacingXSmall

            Badge {
                objectName: "qualityBadge"
                visible: root.screen.qualityLabel.length > 0
                text: root.screen.qualityLabel
                fontSize: Theme.fontBadge
                color: Theme.white12
                border.color: Theme.white40
                border.width: 1
            }
            Badge {
                objectName: "liveBadge"
                visible: root.screen.isLive
                text: "EN VIVO"
                fontSize: Theme.fontSmall
                color: Theme.accent
            }
            IconButton {
                objectName: "lockButton"
                iconName: "lock"
                toolTipText: "Bloquear Pantalla"
                onClicked: root.screen.lock()
            }
            IconButton {
                objectName: "favoriteButton"
                iconName: root.screen.favorite ? "favorite" : "favorite_border"
                iconColor: root.screen.favorite ? Theme.accent : Theme.text
                toolTipText: root.screen.favorite ? "Quitar" : "Añadir"
                onClicked: root.screen.toggleFavorite()
            }
            IconButton {
                objectName: "muteButton"
                iconName: root.screen.muted ? "volume_off" : "volume_up"
                toolTipText: root.screen.muted ? "Activar Sonido" : "Silenciar"
                onClicked: root.screen.toggleMute()
            }
            IconButton {
                objectName: "pipButton"
                iconName: "picture_in_picture_alt"
                toolTipText: "Minimizar (PiP)"
                onClicked: root.screen.togglePip()
            }
            IconButton {
                objectName: "fitButton"
                iconName: "aspect_ratio"
                toolTipText: "Ajuste de Pantalla"
                onClicked: root.screen.cycleFit()
            }
            IconButton {
                objectName: "audioTracksButton"
                visible: !root.screen.isLive
                iconName: "audiotrack"
                toolTipText: "Pistas de Audio / Idiomas"
                onClicked: root.trackMenuRequested(true)
            }
            IconButton {
                objectName: "subtitlesButton"
                visible: !root.screen.isLive
                iconName: "subtitles"
                toolTipText: "Subtítulos"
                onClicked: root.trackMenuRequested(false)
            }
            IconButton {
                objectName: "fullScreenButton"
                iconName: root.screen.fullScreen ? "fullscreen_exit" : "fullscreen"
                iconSize: 28
                toolTipText: root.screen.fullScreen ? "Salir Pantalla Completa" : "Pantalla Completa"
                onClicked: root.screen.toggleFullScreen()
            }
        }
    }

    component Badge: Rectangle {
        id: badge

        property alias text: label.text
        property alias fontSize: label.font.pixelSize

        anchors.verticalCenter: parent.verticalCenter
        radius: Theme.radiusSmall
        implicitWidth: label.implicitWidth + 12
        implicitHeight: label.implicitHeight + 6

        Text {
            id: label

            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.bold: true
        }
    }
}
