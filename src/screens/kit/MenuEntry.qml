import QtQuick
import Velmora.Kit

// One entry of a menu or list (a settings section, a track of the player's menus): an optional
// icon, a label, and a check when it is the chosen one. With the keyboard focus it gets a white
// fill and ring. A click, or Enter, Select or Space while focused, activates it.
Rectangle {
    id: root

    property string text
    property string iconName
    property bool selected: false
    property bool showCheck: true
    property bool showFocus: activeFocus
    property color iconColor: selected ? Theme.accent : showFocus ? Theme.text : Theme.textSecondary
    property color labelColor: selected || showFocus ? Theme.text : Theme.textSecondary
    // Lists with their own scale (the side rail) set these.
    property real iconSize: 22
    property int labelSize: 15
    property real labelOpacity: 1
    property real leftPadding: Theme.spacingLarge
    readonly property alias hovered: hover.hovered

    signal activated

    implicitWidth: row.implicitWidth + 32
    implicitHeight: 48
    radius: 10
    activeFocusOnTab: true
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.checked: selected
    color: showFocus ? Theme.white12 : hover.hovered ? Theme.white6 : "transparent"

    ActivationKeys.space: true
    ActivationKeys.onActivated: root.activated()

    Behavior on color {
        ColorAnimation {
            duration: Theme.focusAnimation
        }
    }

    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        onTapped: root.activated()
    }

    FocusRing {
        shown: root.showFocus
        controlRadius: root.radius
        gap: 0
    }

    Row {
        id: row

        anchors.left: parent.left
        anchors.leftMargin: root.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.iconName.length > 0
            name: root.iconName
            size: root.iconSize
            color: root.iconColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: root.labelColor
            opacity: root.labelOpacity
            font.family: Theme.fontFamily
            font.pixelSize: root.labelSize
            font.bold: root.selected
        }
    }

    Icon {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingLarge
        anchors.verticalCenter: parent.verticalCenter
        visible: root.selected && root.showCheck
        name: "check"
        size: 22
        color: Theme.accent
    }
}
