import QtQuick
import Velmora.Kit

// A confirmation over a page: the confirming button has the initial focus.
Rectangle {
    id: root

    property string artBase
    property bool ready: dialog.opened && rail.children.length > 0
    property int settleTime: 1200

    function prepare() {
        dialog.open();
    }

    color: Theme.background

    SampleRail {
        id: rail

        x: 40
        y: 40
        artBase: root.artBase
    }

    SampleRail {
        x: 40
        y: 240
        title: "Series de Estreno"
        artBase: root.artBase
    }

    ConfirmDialog {
        id: dialog

        title: "Cerrar Sesión"
        text: "¿Deseas cerrar tu sesión en VelMora?"
        cancelText: "Cancelar"
        confirmText: "Cerrar Sesión"
        dismissOnOutsideClick: true
    }
}
