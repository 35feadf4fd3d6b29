import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Velmora.Kit

// A round icon button with an optional tooltip, as in the player's overlay. With the keyboard
// focus it shows a white ring on a faint fill. Enter or Select presses it on key-down; Space
// as for any button.
T.AbstractButton {
    id: root

    property string iconName
    property real iconSize: 28
    property color iconColor: Theme.text
    property color fillColor: "transparent"
    property string toolTipText
    property bool showFocus: activeFocus

    implicitWidth: iconSize + 20
    implicitHeight: iconSize + 20
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    // What the tooltip says is what a screen reader says; buttons without one name themselves.
    Accessible.name: toolTipText

    ActivationKeys.onActivated: root.clicked()

    ToolTip.visible: hovered && toolTipText.length > 0
    ToolTip.delay: 500
    ToolTip.text: toolTipText

    contentItem: Icon {
        name: root.iconName
        size: root.iconSize
        color: root.iconColor
    }

    background: Rectangle {
        radius: width / 2
        color: root.showFocus ? Theme.white24
                              : root.down ? Theme.white24 : root.hovered ? Theme.white12 : root.fillColor
        border.width: root.showFocus ? 2 : 0
        border.color: Theme.focusRing

        Behavior on color {
            ColorAnimation {
                duration: Theme.focusAnimation
            }
        }
    }
}
