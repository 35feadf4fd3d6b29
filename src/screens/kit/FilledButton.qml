import QtQuick
import QtQuick.Templates as T
import Velmora.Kit

// A full-size action button ("INICIAR SESIÓN", "Crear PIN"): a filled colour (the accent by
// default) or an outline, an optional icon before the label, a small white spinner instead of
// the label while busy (it does nothing then). With the keyboard focus it gets a white border.
// Enter or Select presses it on key-down; Space as for any button.
T.AbstractButton {
    id: root

    property color fillColor: Theme.accent
    property bool outlined: false
    property string iconName
    property bool busy: false
    property bool showFocus: activeFocus

    implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: Theme.spacingXLarge
    rightPadding: Theme.spacingXLarge
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: text

    // Space goes through the same gate as Enter, so nothing presses a busy button.
    ActivationKeys.space: true
    ActivationKeys.onActivated: {
        if (!root.busy)
            root.clicked();
    }

    // Its parts have ids, so it is built at once rather than deferred.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        // Eats clicks while busy.
        MouseArea {
            parent: root
            anchors.fill: parent
            z: 1
            enabled: root.busy
        }

        Row {
            id: label

            anchors.centerIn: parent
            spacing: Theme.spacingSmall
            visible: !root.busy

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconName.length > 0
                name: root.iconName
                size: 20
                color: root.outlined && !root.showFocus ? Theme.textSecondary : Theme.text
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textFormat: Text.PlainText
                color: root.outlined && !root.showFocus ? Theme.textSecondary : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                font.letterSpacing: 0.5
            }
        }

        Spinner {
            anchors.centerIn: parent
            visible: root.busy
            size: 22
            color: "white"
        }
    }

    background: Rectangle {
        radius: 10
        color: root.outlined ? (root.hovered || root.showFocus ? Theme.white8 : "transparent")
                             : root.down ? Qt.darker(root.fillColor, 1.2)
                                         : root.hovered ? Qt.lighter(root.fillColor, 1.1) : root.fillColor
        border.width: root.showFocus ? 2 : root.outlined ? 1 : 0
        border.color: root.showFocus ? Theme.focusRing : Theme.white24

        Behavior on color {
            ColorAnimation {
                duration: Theme.focusAnimation
            }
        }
    }
}
