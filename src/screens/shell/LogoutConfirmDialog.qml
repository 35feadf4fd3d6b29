import QtQuick
import Velmora.Kit

// Asked before signing out. "Cerrar Sesión" takes the initial focus; "Cancelar" or a click
// outside answers no.
ConfirmDialog {
    title: "Cerrar Sesión"
    text: "¿Deseas cerrar tu sesión en VelMora?"
    cancelText: "Cancelar"
    confirmText: "Cerrar Sesión"
    dismissOnOutsideClick: true
}
