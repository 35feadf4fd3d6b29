// The delegates and the track row are only ever made here, so they may use this file's ids.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora.Components
import Velmora.Player

// Draws a PlayerScreen: the picture of the engine playing the item, the loading indicator, the
// no-audio notice and the overlay of controls. The screen holds the state; this file only lays
// it out and forwards clicks and keys.
FocusScope {
    id: root

    required property PlayerScreen screen
    readonly property color accent: Theme.accent

    focus: true
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // 1. The picture, of whichever engine plays the current item.
    MpvVideoView {
        id: mpvView

        anchors.fill: parent
        visible: root.screen.engines.showsMpvPicture
        engine: root.screen.engines.mpv
        fillMode: root.screen.fit
    }
    // Subtitles, drawn over the libmpv picture.
    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        visible: mpvView.visible && text.length > 0
        text: mpvView.subtitleText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 32
        lineHeight: 1.4

        Rectangle {
            z: -1
            anchors.centerIn: parent
            width: parent.contentWidth + 16
            height: parent.contentHeight + 8
            color: Qt.rgba(0, 0, 0, 2 / 3)
        }
    }
    VlcVideoView {
        anchors.fill: parent
        visible: !root.screen.engines.showsMpvPicture
        engine: root.screen.engines.vlc
        fillMode: root.screen.fit
    }

    // Clicks and double clicks outside the buttons.
    MouseArea {
        anchors.fill: parent
        onClicked: root.screen.click()
        onDoubleClicked: root.screen.doubleClick()
    }

    // 2. Loading.
    Spinner {
        anchors.centerIn: parent
        size: 56
        visible: root.screen.loading
    }
    // Below the centre controls, so both stay readable.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.verticalCenter
        anchors.topMargin: 64
        width: playbackError.implicitWidth + 32
        height: playbackError.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.7)
        visible: playbackError.text.length > 0

        Text {
            id: playbackError

            objectName: "playbackError"
            anchors.centerIn: parent
            text: root.screen.playbackError
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18
        }
    }

    // 3. No audio.
    Rectangle {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 24
        visible: root.screen.noAudio
        radius: 8
        color: Qt.rgba(0.9, 0.04, 0.08, 0.75)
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
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Canal sin audio"
                color: "white"
                font.bold: true
                font.pixelSize: 12
            }
        }
    }

    // 4. Unlock.
    IconButton {
        objectName: "unlockButton"
        anchors.centerIn: parent
        visible: root.screen.locked && root.screen.controlsVisible && !root.screen.pip
        iconName: "lock_open"
        iconSize: 48
        fillColor: root.accent
        onClicked: root.screen.unlock()
    }

    // 5. Leave full screen.
    FilledButton {
        objectName: "leaveFullScreenButton"
        anchors.top: parent.top
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.screen.fullScreen && root.screen.controlsVisible && !root.screen.locked && !root.screen.pip
        z: 2
        iconName: "close"
        text: "Pantalla Completa"
        outlined: true
        fillColor: Qt.rgba(0, 0, 0, 0.6)
        onClicked: root.screen.toggleFullScreen()
    }

    // 6. The overlay.
    Rectangle {
        id: overlay

        objectName: "overlay"
        anchors.fill: parent
        visible: root.screen.controlsVisible && !root.screen.locked && !root.screen.pip
        color: Qt.rgba(0, 0, 0, 0.54)

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 20
            anchors.bottomMargin: 20

            // Top bar.
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                RowLayout {
                    Layout.preferredWidth: overlay.width / 3
                    Layout.maximumWidth: overlay.width / 3
                    spacing: 8

                    IconButton {
                        iconName: "arrow_back"
                        iconSize: 28
                        onClicked: root.screen.back()
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.screen.currentItem.title
                        textFormat: Text.PlainText
                        color: "white"
                        font.bold: true
                        font.pixelSize: 18
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                }

                Flickable {
                    Layout.fillWidth: true
                    Layout.preferredHeight: topButtons.implicitHeight
                    contentWidth: topButtons.implicitWidth
                    clip: true
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds

                    Row {
                        id: topButtons

                        x: Math.max(0, parent.parent.width - implicitWidth)
                        spacing: 4

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            objectName: "qualityBadge"
                            visible: root.screen.qualityLabel.length > 0
                            radius: 4
                            color: Qt.rgba(1, 1, 1, 0.12)
                            border.color: Qt.rgba(1, 1, 1, 0.4)
                            border.width: 1
                            implicitWidth: qualityText.implicitWidth + 12
                            implicitHeight: qualityText.implicitHeight + 6

                            Text {
                                id: qualityText

                                anchors.centerIn: parent
                                text: root.screen.qualityLabel
                                color: "white"
                                font.bold: true
                                font.pixelSize: 11
                            }
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            objectName: "liveBadge"
                            visible: root.screen.isLive
                            radius: 4
                            color: root.accent
                            implicitWidth: liveText.implicitWidth + 12
                            implicitHeight: liveText.implicitHeight + 6

                            Text {
                                id: liveText

                                anchors.centerIn: parent
                                text: "EN VIVO"
                                color: "white"
                                font.bold: true
                                font.pixelSize: 12
                            }
                        }
                        IconButton {
                            objectName: "lockButton"
                            iconName: "lock"
                            toolTipText: "Bloquear Pantalla"
                            onClicked: root.screen.lock()
                        }
                        IconButton {
                            iconName: root.screen.favorite ? "favorite" : "favorite_border"
                            iconColor: root.screen.favorite ? root.accent : "white"
                            toolTipText: root.screen.favorite ? "Quitar" : "Añadir"
                            onClicked: root.screen.toggleFavorite()
                        }
                        IconButton {
                            iconName: root.screen.muted ? "volume_off" : "volume_up"
                            toolTipText: root.screen.muted ? "Activar Sonido" : "Silenciar"
                            onClicked: root.screen.toggleMute()
                        }
                        IconButton {
                            iconName: "picture_in_picture_alt"
                            toolTipText: "Minimizar (PiP)"
                            onClicked: root.screen.togglePip()
                        }
                        IconButton {
                            iconName: "aspect_ratio"
                            toolTipText: "Ajuste de Pantalla"
                            onClicked: root.screen.cycleFit()
                        }
                        IconButton {
                            objectName: "audioTracksButton"
                            visible: !root.screen.isLive
                            iconName: "audiotrack"
                            toolTipText: "Pistas de Audio / Idiomas"
                            onClicked: trackMenu.show(true)
                        }
                        IconButton {
                            objectName: "subtitlesButton"
                            visible: !root.screen.isLive
                            iconName: "subtitles"
                            toolTipText: "Subtítulos"
                            onClicked: trackMenu.show(false)
                        }
                        IconButton {
                            iconName: root.screen.fullScreen ? "fullscreen_exit" : "fullscreen"
                            iconSize: 28
                            toolTipText: root.screen.fullScreen ? "Salir Pantalla Completa" : "Pantalla Completa"
                            onClicked: root.screen.toggleFullScreen()
                        }
                    }
                }
            }

            Item {
                Layout.fillHeight: true
            }

            // Centre controls.
            Row {
                Layout.alignment: Qt.AlignHCenter

                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "previousButton"
                    visible: root.screen.showPrevious
                    iconName: "skip_previous"
                    iconSize: root.screen.isLive ? 42 : 36
                    onClicked: root.screen.moveBy(-1)
                }
                Item {
                    width: 16
                    height: 1
                    visible: !root.screen.isLive
                }
                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.screen.isLive
                    objectName: "backTenButton"
                    iconName: "replay_10"
                    iconSize: 38
                    onClicked: root.screen.seekBy(-10)
                }
                Item {
                    width: 20
                    height: 1
                }
                IconButton {
                    id: playPause

                    anchors.verticalCenter: parent.verticalCenter
                    iconName: root.screen.showsPauseSymbol ? "pause" : "play_arrow"
                    iconSize: 58
                    iconColor: root.accent
                    onClicked: root.screen.togglePlayPause()
                }
                Item {
                    width: 20
                    height: 1
                }
                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.screen.isLive
                    iconName: "forward_10"
                    iconSize: 38
                    onClicked: root.screen.seekBy(10)
                }
                Item {
                    width: 16
                    height: 1
                    visible: !root.screen.isLive
                }
                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "nextButton"
                    visible: root.screen.showNext
                    iconName: "skip_next"
                    iconSize: root.screen.isLive ? 42 : 36
                    onClicked: root.screen.moveBy(1)
                }
            }

            Item {
                Layout.fillHeight: true
            }

            // Bottom row: the position, for what plays in the libmpv engine.
            ColumnLayout {
                objectName: "positionRow"
                Layout.fillWidth: true
                visible: root.screen.showsPositionRow
                spacing: 0

                Slider {
                    id: slider

                    Layout.fillWidth: true
                    from: 0
                    to: root.screen.sliderMaximum
                    value: root.screen.sliderValue
                    onMoved: root.screen.seekTo(value)

                    background: Rectangle {
                        x: slider.leftPadding
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: slider.availableWidth
                        height: 4
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.24)

                        Rectangle {
                            width: slider.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: root.accent
                        }
                    }
                    handle: Rectangle {
                        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: 14
                        height: 14
                        radius: 7
                        color: root.accent
                        border.color: "white"
                        border.width: slider.activeFocus ? 2 : 0
                    }
                }
                RowLayout {
                    Layout.fillWidth: true

                    Text {
                        text: root.screen.positionText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 13
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    Text {
                        text: root.screen.durationText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 13
                    }
                }
            }
            Item {
                Layout.preferredHeight: 16
                visible: !root.screen.showsPositionRow
            }
        }
    }

    // "Pistas de Audio / Idiomas" and "Subtítulos": follow the engine's lists while open.
    BottomPanel {
        id: trackMenu

        property bool audio: true
        property var rows: []

        function show(forAudio) {
            if (!root.screen.openTrackMenu(forAudio))
                return;
            audio = forAudio;
            rows = root.screen.trackMenuRows(forAudio);
            open();
        }

        title: audio ? "Pistas de Audio / Idiomas" : "Subtítulos"
        onClosed: root.screen.trackMenuClosed()
        onOpened: {
            trackList.currentIndex = 0;
            trackList.forceActiveFocus();
        }

        Connections {
            target: root.screen
            enabled: trackMenu.opened

            function onTracksChanged() {
                trackMenu.rows = root.screen.trackMenuRows(trackMenu.audio);
            }
        }

        Text {
            visible: trackMenu.rows.length === 0
            text: "No se encontraron pistas adicionales."
            color: Theme.textSecondary
            font.pixelSize: 15
        }

        ListView {
            id: trackList

            // Row 0 is the fixed choice; then one row per entry of the engine's list.
            readonly property var allRows: [{
                    "id": "",
                    "text": trackMenu.audio ? "Audio Automático (Default)" : "Subtítulos Desactivados",
                    "selected": false,
                    "fixed": true
                }, ...trackMenu.rows]

            visible: trackMenu.rows.length > 0
            width: parent ? parent.width : 400
            implicitHeight: Math.min(contentHeight, 360)
            clip: true
            focus: true
            keyNavigationEnabled: true
            model: allRows
            delegate: TrackRow {
                required property var modelData
                required property int index

                width: trackList.width
                focus: ListView.isCurrentItem
                text: modelData.text
                selected: modelData.selected
                iconName: modelData.fixed ? (trackMenu.audio ? "audiotrack" : "subtitles_off")
                                          : modelData.selected ? "check"
                                                               : trackMenu.audio ? "audiotrack" : "subtitles"
                iconColor: modelData.fixed || modelData.selected ? root.accent : Qt.rgba(1, 1, 1, 0.6)
                onActivated: {
                    root.screen.chooseTrack(trackMenu.audio, index - 1);
                    trackMenu.close();
                }
            }
        }
    }

    component TrackRow: Rectangle {
        id: row

        property alias text: label.text
        property alias iconName: icon.name
        property alias iconColor: icon.color
        property bool selected: false

        signal activated

        implicitHeight: 46
        radius: 8
        activeFocusOnTab: true
        color: activeFocus ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        border.width: activeFocus ? 2 : 0
        border.color: "white"
        Keys.onReturnPressed: activated()
        Keys.onEnterPressed: activated()
        Keys.onSpacePressed: activated()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Select) {
                activated();
                event.accepted = true;
            }
        }

        TapHandler {
            onTapped: row.activated()
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Icon {
                id: icon

                anchors.verticalCenter: parent.verticalCenter
                size: 22
            }
            Text {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                color: row.selected ? root.accent : "white"
                font.pixelSize: 15
            }
        }
    }

    // The exit question.
    ConfirmDialog {
        id: exitDialog

        objectName: "exitDialog"
        title: "Salir del Reproductor"
        text: "¿Seguro que deseas detener la reproducción y regresar?"
        cancelText: "Seguir Viendo"
        confirmText: "Salir"
        dismissOnOutsideClick: true
        onAnswered: yes => root.screen.answerExit(yes)
    }
    Connections {
        target: root.screen

        function onStateChanged() {
            if (root.screen.exitConfirmationOpen && !exitDialog.opened)
                exitDialog.open();
        }
    }

    Keys.onPressed: event => {
        if (event.isAutoRepeat)
            return;
        event.accepted = root.screen.handleKey(event.key);
    }
}
