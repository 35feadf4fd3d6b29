pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Catalogue
import Velmora.Kit
import Velmora.Settings

// The shell's settings page: a menu of four sections on the left, the chosen one on the right (the
// account, parental control, clearing the history, the version). Arrow keys move between the
// menu and the section's controls; Left from the menu goes on to the side rail.
FocusScope {
    id: root

    required property SettingsPanel page
    property bool compact: false
    property real windowWidth: width
    property real windowHeight: height

    readonly property real margin: compact ? 16 : 32
    readonly property Item focusedItem: Window.activeFocusItem

    Keys.onPressed: event => event.accepted = FocusNavigation.move(root, event.key)

    // After a dialog, or when the focused button went away (a PIN created or removed), the keys
    // go on from the section's main control.
    function focusSection() {
        const targets = [menuEntries.itemAt(0), root.page.pinSet ? modifyButton : pinField,
                         clearHistoryButton, menuEntries.itemAt(3)];
        const target = targets[root.page.section];
        if (target)
            FocusNavigation.focusItem(target);
    }

    function keepFocus() {
        if (!root.focusedItem || !root.focusedItem.visible)
            root.focusSection();
    }

    Text {
        id: title

        x: root.margin
        y: root.margin
        text: "Ajustes"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? Theme.fontHeadline : Theme.fontDisplay
        font.bold: true
    }

    Column {
        id: menu

        objectName: "settingsMenu"
        x: root.margin
        anchors.top: title.bottom
        anchors.topMargin: root.compact ? Theme.spacingMedium : Theme.spacingXLarge
        width: root.compact ? 180 : 250
        spacing: Theme.spacingXSmall
        focus: true

        Accessible.role: Accessible.List
        Accessible.name: "Secciones"

        Repeater {
            id: menuEntries

            model: [{
                    "icon": "person",
                    "label": "Mi Cuenta"
                }, {
                    "icon": "lock_outline",
                    "label": "Control Parental"
                }, {
                    "icon": "cleaning_services",
                    "label": "Reiniciar Historial"
                }, {
                    "icon": "system_update",
                    "label": "Actualizar App"
                }]

            MenuEntry {
                id: entry

                required property var modelData
                required property int index

                width: menu.width
                focus: entry.index === root.page.section
                text: entry.modelData.label
                iconName: entry.modelData.icon
                selected: entry.index === root.page.section
                showCheck: false
                color: showFocus ? Theme.white24 : selected ? Theme.white10 : "transparent"
                onActivated: root.page.section = entry.index
            }
        }
    }

    Rectangle {
        id: divider

        anchors.left: menu.right
        anchors.leftMargin: root.compact ? Theme.spacingMedium : Theme.spacingXLarge
        anchors.top: menu.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.margin
        width: 1
        color: Theme.white12
    }

    Flickable {
        id: pane

        objectName: "settingsPane"
        anchors.left: divider.right
        anchors.leftMargin: root.compact ? Theme.spacingLarge : 32
        anchors.right: parent.right
        anchors.rightMargin: root.margin
        anchors.top: menu.top
        anchors.bottom: parent.bottom
        contentHeight: [accountSection, parentalSection, historySection, updateSection][root.page.section].implicitHeight
                       + root.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: accountSection

            objectName: "accountSection"
            width: pane.width
            visible: root.page.section === 0
            spacing: Theme.spacingLarge

            SectionTitle {
                text: "Información de la Cuenta"
            }

            Spinner {
                objectName: "accountSpinner"
                visible: root.page.accountState === AccountStatus.Loading
                color: Theme.accent
            }

            Column {
                visible: root.page.accountState === AccountStatus.Failed
                spacing: Theme.spacingMedium

                BodyText {
                    objectName: "accountFailure"
                    width: implicitWidth
                    text: "No se pudo obtener la información de la cuenta."
                }

                FilledButton {
                    text: "Reintentar"
                    iconName: "refresh"
                    onClicked: root.page.retryAccountInfo()
                }
            }

            Repeater {
                model: root.page.accountRows

                Row {
                    id: accountRow

                    required property var modelData

                    spacing: Theme.spacingMedium

                    Text {
                        width: 130
                        text: accountRow.modelData.label
                        color: Theme.textHint
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBodyLarge
                    }

                    Text {
                        objectName: "accountValue"
                        text: accountRow.modelData.value
                        textFormat: Text.PlainText
                        color: accountRow.modelData.tone === SettingsPanel.Good ? Theme.success
                             : accountRow.modelData.tone === SettingsPanel.Bad ? Theme.accent : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontBodyLarge
                        font.bold: true
                    }
                }
            }
        }

        Column {
            id: parentalSection

            objectName: "parentalSection"
            width: pane.width
            visible: root.page.section === 1
            spacing: Theme.spacingLarge

            SectionTitle {
                text: "Control Parental"
            }

            BodyText {
                text: "Configura un PIN para bloquear categorías específicas y protegerlas."
            }

            InputField {
                id: pinField

                objectName: "newPinField"
                visible: !root.page.pinSet
                width: root.compact ? 200 : 300
                placeholderText: "0000"
                maximumLength: 4
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                horizontalAlignment: TextInput.AlignHCenter
                font.pixelSize: 26
                font.letterSpacing: 12
                Accessible.name: "Nuevo PIN"

                Connections {
                    target: root.page

                    function onPinFieldCleared() {
                        pinField.clear();
                    }
                }
            }

            FilledButton {
                visible: !root.page.pinSet
                text: "Crear PIN"
                iconName: "lock"
                busy: root.page.busy
                onClicked: root.page.createPin(pinField.text)
            }

            Rectangle {
                objectName: "pinActiveNotice"
                visible: root.page.pinSet
                width: notice.implicitWidth + 32
                height: notice.implicitHeight + 24
                radius: 10
                color: Theme.alpha(Theme.success, 0.12)
                border.width: 1
                border.color: Theme.success

                Row {
                    id: notice

                    anchors.centerIn: parent
                    spacing: 10

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check_circle"
                        size: 22
                        color: Theme.success
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "El Control Parental está ACTIVO."
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                }
            }

            Row {
                visible: root.page.pinSet
                spacing: Theme.spacingMedium

                FilledButton {
                    id: modifyButton

                    objectName: "modifyButton"
                    text: "Modificar Categorías"
                    iconName: "checklist"
                    fillColor: Theme.info
                    busy: root.page.busy
                    onClicked: pinPrompt.ask(SettingsPanel.ModifyCategories)
                }

                FilledButton {
                    text: "Eliminar PIN"
                    iconName: "delete"
                    fillColor: Theme.white24
                    busy: root.page.busy
                    onClicked: pinPrompt.ask(SettingsPanel.RemovePin)
                }
            }
        }

        Column {
            id: historySection

            objectName: "historySection"
            width: pane.width
            visible: root.page.section === 2
            spacing: Theme.spacingLarge

            SectionTitle {
                text: "Reiniciar Historial"
            }

            BodyText {
                text: "Se eliminará todo tu registro de \"Seguir Viendo\"."
            }

            FilledButton {
                id: clearHistoryButton

                text: "Limpiar Historial"
                iconName: "cleaning_services"
                busy: root.page.busy
                onClicked: resetQuestion.open()
            }
        }

        Column {
            id: updateSection

            objectName: "updateSection"
            width: pane.width
            visible: root.page.section === 3
            spacing: Theme.spacingLarge

            SectionTitle {
                text: "Actualización de Software"
            }

            BodyText {
                objectName: "versionLine"
                text: Product.name + " - Versión actual: " + root.page.version
            }

            // There is no update service: the page says how updates arrive instead of
            // pretending to look for one.
            BodyText {
                text: "Las versiones nuevas llegan como un instalador nuevo; al instalarlo conservas tus perfiles, favoritos e historial."
            }

            Rectangle {
                width: parent.width
                height: infoText.implicitHeight + 28
                radius: 10
                color: Theme.alpha(Theme.info, 0.10)
                border.width: 1
                border.color: Theme.info

                Icon {
                    id: infoIcon

                    x: 14
                    y: 14
                    name: "info"
                    size: 22
                    color: Theme.info
                }

                Text {
                    id: infoText

                    anchors.left: infoIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 14
                    text: "Esta versión no busca actualizaciones por sí sola: consulta a tu proveedor cuando quieras saber si hay una versión más reciente."
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    lineHeight: 1.3
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    component SectionTitle: Text {
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? Theme.fontTitle : Theme.fontHeadline
        font.bold: true
    }

    component BodyText: Text {
        width: parent ? parent.width : 0
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
        lineHeight: 1.3
        wrapMode: Text.Wrap
    }

    PinPromptDialog {
        id: pinPrompt

        objectName: "settingsPinPrompt"
        property int action: SettingsPanel.ModifyCategories

        function ask(guarded: int) {
            action = guarded;
            open();
        }

        onSubmitted: pin => root.page.submitPin(pinPrompt.action, pin)
        onClosed: root.focusSection()
    }

    ConfirmDialog {
        id: resetQuestion

        objectName: "resetHistoryDialog"
        title: "¿Estás seguro?"
        text: "Esta acción borrará todo el contenido de \"Seguir Viendo\". No se puede deshacer."
        cancelText: "Cancelar"
        confirmText: "Sí, Borrar"
        confirmFocusedLabelColor: Theme.accent
        dismissOnOutsideClick: true
        onAnswered: yes => {
            if (yes)
                root.page.resetHistory();
        }
        onClosed: root.focusSection()
    }

    BlockCategoriesDialog {
        id: blockDialog

        objectName: "blockCategoriesDialog"
        settings: root.page
        onClosed: root.focusSection()
    }

    Connections {
        target: root.page

        function onBlockCategoriesRequested() {
            blockDialog.open();
        }
        function onParentalChanged() {
            root.keepFocus();
        }
    }
}
