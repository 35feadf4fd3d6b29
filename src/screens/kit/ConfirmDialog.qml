import QtQuick
import Velmora.Kit

// A yes-or-no question: a cancelling button and a confirming one. When the action leaves or
// deletes something the confirming button takes the initial focus (the default). answered()
// comes once per opening; closing it any other way (a click outside, where allowed) answers no.
DialogFrame {
    id: root

    property string cancelText: "Cancelar"
    property string confirmText: "Aceptar"
    property bool confirmTakesInitialFocus: true
    property bool showCancel: true
    // The confirming button's label while it has the focus (on white).
    property color confirmFocusedLabelColor: "black"
    readonly property alias cancelButton: cancel
    readonly property alias confirmButton: confirm

    property bool _answer: false
    property bool _answered: false

    signal answered(bool yes)

    function answer(yes) {
        if (_answered)
            return;
        _answered = true;
        _answer = yes;
        close();
        answered(yes);
    }

    initialFocusItem: confirmTakesInitialFocus ? confirm : null

    onAboutToShow: {
        _answered = false;
        _answer = false;
    }
    onClosed: {
        if (!_answered) {
            _answered = true;
            answered(false);
        }
    }

    buttons: [
        DialogActionButton {
            id: cancel

            visible: root.showCancel
            text: root.cancelText
            onClicked: root.answer(false)
        },
        DialogActionButton {
            id: confirm

            primary: true
            text: root.confirmText
            focusedLabelColor: root.confirmFocusedLabelColor
            onClicked: root.answer(true)
        }
    ]
}
