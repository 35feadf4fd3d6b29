import QtQuick
import QtQuick.Templates as T
import Velmora.Kit

// The button of the player's dialogs: a text button with a bold label. Primary: accent red
// with a white label and a thin red border; secondary: no background, white label at 70 %.
// With the keyboard focus it turns white with a black label and is raised. Enter or Select
// presses it on key-down, like a click (Space as for any button). A button that is not
// available yet is drawn grey with a faint label but keeps its focus and keys, so the dialog
// decides what a press means until then.
T.AbstractButton {
    id: root

    property bool primary: false
    // Dialogs whose focused button shows a different label colour set these.
    property color focusedBackground: "white"
    property color focusedLabelColor: "black"
    property bool showFocus: activeFocus
    property bool available: true

    implicitWidth: Math.max(88, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text

    ActivationKeys.onActivated: root.clicked()

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        color: !root.available ? Theme.iconPlaceholder
                               : root.showFocus ? root.focusedLabelColor
                                                : root.primary ? Theme.text : Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight

        Behavior on color {
            ColorAnimation {
                duration: Theme.focusAnimation
            }
        }
    }

    background: Item {
        BoxShadow {
            anchors.fill: parent
            radius: Theme.radiusMedium
            blur: 8
            offsetY: 3
            color: Qt.rgba(0, 0, 0, 0.6)
            opacity: root.showFocus ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.focusAnimation
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusMedium
            color: !root.available ? Theme.white12
                                   : root.showFocus ? root.focusedBackground
                                                    : root.primary ? (root.down ? Qt.darker(Theme.accent, 1.2) : Theme.accent)
                                                                   : (root.down ? Theme.white12 : root.hovered ? Theme.white8 : "transparent")
            // Unavailable, a light outline still shows where the focus is.
            border.width: !root.available ? (root.showFocus ? 1 : 0)
                                          : root.primary && !root.showFocus ? 1 : 0
            border.color: root.available ? Theme.accent : Theme.white40

            Behavior on color {
                ColorAnimation {
                    duration: Theme.focusAnimation
                }
            }
        }
    }
}
