pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit
import Velmora.Player
import Velmora.SignIn

// The intro video on black, fitted inside the window; a spinner once it failed; "Saltar" at the
// bottom right.
FocusScope {
    id: root

    required property IntroScreen screen

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The video's view, made once the screen starts, after the first frame (made by hand: this
    // toolkit's Loader cannot make a component bound to this file).
    readonly property bool videoWanted: root.screen.started && root.screen.engine !== null
    property MpvVideoView video: null

    function makeVideoOnce() {
        if (videoWanted && !video)
            video = videoComponent.createObject(videoHolder) as MpvVideoView;
    }

    onVideoWantedChanged: makeVideoOnce()
    Component.onCompleted: makeVideoOnce()

    Item {
        id: videoHolder

        anchors.fill: parent
        visible: !root.screen.failed
    }
    Component {
        id: videoComponent

        MpvVideoView {
            anchors.fill: parent
            engine: root.screen.engine
        }
    }

    Spinner {
        anchors.centerIn: parent
        visible: root.screen.failed
        running: visible
        color: Theme.accent
    }

    Text {
        id: skip

        objectName: "skipButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 30
        anchors.bottomMargin: 30
        text: "Saltar"
        color: Theme.text
        opacity: 0.54
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBodyLarge
        focus: true
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: text
        ActivationKeys.space: true
        ActivationKeys.onActivated: root.screen.skip()

        TapHandler {
            onTapped: root.screen.skip()
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
