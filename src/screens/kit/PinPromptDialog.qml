import QtQuick
import QtQuick.Layouts
import Velmora.Kit

// Asks for the parental PIN before something the PIN guards. Every opening starts with an empty
// field; "Aceptar" (or Enter in the field) hands the typed PIN over and closes; "Cancelar" only
// closes. A click outside does nothing.
DialogFrame {
    id: root

    // The typed PIN; whoever opened the dialog checks it.
    signal submitted(string pin)

    title: "Ingresa tu PIN"
    preferredWidth: 360
    initialFocusItem: pinField

    function submit() {
        const pin = pinField.text;
        pinField.clear();
        close();
        submitted(pin);
    }

    onAboutToShow: pinField.clear()
    onClosed: pinField.clear()

    InputField {
        id: pinField

        objectName: "pinField"
        Layout.fillWidth: true
        placeholderText: "****"
        maximumLength: 4
        echoMode: TextInput.Password
        passwordCharacter: "•"
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        horizontalAlignment: TextInput.AlignHCenter
        enterShowsKeyboard: false
        Accessible.name: "PIN"
        Keys.onReturnPressed: root.submit()
        Keys.onEnterPressed: root.submit()
    }

    buttons: [
        DialogActionButton {
            text: "Cancelar"
            onClicked: root.close()
        },
        DialogActionButton {
            primary: true
            text: "Aceptar"
            onClicked: root.submit()
        }
    ]
}
