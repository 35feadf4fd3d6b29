import QtQuick
import Velmora.Kit

// A category chip: rounded ends, accent red when selected (with a white border), faint white
// otherwise, brighter white while it has the keyboard focus. An optional padlock marks a
// category the parental control locks. A click, or Enter, Select or Space while focused,
// activates it.
Rectangle {
    id: root

    property string text
    property bool selected: false
    property bool locked: false
    property bool compact: false
    property int fontSize: Theme.fontSmall
    property color idleColor: Theme.white6
    property color hoverColor: Theme.white12
    property bool showFocus: activeFocus

    signal activated

    implicitWidth: row.implicitWidth + 28
    implicitHeight: compact ? 28 : 34
    radius: Theme.radiusXLarge
    activeFocusOnTab: true
    Accessible.name: text
    color: showFocus ? Theme.white24 : selected ? Theme.accent : (hover.hovered ? hoverColor : idleColor)
    border.width: selected ? 1.5 : 0
    border.color: "white"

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

    Row {
        id: row

        anchors.centerIn: parent
        spacing: Theme.spacingXSmall

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.locked
            name: "lock"
            size: 12
            color: Theme.textHint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: root.selected || root.showFocus ? Theme.text : Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: root.fontSize
            font.bold: root.selected
        }
    }
}
