pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Kit
import Velmora.Profiles

// The shell's "Perfiles" page: who is watching. A row of round avatars, one per profile, then
// the add tile; the manage button under it turns the avatars into delete buttons. Arrow keys move
// between the tiles and the button; Left from the first tile reaches the side rail.
FocusScope {
    id: root

    required property ProfilePicker page
    property bool compact: false
    property real windowWidth: width
    property real windowHeight: height

    // The row whose tile last had the focus: it takes the focus back after a dialog.
    property int focusRow: 0

    function tileAt(row) {
        return tiles.count > 0 ? tiles.itemAt(Math.max(0, Math.min(row, tiles.count - 1))) : null;
    }
    // Back from a dialog.
    function focusTile(row) {
        FocusNavigation.focusItem(tileAt(row));
    }
    // A tile that held the page's focus went with its profile: the one now in its place (or the
    // last) holds it instead, with the keyboard focus if the page has it.
    function replaceFocusedTile(row) {
        const item = tileAt(row);
        if (!item)
            return;
        if (root.activeFocus)
            FocusNavigation.focusItem(item);
        else
            item.focus = true;
    }

    Component.onCompleted: {
        const first = tileAt(0);
        if (first)
            first.focus = true;
    }

    Keys.onPressed: event => event.accepted = FocusNavigation.move(root, event.key)

    Column {
        id: content

        anchors.centerIn: parent
        width: parent.width
        spacing: root.compact ? 20 : 40

        Text {
            objectName: "pageTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.page.manageMode ? "Administrar Perfiles" : "¿Quién está viendo ahora?"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? 24 : 36
            font.bold: true
        }

        Flickable {
            id: rowView

            objectName: "profileRow"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(tileRow.width, parent.width)
            height: tileRow.height
            contentWidth: tileRow.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: tileRow

                // Room for the focus ring and glow inside the clipped row.
                padding: root.compact ? 14 : Theme.spacingXLarge
                spacing: root.compact ? Theme.spacingSmall : Theme.spacingLarge

                Repeater {
                    id: tiles

                    model: root.page.profiles

                    delegate: ProfileTile {
                        required property int index
                        required name
                        required avatarUrl

                        objectName: "profileTile" + index
                        compact: root.compact
                        deleting: root.page.manageMode
                        onActiveFocusChanged: if (activeFocus) root.focusRow = index
                        onActivated: root.page.activateProfile(index)
                    }

                    onItemRemoved: (index, item) => {
                        if (item.focus)
                            Qt.callLater(root.replaceFocusedTile, index);
                    }
                }

                ProfileTile {
                    id: addTile

                    objectName: "addTile"
                    visible: !root.page.manageMode
                    compact: root.compact
                    addTile: true
                    name: "Agregar Perfil"
                    onActivated: root.page.openCreateDialog()
                }
            }
        }

        FilledButton {
            id: manageButton

            objectName: "manageButton"
            anchors.horizontalCenter: parent.horizontalCenter
            outlined: true
            iconName: root.page.manageMode ? "check" : "edit"
            text: root.page.manageMode ? "Listo" : "Administrar Perfiles"
            onClicked: root.page.toggleManageMode()
        }
    }

    DeleteProfileDialog {
        id: deleteDialog

        objectName: "deleteProfileDialog"
        profileName: root.page.profileToDelete.name
        onAnswered: yes => yes ? root.page.confirmDelete() : root.page.closeDialog()
        onClosed: root.focusTile(root.focusRow)
    }

    CreateProfileDialog {
        id: createDialog

        objectName: "createProfileDialog"
        compact: root.compact
        avatarChoices: root.page.avatarChoices
        onKeyboardRequested: root.page.showKeyboard()
        onSaveRequested: (name, avatarIndex) => root.page.createProfile(name, avatarIndex)
        onCancelled: root.page.closeDialog()
        onClosed: FocusNavigation.focusItem(addTile)
    }

    // The dialogs follow the picker's state.
    Connections {
        target: root.page

        function onDialogChanged() {
            const dialog = root.page.dialog;
            if (dialog === ProfilePicker.DeleteDialog && !deleteDialog.opened)
                deleteDialog.open();
            else if (dialog !== ProfilePicker.DeleteDialog && deleteDialog.opened)
                deleteDialog.close();
            if (dialog === ProfilePicker.CreateDialog && !createDialog.opened)
                createDialog.open();
            else if (dialog !== ProfilePicker.CreateDialog && createDialog.opened)
                createDialog.close();
        }
    }
}
