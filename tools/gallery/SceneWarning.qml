import QtQuick
import Velmora.Kit

// A notice with a title icon and one acknowledging button.
Rectangle {
    id: root

    property string artBase
    property bool ready: dialog.opened
    property int settleTime: 1200

    function prepare() {
        dialog.open();
    }

    color: Theme.background

    SampleRail {
        x: 40
        y: 40
        title: "Seguir Viendo"
        artBase: root.artBase
    }

    ConfirmDialog {
        id: dialog

        titleIcon: "warning"
        title: "Aviso Importante"
        text: "Tu cuenta está por expirar en 2 día(s). Contacta a tu proveedor para renovar el servicio."
        showCancel: false
        confirmText: "Entendido"
    }
}
