import QtQuick
import Velmora.Kit

// One tile of the profile row: a round avatar with the name under it, or the add tile (a "+"
// in the same circle). With the keyboard focus it gets a white ring, a red glow and a red name;
// in manage mode a dark disc with a red bin covers the avatar. A click, or Enter or Select while
// it has the focus, activates it.
Item {
    id: root

    property string name
    property string avatarUrl
    property bool addTile: false
    property bool deleting: false
    property bool compact: false
    property bool showFocus: activeFocus

    readonly property real circleSize: compact ? 72 : 108
    readonly property int focusChange: 200

    signal activated

    implicitWidth: circleSize + (compact ? 24 : 40)
    implicitHeight: circleSize + label.anchors.topMargin + label.height
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: deleting ? "Eliminar " + name : name

    ActivationKeys.onActivated: root.activated()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        onTapped: root.activated()
    }

    Item {
        id: circle

        anchors.horizontalCenter: parent.horizontalCenter
        width: root.circleSize
        height: root.circleSize

        BoxShadow {
            anchors.fill: parent
            radius: width / 2
            blur: 16
            spread: 2
            color: Theme.alpha(Theme.accent, 0.7)
            opacity: root.showFocus ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: root.focusChange
                }
            }
        }

        AvatarCircle {
            anchors.fill: parent
            size: root.circleSize
            visible: !root.addTile
            source: root.addTile ? "" : root.avatarUrl
        }

        Rectangle {
            anchors.fill: parent
            visible: root.addTile
            radius: width / 2
            color: Theme.white8
            border.width: 1
            border.color: Theme.white24

            Icon {
                anchors.centerIn: parent
                name: "add"
                size: root.circleSize * 0.45
                color: root.showFocus ? Theme.text : Theme.textSecondary
            }
        }

        // Manage mode: the tile deletes.
        Rectangle {
            objectName: "deleteCover"
            anchors.fill: parent
            visible: root.deleting
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.6)

            Icon {
                anchors.centerIn: parent
                name: "delete"
                size: root.circleSize * 0.4
                color: Theme.accent
            }
        }

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -4
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.focusRing
            opacity: root.showFocus ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: root.focusChange
                }
            }
        }
    }

    Text {
        id: label

        objectName: "tileName"
        anchors.top: circle.bottom
        anchors.topMargin: root.compact ? Theme.spacingSmall : Theme.spacingMedium
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.name
        textFormat: Text.PlainText
        color: root.showFocus ? Theme.accent : Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? 13 : Theme.fontBodyLarge

        Behavior on color {
            ColorAnimation {
                duration: root.focusChange
            }
        }
    }
}
