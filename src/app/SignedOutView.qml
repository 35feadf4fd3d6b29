import QtQuick
import QtQuick.Controls.Basic
import Velmora.Components

// Stands where the sign-in screen will be: the session is closed and there is no account.
Page {
    id: root

    required property QtObject screen

    background: Rectangle {
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "logout"
            size: 64
            color: Theme.accent
        }
        Text {
            objectName: "signedOutTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Sesión cerrada"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontHeadline
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No hay ninguna cuenta guardada en este equipo."
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
    }
}
