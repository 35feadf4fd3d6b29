pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit
import Velmora.Player

// Draws a PlayerScreen: the picture of the engine playing the item, the loading indicator, the
// no-audio notice, the overlay of controls and the screen's dialogs. The screen holds the
// state; this file lays it out, forwards clicks and keys, and keeps the keyboard focus where
// keys must go: on the unlock button while it is shown, on the overlay's controls while that is
// shown, on the screen itself otherwise, so a key pressed while the overlay is hidden only
// brings it back.
FocusScope {
    id: root

    required property PlayerScreen screen
    readonly property bool overlayShown: screen.controlsVisible && !screen.locked && !screen.pip
    // "Salir" was chosen: the screen below takes the focus back while this view goes.
    property bool leaving: false
    // Made over the frames after the view shows: most players never show them.
    readonly property PlayerScreenTrackMenu trackMenu: trackMenuHolder.object as PlayerScreenTrackMenu
    readonly property ConfirmDialog exitDialog: exitDialogHolder.object as ConfirmDialog

    function placeFocus() {
        // An open dialog or menu keeps the focus; it is placed again when it closes.
        if (leaving || (trackMenu?.opened ?? false) || (exitDialog?.opened ?? false))
            return;
        if (unlockButton.visible)
            unlockButton.forceActiveFocus(Qt.TabFocusReason);
        else if (overlay.visible)
            overlay.takeFocus();
        else
            keySink.forceActiveFocus();
    }

    focus: true
    Component.onCompleted: {
        forceActiveFocus();
        placeFocus();
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The picture of the engine in use, on the surface that engine draws with.
    MpvVideoView {
        id: renderedView

        anchors.fill: parent
        visible: root.screen.playback.surface === PlaybackEngine.RenderedSurface
        engine: visible ? root.screen.playback.engine : null
        fillMode: root.screen.fit
    }
    // Subtitles, drawn over the rendered picture.
    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingLarge
        anchors.bottomMargin: Theme.spacingXLarge
        visible: renderedView.visible && text.length > 0
        text: renderedView.subtitleText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSubtitle
        lineHeight: 1.4

        Rectangle {
            z: -1
            anchors.centerIn: parent
            width: parent.contentWidth + 16
            height: parent.contentHeight + 8
            color: Theme.subtitleBackdrop
        }
    }
    VlcVideoView {
        anchors.fill: parent
        visible: root.screen.playback.surface === PlaybackEngine.FrameSurface
        engine: visible ? root.screen.playback.engine : null
        fillMode: root.screen.fit
    }

    // Clicks and double clicks outside the buttons. A single click waits out the double-click
    // interval, so a double click does not also flip the overlay.
    MouseArea {
        anchors.fill: parent
        onClicked: singleClick.restart()
        onDoubleClicked: {
            singleClick.stop();
            root.screen.doubleClick();
        }

        Timer {
            id: singleClick

            interval: Theme.doubleClickInterval
            onTriggered: root.screen.click()
        }
    }

    // Holds the focus while the overlay is hidden.
    Item {
        id: keySink

        objectName: "keySink"
        Accessible.name: "Reproductor"
    }

    // Loading, or why nothing plays; no audio.
    PlayerScreenNotices {
        anchors.fill: parent
        screen: root.screen
    }

    // Unlock.
    IconButton {
        id: unlockButton

        objectName: "unlockButton"
        anchors.centerIn: parent
        visible: root.screen.locked && root.screen.controlsVisible && !root.screen.pip
        iconName: "lock_open"
        iconSize: 48
        fillColor: Theme.accent
        Accessible.name: "Desbloquear"
        onClicked: root.screen.unlock()
        // As for the overlay: the focus is placed once the button is shown or gone.
        onVisibleChanged: root.placeFocus()
    }

    // Leave full screen.
    FilledButton {
        objectName: "leaveFullScreenButton"
        anchors.top: parent.top
        anchors.topMargin: Theme.spacingXLarge
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.screen.fullScreen && root.overlayShown
        z: 2
        iconName: "close"
        text: "Pantalla Completa"
        outlined: true
        fillColor: Theme.shade
        onClicked: root.screen.toggleFullScreen()
    }

    // The overlay.
    PlayerScreenOverlay {
        id: overlay

        objectName: "overlay"
        anchors.fill: parent
        visible: root.overlayShown
        screen: root.screen
        // Once the overlay's own visibility has changed: focus given inside a hidden item
        // does not stick.
        onVisibleChanged: root.placeFocus()
        onTrackMenuRequested: audio => (trackMenuHolder.get() as PlayerScreenTrackMenu).show(audio)
    }

    PreparedObject {
        id: trackMenuHolder

        owner: root
        component: PlayerScreenTrackMenu {
            objectName: "trackMenu"
            screen: root.screen
            onClosed: root.placeFocus()
        }
    }

    // The exit question.
    PreparedObject {
        id: exitDialogHolder

        owner: root
        component: ConfirmDialog {
            objectName: "exitDialog"
            title: "Salir del Reproductor"
            text: "¿Seguro que deseas detener la reproducción y regresar?"
            cancelText: "Seguir Viendo"
            confirmText: "Salir"
            confirmFocusedLabelColor: Theme.accent
            dismissOnOutsideClick: true
            onAnswered: yes => {
                root.leaving = yes;
                root.screen.answerExit(yes);
            }
            onClosed: root.placeFocus()
        }
    }
    Connections {
        target: root.screen

        function onStateChanged() {
            if (!root.screen.exitConfirmationOpen || (root.exitDialog?.opened ?? false))
                return;
            (exitDialogHolder.get() as ConfirmDialog).open();
        }
    }

    // Keys no focused control took. Held keys only move the focus: a held Escape must not open
    // the exit question and then answer it.
    Keys.onPressed: event => {
        if (event.isAutoRepeat) {
            if (root.overlayShown)
                overlay.moveFocus(event.key);
            event.accepted = true;
        } else if (root.screen.handleKey(event.key)) {
            event.accepted = true;
        } else if (root.overlayShown) {
            event.accepted = overlay.moveFocus(event.key);
        }
    }
}
