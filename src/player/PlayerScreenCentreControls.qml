import QtQuick
import Velmora.Kit
import Velmora.Player

// The overlay's centre row: previous, back 10 s, play/pause, forward 10 s, next; the seek
// buttons only for what is not live, previous and next as the list allows.
Row {
    id: root

    required property PlayerScreen screen
    readonly property alias playPauseButton: playPause

    IconButton {
        anchors.verticalCenter: parent.verticalCenter
        objectName: "previousButton"
        visible: root.screen.showPrevious
        iconName: "skip_previous"
        iconSize: root.screen.isLive ? 42 : 36
        Accessible.name: root.screen.isLive ? "Canal anterior" : "Episodio anterior"
        onClicked: root.screen.moveBy(-1)
    }
    Gap {
        width: Theme.spacingLarge
        visible: !root.screen.isLive
    }
    IconButton {
        anchors.verticalCenter: parent.verticalCenter
        objectName: "backTenButton"
        visible: !root.screen.isLive
        iconName: "replay_10"
        iconSize: 38
        Accessible.name: "Retroceder 10 segundos"
        onClicked: root.screen.seekBy(-10)
    }
    Gap {
        width: 20
    }
    IconButton {
        id: playPause

        anchors.verticalCenter: parent.verticalCenter
        objectName: "playPauseButton"
        focus: true
        iconName: root.screen.showsPauseSymbol ? "pause" : "play_arrow"
        iconSize: 58
        iconColor: Theme.accent
        Accessible.name: root.screen.showsPauseSymbol ? "Pausar" : "Reproducir"
        onClicked: root.screen.togglePlayPause()
    }
    Gap {
        width: 20
    }
    IconButton {
        anchors.verticalCenter: parent.verticalCenter
        objectName: "forwardTenButton"
        visible: !root.screen.isLive
        iconName: "forward_10"
        iconSize: 38
        Accessible.name: "Avanzar 10 segundos"
        onClicked: root.screen.seekBy(10)
    }
    Gap {
        width: Theme.spacingLarge
        visible: !root.screen.isLive
    }
    IconButton {
        anchors.verticalCenter: parent.verticalCenter
        objectName: "nextButton"
        visible: root.screen.showNext
        iconName: "skip_next"
        iconSize: root.screen.isLive ? 42 : 36
        Accessible.name: root.screen.isLive ? "Canal siguiente" : "Episodio siguiente"
        onClicked: root.screen.moveBy(1)
    }

    component Gap: Item {
        height: 1
    }
}
