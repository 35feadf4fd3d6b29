import QtQuick
import Velmora.Kit

// The white ring a focused control shows, a few pixels outside its edge. Put it inside the
// control and bind `shown` to the control's focus.
Rectangle {
    id: root

    property bool shown: false
    // Corner radius of the control the ring goes around.
    property real controlRadius: 0
    property real gap: 3

    anchors.fill: parent
    anchors.margins: -gap
    radius: controlRadius + gap
    color: "transparent"
    border.color: Theme.focusRing
    border.width: 2
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation {
            duration: Theme.focusAnimation
        }
    }
}
