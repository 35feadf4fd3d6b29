import QtQuick
import Velmora.Kit

// The subscription ends within a few days. One acknowledging button; only it closes the notice.
ConfirmDialog {
    property int daysLeft: 0

    titleIcon: "warning"
    titleIconColor: Theme.accent
    title: "Aviso Importante"
    text: "Tu cuenta está por expirar en " + daysLeft
          + " día(s). Contacta a tu proveedor para renovar el servicio."
    showCancel: false
    confirmText: "Entendido"
}
