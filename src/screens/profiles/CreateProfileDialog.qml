pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Velmora.Kit

// Creates a profile: a name and one of the avatar choices. Every opening starts with an empty
// name field, which has the focus, and the first avatar selected. "Guardar" hands name and
// avatar over; whoever opened the dialog closes it once the name is acceptable. Only "Cancelar"
// closes it otherwise: a click outside does nothing.
DialogFrame {
    id: root

    // Picture URLs.
    property var avatarChoices: []
    property bool compact: false
    property int selectedAvatar: 0

    readonly property alias nameField: nameField

    // Enter or Select on the name field.
    signal keyboardRequested
    signal saveRequested(string name, int avatarIndex)
    signal cancelled

    title: "Crear Nuevo Perfil"
    preferredWidth: 480
    initialFocusItem: nameField

    onAboutToShow: {
        nameField.clear();
        root.selectedAvatar = 0;
    }

    InputField {
        id: nameField

        objectName: "profileNameField"
        Layout.fillWidth: true
        compact: root.compact
        placeholderText: "Nombre del perfil"
        enterShowsKeyboard: false
        EnterKey.type: Qt.EnterKeyDone
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    || event.key === Qt.Key_Select) {
                if (!event.isAutoRepeat)
                    root.keyboardRequested();
                event.accepted = true;
            }
        }
        // The keyboard's action only leaves the field.
        onAccepted: avatars.itemAt(root.selectedAvatar)?.forceActiveFocus()
    }

    Text {
        Layout.topMargin: Theme.spacingXSmall
        text: "Elige un avatar:"
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? 13 : 15
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        Repeater {
            id: avatars

            model: root.avatarChoices

            delegate: Item {
                id: choice

                required property int index
                required property string modelData
                readonly property bool selected: index === root.selectedAvatar
                readonly property real size: root.compact ? 44 : 56

                Layout.fillWidth: true
                implicitHeight: size + 12
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: "Avatar " + (index + 1)
                Accessible.checked: selected

                function choose() {
                    root.selectedAvatar = index;
                }

                ActivationKeys.onActivated: choice.choose()

                TapHandler {
                    onTapped: {
                        choice.forceActiveFocus(Qt.MouseFocusReason);
                        choice.choose();
                    }
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                AvatarCircle {
                    id: picture

                    anchors.centerIn: parent
                    size: choice.size
                    width: size
                    height: size
                    source: choice.modelData
                }

                // Red around the chosen one, white around the focused one.
                Rectangle {
                    objectName: "avatarRing"
                    anchors.fill: picture
                    anchors.margins: -4
                    radius: width / 2
                    color: "transparent"
                    border.width: 3
                    border.color: choice.activeFocus ? Theme.focusRing : Theme.accent
                    opacity: choice.activeFocus || choice.selected ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: 150
                        }
                    }
                    Behavior on border.color {
                        ColorAnimation {
                            duration: 150
                        }
                    }
                }
            }
        }
    }

    buttons: [
        DialogActionButton {
            objectName: "cancelCreateButton"
            text: "Cancelar"
            focusedBackground: Theme.white10
            focusedLabelColor: Theme.text
            onClicked: root.cancelled()
        },
        DialogActionButton {
            id: saveButton

            objectName: "saveProfileButton"
            primary: true
            text: "Guardar"
            focusedLabelColor: Theme.accent
            onClicked: {
                // Off the name field, so the on-screen keyboard goes.
                saveButton.forceActiveFocus();
                root.saveRequested(nameField.text, root.selectedAvatar);
            }
        }
    ]
}
