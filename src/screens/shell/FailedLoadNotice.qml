import QtQuick
import Velmora.Kit

// Where a list could not be loaded: what failed, and "Reintentar". A page gives it the focus
// when it shows, so a remote reaches the button at once; an empty answer is not shown with it.
FocusScope {
    id: root

    property string text
    property color textColor: Theme.textSecondary
    property bool compact: false

    signal retryRequested

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column

        anchors.centerIn: parent
        spacing: root.compact ? Theme.spacingMedium : Theme.spacingLarge

        Text {
            objectName: "failureText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            color: root.textColor
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.fontBody : Theme.fontBodyLarge
        }

        FilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            focus: true
            text: "Reintentar"
            iconName: "refresh"
            onClicked: root.retryRequested()
        }
    }
}
