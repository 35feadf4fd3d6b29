import QtQuick
import Velmora.Kit

// Asked before a profile is deleted. "Eliminar" takes the initial focus; "Cancelar" or a click
// outside answers no.
ConfirmDialog {
    id: root

    property string profileName

    title: "¿Eliminar Perfil?"
    text: "¿Estás seguro de que deseas eliminar el perfil de \"" + profileName
          + "\"? Se perderá todo su historial."
    cancelText: "Cancelar"
    confirmText: "Eliminar"
    confirmFocusedLabelColor: Theme.accent
    dismissOnOutsideClick: true

    // A plain text button: white on a faint white while it has the focus.
    cancelButton.focusedBackground: Theme.white10
    cancelButton.focusedLabelColor: Theme.text
}
