import QtQuick
import Velmora.Kit

// Asked before the application closes (from the login screen or the shell). "Salir" takes the
// initial focus; "Cancelar" or a click outside answers no.
ConfirmDialog {
    title: "Salir de " + Product.name
    text: "¿Estás seguro de que deseas salir de la aplicación?"
    cancelText: "Cancelar"
    confirmText: "Salir"
    dismissOnOutsideClick: true
}
